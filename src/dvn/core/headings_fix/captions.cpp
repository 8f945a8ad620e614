#include "dvn/core/headings_fix/captions.hpp"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"

namespace dvn::headings_fix {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Patterns {
  base::Regex table{CAP_TABLE_RE, {.ignore_case = true}};
  base::Regex figure{CAP_FIGURE_RE, {.ignore_case = true}};
  base::Regex en_table{EN_TBL_START_RE, {.ignore_case = true}};
  base::Regex en_figure{EN_FIG_START_RE, {.ignore_case = true}};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

bool caption_text(std::string_view text, const base::Regex& re) {
  const std::string_view t = base::strip(text);
  return !t.empty() && re.search(t).has_value();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<CaptionTarget> CaptionTargets::find(pugi::xml_node p) const {
  const CaptionTarget* target = items_.find(p);
  if (target == nullptr) return std::nullopt;
  return *target;
}

bool is_table_caption_text(std::string_view text) { return caption_text(text, patterns().table); }

bool is_figure_caption_text(std::string_view text) { return caption_text(text, patterns().figure); }

std::optional<CaptionTarget> classify_after_caption(std::string_view text, bool is_table) {
  const std::string_view t = base::strip(text);
  if (t.empty()) return std::nullopt;
  if (is_table) {
    if (patterns().en_table.match(t) || starts_with(t, "续表") || starts_with(t, "续 表")) {
      return caption::TABLE;
    }
  } else if (patterns().en_figure.match(t)) {
    return caption::FIGURE;
  }
  for (std::string_view keyword : NOTE_KEYWORDS) {
    if (t.find(keyword) != std::string_view::npos) {
      return is_table ? caption::TABLE_NOTE : caption::FIGURE_NOTE;
    }
  }
  return std::nullopt;
}

namespace {

// caption_targets over the body flow `flow`, with `texts` the stripped text
// of each of its paragraphs (empty for other entries) and `holds_image`
// telling the paragraphs that hold a picture.
template <typename HoldsImage>
CaptionTargets claim_captions(const std::vector<docxutils::FlowEntry>& flow,
                              const std::vector<std::string_view>& texts, HoldsImage holds_image) {
  const std::size_t n = flow.size();
  // For each flow index its nearest neighbours with text, found once: a
  // run of tables or empty paragraphs costs no repeated searches.
  std::vector<std::size_t> prev(n, kNone);
  std::vector<std::size_t> next(n, kNone);
  for (std::size_t j = 1; j < n; ++j) prev[j] = texts[j - 1].empty() ? prev[j - 1] : j - 1;
  for (std::size_t j = n; j-- > 1;) next[j - 1] = texts[j].empty() ? next[j] : j;

  CaptionTargets targets;
  for (std::size_t j = 0; j < n; ++j) {
    if (flow[j].kind == docxutils::FlowKind::tbl) {
      if (const std::size_t k = prev[j]; k != kNone && is_table_caption_text(texts[k])) {
        targets.claim(flow[k].element, caption::TABLE);
      }
      if (const std::size_t k = next[j]; k != kNone) {
        if (const auto c = classify_after_caption(texts[k], true)) {
          targets.claim(flow[k].element, *c);
        }
      }
    } else if (flow[j].kind == docxutils::FlowKind::p && holds_image(flow[j].element)) {
      const std::size_t k = next[j];
      if (k == kNone || !is_figure_caption_text(texts[k])) continue;
      targets.claim(flow[k].element, caption::FIGURE);
      if (const std::size_t k2 = next[k]; k2 != kNone) {
        if (const auto c = classify_after_caption(texts[k2], false)) {
          targets.claim(flow[k2].element, *c);
        }
      }
    }
  }
  return targets;
}

}  // namespace

CaptionTargets caption_targets(pugi::xml_node root) {
  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(root);
  std::vector<std::string> read(flow.size());
  std::vector<std::string_view> texts(flow.size());
  for (std::size_t j = 0; j < flow.size(); ++j) {
    if (flow[j].kind == docxutils::FlowKind::p) {
      read[j] = paragraph_text(flow[j].element);
      texts[j] = base::strip(read[j]);
    }
  }
  return claim_captions(flow, texts, [](pugi::xml_node p) { return docxutils::has_image(p); });
}

CaptionTargets caption_targets(pugi::xml_node root, const KnownParagraphs& known) {
  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(root);
  std::vector<std::string_view> texts(flow.size());
  // A paragraph missing from `known` (none when it is what it says) is
  // read here and kept until the claims are made.
  std::deque<std::string> unknown;
  // The body-level paragraphs come in `known.paras` in the same order.
  std::size_t i = 0;
  for (std::size_t j = 0; j < flow.size(); ++j) {
    if (flow[j].kind != docxutils::FlowKind::p) continue;
    while (i < known.paras.size() && known.paras[i] != flow[j].element) ++i;
    texts[j] =
        base::strip(i < known.paras.size()
                        ? std::string_view(known.read.texts[i])
                        : std::string_view(unknown.emplace_back(paragraph_text(flow[j].element))));
  }
  return claim_captions(flow, texts, [&](pugi::xml_node p) { return known.image_ps.contains(p); });
}

}  // namespace dvn::headings_fix
