/*
 * Hands a paragraph's own style id to the shared heading-style test, adding no rule of its own.
 */
#include "dvn/core/headings_fix/heading_para.hpp"

#include <optional>
#include <string>

#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::headings_fix {

bool is_heading_para(pugi::xml_node p, const docxutils::StyleMap& styles,
                     const thesis::StyleIds& heading_sids) {
  // A missing id becomes an empty one, so both get the same answer.
  return thesis::is_heading_style(cur_style_id(p).value_or(std::string()), styles, heading_sids);
}

}  // namespace dvn::headings_fix
