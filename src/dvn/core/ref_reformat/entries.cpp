#include "dvn/core/ref_reformat/entries.hpp"

#include <optional>
#include <string_view>

#include "dvn/base/decimal.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::ref_reformat {
namespace {

using base::Regex;
using docxutils::ParagraphRecord;

const Regex& numbered_line() {
  static const Regex re(R"(^\[(\d+)\]\s*(.*))", {.dotall = true});
  return re;
}

}  // namespace

std::vector<RefEntry> extract_refs(const std::vector<ParagraphRecord>& paras,
                                   const docxutils::StyleMap& styles) {
  std::vector<RefEntry> out;
  const thesis::ThesisRoles roles = thesis::paragraph_roles(paras, styles, thesis::Variant::refs);
  if (!roles.reference_heading) return out;
  const std::size_t end = roles.reference_end.value_or(paras.size());
  for (std::size_t i = *roles.reference_heading + 1; i < end; ++i) {
    if (roles.paragraphs[i].role != thesis::Role::reference_entry) continue;
    const std::string_view t = base::strip(paras[i].text);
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
