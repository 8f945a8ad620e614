/*
 * Cuts texts for change records, stripping before counting so that leading blanks use up none of
 * the limit: "  abc" with n = 2 gives "ab".
 */
#include "dvn/core/headings_fix/change_texts.hpp"

#include <string>
#include <string_view>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"

namespace dvn::headings_fix {

std::string excerpt(std::string_view text, std::size_t n) {
  return std::string(base::cp_prefix(base::strip(text), n));
}

std::string para_excerpt(pugi::xml_node p, std::size_t n) { return excerpt(paragraph_text(p), n); }

}  // namespace dvn::headings_fix
