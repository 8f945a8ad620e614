// What a styles part says of each style beyond its formatting: its kind,
// the style it is linked to, and the outline level its paragraphs get.
//
// Word pairs every heading style with a character style of the same look
// ("heading 1" with "标题 1 字符"), and many templates give their own title
// styles an outline level: telling paragraph styles from character styles,
// and a heading's outline level through the chain of base styles, needs
// these facts, which the style map does not keep.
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
  // The w:val of w:link, w:basedOn and w:pPr/w:outlineLvl, when present.
  std::optional<std::string> link;
  std::optional<std::string> based_on;
  std::optional<int> own_outline_level;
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

  // The outline level (0 to 8) that a paragraph in style `id` gets: the
  // style's own w:outlineLvl, else its base style's, up the chain; nullopt
  // when none states one, when the first one stated is 9 (body text) or no
  // level, and for a chain that loops.
  std::optional<int> outline_level(std::string_view id) const;

  // The first paragraph style marked w:default, else "Normal": the style of
  // every paragraph without a w:pStyle.
  const std::string& default_paragraph_style() const noexcept { return default_paragraph_; }

 private:
  std::unordered_map<std::string, StyleFacts> facts_;
  std::string default_paragraph_ = "Normal";
};

// The outline level that a w:pPr states directly (0 to 8), nullopt
// otherwise.
std::optional<int> direct_outline_level(pugi::xml_node ppr);

}  // namespace dvn::docxutils
