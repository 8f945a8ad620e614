#include "dvn/core/headings_fix/region_scan.hpp"

#include <string>
#include <utility>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/chapter_clusters.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

// A numbered level-1 heading: 第N章/篇/编, dotted numbers, a short number
// with a separator, or a Chinese ordinal with 、.
const base::Regex& chapter_start() {
  static const base::Regex re(
      R"(第[一二三四五六七八九十百千\d]+[章篇编]|\d+\.\d+|\d{1,3}[.\s、：:（(\t]|[一二三四五六七八九十百千]+、)");
  return re;
}

constexpr std::size_t kFallbackMinChars = 20;

}  // namespace

ParagraphReadings read_paragraphs(const std::vector<pugi::xml_node>& paras,
                                  const dx::StyleMap& styles,
                                  const thesis::StyleIds& heading_sids) {
  std::vector<std::string> texts;
  std::vector<bool> toc_field;
  texts.reserve(paras.size());
  toc_field.reserve(paras.size());
  for (pugi::xml_node p : paras) {
    texts.push_back(paragraph_text(p));
    toc_field.push_back(para_has_toc_field(p));
  }
  return read_paragraphs(paras, std::move(texts), std::move(toc_field), styles, heading_sids);
}

ParagraphReadings read_paragraphs(const std::vector<pugi::xml_node>& paras,
                                  std::vector<std::string> texts, std::vector<bool> toc_field,
                                  const dx::StyleMap& styles,
                                  const thesis::StyleIds& heading_sids) {
  ParagraphReadings read{.texts = std::move(texts), .toc_field = std::move(toc_field), .toc = {}};
  read.toc.reserve(paras.size());
  for (std::size_t i = 0; i < paras.size(); ++i) {
    read.toc.push_back(
        is_toc_paragraph(paras[i], read.texts[i], read.toc_field[i], styles, heading_sids));
  }
  return read;
}

RegionMarks scan_regions(const std::vector<pugi::xml_node>& paras, const ParagraphReadings& read,
                         const NodeSet& tbl_ps, const dx::StyleMap& styles) {
  RegionMarks marks;
  // The stripped texts of the paragraphs that are not passed over.
  std::vector<std::optional<std::string_view>> texts(paras.size());
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const std::string_view t = base::strip(read.texts[i]);
    if (t.empty() || read.toc[i]) continue;
    texts[i] = t;
  }

  for (std::size_t i = 0; i < paras.size(); ++i) {
    if (!texts[i]) continue;
    const std::string_view t = *texts[i];
    if (!marks.first_chap && thesis::detect_heading(t).level == 1 && chapter_start().match(t) &&
        !thesis::looks_like_body_despite_heading_style(t)) {
      marks.first_chap = i;
    }
    if (!marks.ref_start && thesis::is_reference_heading(t) &&
        !thesis::looks_like_body_despite_heading_style(t) &&
        !thesis::is_contents_line(t, cur_style_id(paras[i]), styles)) {
      marks.ref_start = i;
    }
  }

  if (!marks.first_chap) {
    for (std::size_t i = 0; i < paras.size(); ++i) {
      if (!texts[i] || tbl_ps.contains(paras[i])) continue;
      const std::string_view t = *texts[i];
      if (thesis::is_structural_title(t)) continue;
      if (thesis::detect_heading(t).level || base::cp_length(t) >= kFallbackMinChars) {
        marks.first_chap = i;
        break;
      }
    }
  }
  return marks;
}

std::set<std::size_t> clustered_chapter_lines(const ParagraphReadings& read) {
  // The limit of the paragraph records, which the diagnosis reads these
  // texts from.
  std::size_t total = 0;
  for (const std::string& t : read.texts) {
    total += t.size();
    if (total > dx::MAX_PARAGRAPH_TEXT) {
      throw dx::DocumentTooLarge("document text too large: the paragraphs hold more than " +
                                 std::to_string(dx::MAX_PARAGRAPH_TEXT) +
                                 " bytes of text (text boxes nested too deeply?)");
    }
  }
  // Only a text whose stripped form begins with 第 can be a chapter or
  // section line: the others go to the diagnosis's test as empty texts,
  // which it never takes, so that it need not check and search them all.
  constexpr std::string_view kMarker = "第";
  std::vector<std::string> candidates(read.texts.size());
  for (std::size_t i = 0; i < read.texts.size(); ++i) {
    if (base::strip(read.texts[i]).starts_with(kMarker)) candidates[i] = read.texts[i];
  }
  const std::vector<std::size_t> lines = thesis::demoted_chapter_indices(candidates);
  return std::set<std::size_t>(lines.begin(), lines.end());
}

}  // namespace dvn::headings_fix
