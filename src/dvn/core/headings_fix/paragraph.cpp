#include "dvn/core/headings_fix/paragraph.hpp"

#include <utility>
#include <vector>

#include "dvn/core/docxutils/field_code.hpp"
#include "dvn/core/docxutils/xml.hpp"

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
  // The fields of `p` and of each paragraph below it (a text box's), as
  // the walk meets them: a field's code is no text (field_code.hpp).
  std::vector<std::pair<pugi::xml_node, dx::FieldCode>> fields;
  const auto paragraph_of = [&](pugi::xml_node el) {
    pugi::xml_node para = el.parent();
    while (para != p && !dx::xml_fast::is_w_name(para.name(), "p")) para = para.parent();
    return para;
  };
  const auto fields_of = [&](pugi::xml_node para) -> dx::FieldCode& {
    for (auto& [node, code] : fields) {
      if (node == para) return code;
    }
    return fields.emplace_back(para, dx::FieldCode()).second;
  };
  // "w:t" compared as bytes: the w namespace always has the prefix "w"
  // (xml.hpp), and every pass asks for the text of every paragraph.
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (dx::xml_fast::is_w_name(el.name(), "t")) {
      const pugi::xml_node para = fields.empty() ? p : paragraph_of(el);
      if (fields.empty() || !fields_of(para).hides(el, para)) out += dx::text_of(el);
    } else if (dx::is_fld_char(el.name())) {
      fields_of(paragraph_of(el)).field_char(el.attribute("w:fldCharType").value());
    }
    return true;
  });
  return out;
}

void set_style(pugi::xml_node p, std::string_view style_id) {
  if (!dx::is(p, WR + "p")) throw dx::XmlError("set_style: not a w:p element");
  if (style_id.empty()) {
    dx::remove_children(dx::child(p, WR + "pPr"), WR + "pStyle");
    return;
  }
  const pugi::xml_node ppr = dx::get_or_add(p, WR + "pPr");
  dx::set_attr(dx::get_or_add(ppr, WR + "pStyle"), WR + "val", style_id);
}

}  // namespace dvn::headings_fix
