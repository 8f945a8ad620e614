/*
 * Finds paragraphs that look like chapter headings but stand close to another such paragraph, and
 * returns their indices in ascending order. One template does the work for records, strings and
 * views; the overloads only supply access to the text.
 */
#include "dvn/core/thesis/chapter_clusters.hpp"

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::thesis {

namespace {

// demoted_chapter_indices over `n` paragraphs whose texts `text_at` gives.
template <typename TextAt>
std::vector<std::size_t> demoted_indices(std::size_t n, TextAt text_at) {
  static const base::Regex chap_cand{CHAP_CAND};
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view t = base::strip(text_at(i));
    // Text that is not valid UTF-8 is never matched, so it neither becomes a candidate nor counts
    // as a neighbour.
    if (!base::is_valid_utf8(t)) continue;
    if (chap_cand.match(t)) candidates.push_back(i);
  }
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    // Candidates are in ascending order, so the subtraction cannot wrap and the two adjacent ones
    // are the nearest. Distance is counted in paragraphs, blank ones included, and a gap of
    // exactly K_CLUSTER is still near. A lone candidate has no neighbour and is left out.
    const bool near_prev = k > 0 && candidates[k] - candidates[k - 1] <= K_CLUSTER;
    const bool near_next =
        k + 1 < candidates.size() && candidates[k + 1] - candidates[k] <= K_CLUSTER;
    if (near_prev || near_next) out.push_back(candidates[k]);
  }
  return out;
}

}  // namespace

std::vector<std::size_t> demoted_chapter_indices(
    const std::vector<docxutils::ParagraphRecord>& paras) {
  return demoted_indices(paras.size(),
                         [&](std::size_t i) -> std::string_view { return paras[i].text; });
}

std::vector<std::size_t> demoted_chapter_indices(const std::vector<std::string>& texts) {
  return demoted_indices(texts.size(), [&](std::size_t i) -> std::string_view { return texts[i]; });
}

std::vector<std::size_t> demoted_chapter_indices(const std::vector<std::string_view>& texts) {
  return demoted_indices(texts.size(), [&](std::size_t i) { return texts[i]; });
}

}  // namespace dvn::thesis
