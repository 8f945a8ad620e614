// What a paragraph and its runs inherit from the styles part, as far as the
// writers need it: whether the style chain gives the paragraph a first-line
// or hanging indent, and whether it makes a run bold.
//
// A chain is the style itself, the styles it is based on, in turn, and
// the document defaults (w:docDefaults); the first of them that states
// the property decides. A run's chain begins with its character style
// (w:rStyle) and goes on with its paragraph's.
//
// The writers write an explicit "no indent" or "not bold" only where the
// chain would show the other; their needs-fix tests ask for it there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

namespace dvn::headings_fix {

// Whether the w:ind element `ind` states a first-line or hanging indent
// other than 0 (w:hangingChars, else w:hanging; w:firstLineChars, else
// w:firstLine; a value that reads no number counts as 0); nullopt when it
// states neither (a null `ind` included).
std::optional<bool> ind_indents(pugi::xml_node ind);

class StyleChain {
 public:
  // No styles part: nothing is inherited.
  StyleChain() = default;
  // The styles of the w:styles element `styles_root` (a null node gives
  // the empty chain); a repeated id keeps its last definition.
  explicit StyleChain(pugi::xml_node styles_root);

  // Puts the w:style element `style` in place of the chain's own of its
  // id (or adds it): a definition that the run writes into the styles
  // part. One without w:styleId is ignored.
  void define(pugi::xml_node style);

  // The empty chain, for callers without a styles part.
  static const StyleChain& none() noexcept;

  // A style id that the chain does not hold stands, as in Word, for the
  // default paragraph style.
  //
  // Whether a paragraph of the style `style_id` (nullopt: the default
  // paragraph style) gets a first-line or hanging indent other than 0
  // from its chain. A w:ind states the indent when it has any of
  // w:firstLine, w:firstLineChars, w:hanging and w:hangingChars; the
  // character amounts win over the twips ones.
  bool indents(std::optional<std::string_view> style_id) const;

  // Whether a run with the character style `run_style` in a paragraph of
  // the style `para_style` (nullopt: none, the default paragraph style)
  // is bold by its chain: a w:b without w:val or with one other than
  // "false", "0" and "off" is bold.
  bool bold(std::optional<std::string_view> para_style,
            std::optional<std::string_view> run_style) const;

 private:
  struct Style {
    std::optional<std::string> based_on;
    std::optional<bool> bold;
    std::optional<bool> indents;
  };
  // The first value `field` holds along the chain of `id`, if any; a
  // paragraph style id (`paragraph`) that the chain lacks reads as the
  // default paragraph style.
  std::optional<bool> along(std::string_view id, std::optional<bool> Style::*field,
                            bool paragraph) const;

  std::unordered_map<std::string, Style> styles_;
  std::string default_paragraph_ = "Normal";
  std::optional<bool> default_bold_;
  std::optional<bool> default_indents_;
};

}  // namespace dvn::headings_fix
