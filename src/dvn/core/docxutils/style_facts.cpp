/*
 * Reads a style's kind, default mark and outline level from its XML, and settles how style names
 * are compared and new ids made. Values outside the expected ones fall back to a paragraph style,
 * to unmarked or to no level. A name search puts both the wanted and the stored name through
 * style_name_key(), so spellings match only by their keys.
 */
#include "dvn/core/docxutils/style_facts.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"

namespace dvn::docxutils {

namespace {

StyleKind kind_of(std::string_view type) {
  if (type == "character") return StyleKind::character;
  if (type == "table") return StyleKind::table;
  if (type == "numbering") return StyleKind::numbering;
  // pugixml gives "" for a missing attribute, so a style without w:type ends here, as does one of
  // an unknown type.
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
  // "0" to "8" pass; "9", "-1" and text that is no integer give nullopt.
  if (!n || *n < 0 || *n > 8) return std::nullopt;
  return static_cast<int>(*n);
}

std::string style_name_key(std::string_view name) {
  std::string key = base::lower(base::strip(name));
  // The heading names without their level: "标题 N", "标题N" and "headingN"
  // stand for Word's "heading N".
  for (const std::string_view prefix : {std::string_view("标题"), std::string_view("heading")}) {
    if (!std::string_view(key).starts_with(prefix)) continue;
    // "标题1" and "heading  1" both leave "1" here and give "heading 1"; "heading 10" leaves two
    // characters and keeps its own key.
    const std::string_view level = base::strip(std::string_view(key).substr(prefix.size()));
    if (level.size() == 1 && level[0] >= '1' && level[0] <= '9') {
      return "heading " + std::string(level);
    }
  }
  return key;
}

std::optional<std::string> style_named(const StyleMap& styles, std::string_view name) {
  const std::string key = style_name_key(name);
  // An empty key would otherwise match a style whose name is only white space.
  if (key.empty()) return std::nullopt;
  for (const auto& [id, entry] : styles) {
    if (!id || id->empty() || !entry.name) continue;
    if (style_name_key(*entry.name) == key) return *id;
  }
  return std::nullopt;
}

std::string free_style_id(std::string_view wanted,
                          const std::function<bool(std::string_view)>& taken) {
  const std::string stem = wanted.empty() ? std::string("a") : std::string(wanted);
  if (!taken(stem)) return stem;
  // With "a" and "a1" taken, the answer is "a2". The loop has no upper end, so `taken` must turn
  // false for some number.
  for (std::size_t n = 1;; ++n) {
    std::string id = stem + std::to_string(n);
    if (!taken(id)) return id;
  }
}

}  // namespace dvn::docxutils
