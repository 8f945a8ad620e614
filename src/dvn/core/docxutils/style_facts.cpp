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

// The w:outlineLvl value of a w:pPr: its number, or -1 for one that states
// no heading level (9, body text, or a value that is no number 0 to 8).
std::optional<int> stated_level(pugi::xml_node ppr) {
  const std::optional<std::string> val = val_of(ppr.child("w:outlineLvl"));
  if (!val) return std::nullopt;
  const std::optional<std::int64_t> n = base::py_int(*val);
  if (!n || *n < 0 || *n > 8) return -1;
  return static_cast<int>(*n);
}

bool is_on(std::string_view value) { return value == "1" || value == "true" || value == "on"; }

}  // namespace

StyleFactsMap::StyleFactsMap(pugi::xml_node styles_root) {
  bool default_found = false;
  for (pugi::xml_node s = styles_root.child("w:style"); s; s = s.next_sibling("w:style")) {
    const pugi::xml_attribute id = s.attribute("w:styleId");
    if (!id) continue;
    StyleFacts f;
    f.kind = kind_of(s.attribute("w:type").value());
    f.link = val_of(s.child("w:link"));
    f.based_on = val_of(s.child("w:basedOn"));
    f.own_outline_level = stated_level(s.child("w:pPr"));
    if (f.kind == StyleKind::paragraph && !default_found && is_on(s.attribute("w:default").value())) {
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

std::optional<int> StyleFactsMap::outline_level(std::string_view id) const {
  std::string_view at = id;
  // A chain longer than the part has styles loops.
  for (std::size_t steps = 0; steps <= facts_.size(); ++steps) {
    const StyleFacts* f = find(at);
    if (f == nullptr) return std::nullopt;
    if (f->own_outline_level) {
      if (*f->own_outline_level < 0) return std::nullopt;
      return f->own_outline_level;
    }
    if (!f->based_on) return std::nullopt;
    at = *f->based_on;
  }
  return std::nullopt;
}

std::optional<int> direct_outline_level(pugi::xml_node ppr) {
  const std::optional<int> level = stated_level(ppr);
  if (!level || *level < 0) return std::nullopt;
  return level;
}

}  // namespace dvn::docxutils
