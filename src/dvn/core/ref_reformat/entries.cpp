#include "dvn/core/ref_reformat/entries.hpp"

#include <optional>
#include <string_view>

#include "dvn/base/decimal.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::ref_reformat {
namespace {

using base::Regex;
using docxutils::ParagraphRecord;

// The longest title of a following section, white space not counted.
constexpr std::size_t MAX_STOP_TITLE = 24;

const Regex& section_title() {
  static const Regex re(
      R"(^(?:第?[0-9一二三四五六七八九十百]+[\.、\s]*)?(?:结论|致谢|附录|目录|摘要|abstract|conclusion|acknowledg|appendix|reference|bibliograph))",
      {.ignore_case = true});
  return re;
}

const Regex& numbered_line() {
  static const Regex re(R"(^\[(\d+)\]\s*(.*))", {.dotall = true});
  return re;
}

std::string without_space(std::string_view s) {
  std::string out;
  for (std::string_view part : base::split_ws(s)) out += part;
  return out;
}

// Whether `p` ends the list: table text, a heading style, or the short
// title of another section.
bool ends_list(const ParagraphRecord& p) {
  if (p.in_table) return true;
  if (p.style && !p.style->empty() && thesis::has_heading_style_pattern(*p.style)) return true;
  const std::string flat = without_space(p.text);
  return !flat.empty() && base::cp_length(flat) <= MAX_STOP_TITLE && section_title().match(flat);
}

}  // namespace

std::vector<RefEntry> extract_refs(const std::vector<ParagraphRecord>& paras,
                                   const docxutils::StyleMap& styles) {
  std::vector<RefEntry> out;
  const std::optional<std::size_t> heading = thesis::find_ref_start(paras, styles);
  if (!heading) return out;
  for (std::size_t i = *heading + 1; i < paras.size(); ++i) {
    const ParagraphRecord& p = paras[i];
    if (ends_list(p)) break;
    const std::string_view t = base::strip(p.text);
    if (t.empty()) continue;
    if (const std::optional<base::Match> m = numbered_line().match(t)) {
      out.push_back({base::decimal_digits(m->str(1)), std::string(base::strip(m->str(2))), i, {}});
    } else if (!out.empty()) {
      out.back().raw += ' ';
      out.back().raw += t;
      out.back().continuation_indices.push_back(i);
    }
  }
  return out;
}

std::vector<RefEntry> extract_refs(const docxutils::Package& package) {
  return extract_refs(docxutils::paragraphs(package.document().root()),
                      docxutils::style_map_or_empty(package));
}

}  // namespace dvn::ref_reformat
