#include "dvn/core/headings_fix/paragraph.hpp"

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/typed_indent.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

std::optional<std::string> cur_style_id(pugi::xml_node p) {
  const std::optional<std::string_view> val = style_id_in(dx::child(p, WR + "pPr"));
  if (!val) return std::nullopt;
  return std::string(*val);
}

std::optional<std::string_view> style_id_in(pugi::xml_node ppr) noexcept {
  return dx::attr(dx::child(ppr, WR + "pStyle"), WR + "val");
}

std::string paragraph_text(pugi::xml_node p) {
  std::string out;
  // "w:t" compared as bytes: the w namespace always has the prefix "w"
  // (xml.hpp), and every pass asks for the text of every paragraph.
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (dx::xml_fast::is_w_name(el.name(), "t")) out += dx::text_of(el);
    return true;
  });
  return out;
}

std::size_t typed_indent_chars(pugi::xml_node p) {
  std::size_t typed = 0;
  some_text(p, [&](std::string_view text) {
    typed += thesis::typed_indent_chars(text);
    return thesis::typed_indent_ends_in(text);
  });
  return typed;
}

void set_style(pugi::xml_node p, std::string_view style_id) {
  if (!dx::is(p, WR + "p")) throw dx::XmlError("set_style: not a w:p element");
  const pugi::xml_node ppr = dx::get_or_add(p, WR + "pPr");
  dx::set_attr(dx::get_or_add(ppr, WR + "pStyle"), WR + "val", style_id);
}

}  // namespace dvn::headings_fix
