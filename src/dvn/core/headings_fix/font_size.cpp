/*
 * Walks the elements of a paragraph and stops at the first run whose size can be read.
 */
#include "dvn/core/headings_fix/font_size.hpp"

#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

std::optional<std::int64_t> para_font_size_half_pt(pugi::xml_node p) {
  std::optional<std::int64_t> size;
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return true;
    const pugi::xml_node sz = dx::child(dx::child(el, WR + "rPr"), WR + "sz");
    const std::string_view val = dx::attr(sz, WR + "val").value_or(std::string_view());
    // With "10.5" py_int yields no value, so size stays empty and the walk goes on; "24" sets it
    // and ends the walk.
    if (!val.empty()) size = base::py_int(val);
    return !size;
  });
  return size;
}

}  // namespace dvn::headings_fix
