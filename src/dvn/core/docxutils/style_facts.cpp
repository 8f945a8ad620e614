#include "dvn/core/docxutils/style_facts.hpp"

#include <cstddef>

#include "dvn/base/pynum.hpp"

namespace dvn::docxutils {

namespace {

std::optional<std::string> val_of(pugi::xml_node node) {
  if (!node) return std::nullopt;
  const pugi::xml_attribute val = node.attribute("w:val");
  if (!val) return std::nullopt;
  return std::string(val.value());
}

StyleKind kind_of(std::string_view type) {
  if (type == "character") return StyleKind::character;
  if (type == "table") return StyleKind::table;
  if (type == "numbering") return StyleKind::numbering;
  return StyleKind::paragraph;
}

bool is_on(std::string_view value) { return value == "1" || value == "true" || value == "on"; }

}  // namespace

bool is_default_paragraph_style(pugi::xml_node style) {
  return kind_of(style.attribute("w:type").value()) == StyleKind::paragraph &&
         is_on(style.attribute("w:default").value());
}

StyleFactsMap::StyleFactsMap(pugi::xml_node styles_root) {
  bool default_found = false;
  for (pugi::xml_node s = styles_root.child("w:style"); s; s = s.next_sibling("w:style")) {
    const pugi::xml_attribute id = s.attribute("w:styleId");
    if (!id) continue;
    StyleFacts f;
    f.kind = kind_of(s.attribute("w:type").value());
    f.link = val_of(s.child("w:link"));
    if (!default_found && is_default_paragraph_style(s)) {
      default_paragraph_ = id.value();
      default_found = true;
    }
    facts_[id.value()] = std::move(f);
  }
}

const StyleFacts* StyleFactsMap::find(std::string_view id) const {
  const auto it = facts_.find(std::string(id));
  return it == facts_.end() ? nullptr : &it->second;
}

bool StyleFactsMap::is_paragraph_style(std::string_view id) const {
  const StyleFacts* f = find(id);
  return f == nullptr || f->kind == StyleKind::paragraph;
}

std::optional<int> direct_outline_level(pugi::xml_node ppr) {
  const std::optional<std::string> val = val_of(ppr.child("w:outlineLvl"));
  if (!val) return std::nullopt;
  const std::optional<std::int64_t> n = base::py_int(*val);
  if (!n || *n < 0 || *n > 8) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace dvn::docxutils
