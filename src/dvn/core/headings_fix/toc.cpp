/*
 * Gathers what the shared table-of-contents test needs from a paragraph's XML, namely its text,
 * its own style id and whether it holds a TOC field code, and leaves the verdict to
 * thesis::is_toc_paragraph.
 */
#include "dvn/core/headings_fix/toc.hpp"

#include <optional>
#include <string>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::headings_fix {
namespace dx = docxutils;

bool para_has_toc_field(pugi::xml_node p) {
  bool found = false;
  // `found` is overwritten at each element, so the walk has to end at the first hit; a later
  // element would reset it.
  dx::walk_elements(p, [&](pugi::xml_node el) {
    // The w prefix is fixed (xml.hpp): the name is compared as bytes.
    found = dx::xml_fast::is_w_name(el.name(), "instrText") &&
            docxutils::holds_toc_field_code(dx::text_of(el));
    return !found;
  });
  return found;
}

bool is_toc_paragraph(pugi::xml_node p, const dx::StyleMap& styles,
                      const thesis::StyleIds& heading_sids) {
  return is_toc_paragraph(p, paragraph_text(p), styles, heading_sids);
}

bool is_toc_paragraph(pugi::xml_node p, std::string_view text, const dx::StyleMap& styles,
                      const thesis::StyleIds& heading_sids) {
  // A paragraph that names no style passes an empty id, not that of the default style.
  return thesis::is_toc_paragraph(text, cur_style_id(p).value_or(std::string()),
                                  para_has_toc_field(p), styles, heading_sids);
}

}  // namespace dvn::headings_fix
