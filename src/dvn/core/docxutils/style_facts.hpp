// What a styles part says of each style beyond its formatting: its kind
// and the style it is linked to.
//
// Word pairs every heading style with a character style of the same look
// ("heading 1" with "标题 1 字符"): telling paragraph styles from
// character styles needs these facts, which the style map does not keep.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

namespace dvn::docxutils {

enum class StyleKind : unsigned char { paragraph, character, table, numbering };

struct StyleFacts {
  // w:type; a style without one is a paragraph style.
  StyleKind kind = StyleKind::paragraph;
  // The w:val of w:link, when present.
  std::optional<std::string> link;
};

class StyleFactsMap {
 public:
  // The facts of every w:style child of `styles_root` (a null node gives an
  // empty map); a repeated id keeps its last definition, as the style map
  // does.
  explicit StyleFactsMap(pugi::xml_node styles_root = {});

  // The facts of `id`, or nullptr when the part does not define it.
  const StyleFacts* find(std::string_view id) const;

  // Whether `id` is a paragraph style: it is defined as one, or not defined
  // at all (a paragraph naming an undefined style is shown in it all the
  // same).
  bool is_paragraph_style(std::string_view id) const;

  // The first paragraph style marked w:default, else "Normal": the style of
  // every paragraph without a w:pStyle.
  const std::string& default_paragraph_style() const noexcept { return default_paragraph_; }

 private:
  std::unordered_map<std::string, StyleFacts> facts_;
  std::string default_paragraph_ = "Normal";
};

// Whether the w:style element `style` is a paragraph style (its w:type
// "paragraph" or none) marked w:default ("1", "true" or "on").
bool is_default_paragraph_style(pugi::xml_node style);

// The outline level that a w:pPr states directly (0 to 8), nullopt
// otherwise.
std::optional<int> direct_outline_level(pugi::xml_node ppr);

}  // namespace dvn::docxutils
