#include "dvn/core/docxutils/style_facts.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"

namespace dvn::docxutils {

namespace {

StyleKind kind_of(std::string_view type) {
  if (type == "character") return StyleKind::character;
  if (type == "table") return StyleKind::table;
  if (type == "numbering") return StyleKind::numbering;
  return StyleKind::paragraph;
}

bool is_true(std::string_view value) { return value == "1" || value == "true" || value == "on"; }

}  // namespace

StyleKind style_kind(pugi::xml_node style) { return kind_of(style.attribute("w:type").value()); }

bool marked_default(pugi::xml_node style) { return is_true(style.attribute("w:default").value()); }

bool is_default_paragraph_style(pugi::xml_node style) {
  return style_kind(style) == StyleKind::paragraph && marked_default(style);
}

std::optional<int> direct_outline_level(pugi::xml_node ppr) {
  const pugi::xml_node level = ppr.child("w:outlineLvl");
  if (!level) return std::nullopt;
  const pugi::xml_attribute val = level.attribute("w:val");
  if (!val) return std::nullopt;
  const std::optional<std::int64_t> n = base::py_int(val.value());
  if (!n || *n < 0 || *n > 8) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace dvn::docxutils
