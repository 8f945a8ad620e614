// What a paragraph and its runs show through the styles part, for the
// properties that the writers govern: alignment, spacing, line spacing and
// indentation of the paragraph; fonts, size and bold of a run.
//
// A chain is the style itself, the styles it is based on, in turn, and
// the document defaults (w:docDefaults); the first of them that states
// the property decides. A run's chain begins with its own properties, goes
// on with its character style (w:rStyle) and its bases, then with its
// paragraph's chain; a paragraph's begins with its own properties.
//
// The fonts of the styles and of the document defaults read as their first
// family (「宋体;SimSun」 as 宋体): the fix writes the styles part so. A font
// slot that takes a theme font shows the theme's (theme()).
//
// Each property is a group of attributes that a level states together and
// that the next level replaces whole (Prop): the first level that states
// any attribute of the group decides all of them, so that a paragraph's
// own w:ind w:firstLine is not mixed with a w:hanging of its style.
//
// The needs-fix tests (needs_fix.hpp) judge a paragraph by what it shows,
// and the writers write an explicit "no indent" or "not bold" only where
// the chain would show the other.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <pugixml.hpp>

#include "dvn/core/docxutils/theme_fonts.hpp"
#include "dvn/core/thesis/first_line_indent.hpp"

namespace dvn::headings_fix {

// Whether a w:ind states a first-line or hanging indent other than 0
// (thesis/first_line_indent.hpp).
using thesis::ind_indents;

// The property groups, each with the attributes it reads (at most
// kPropAttrs), in this order:
//   jc          w:jc: w:val
//   before      w:spacing: w:before
//   after       w:spacing: w:after
//   line        w:spacing: w:line, w:lineRule
//   first_line  w:ind: w:firstLineChars, w:firstLine, w:hangingChars,
//               w:hanging
//   left        w:ind: w:leftChars, w:left
//   east_asia   w:rFonts: w:eastAsia, w:eastAsiaTheme
//   ascii       w:rFonts: w:ascii, w:asciiTheme
//   h_ansi      w:rFonts: w:hAnsi, w:hAnsiTheme
//   size        w:sz: w:val
//   bold        w:b: w:val (the element alone states it)
// The first six are paragraph properties (w:pPr), the others run
// properties (w:rPr).
enum class Prop : unsigned char {
  jc,
  before,
  after,
  line,
  first_line,
  left,
  east_asia,
  ascii,
  h_ansi,
  size,
  bold,
};
inline constexpr std::size_t kPropCount = 11;
inline constexpr std::size_t kPropAttrs = 4;

// A group as the level that decides it states it: the values of its
// attributes, in the order above, nullopt for those it leaves out.
struct PropGroup {
  bool stated = false;
  std::array<std::optional<std::string>, kPropAttrs> attrs{};
};
using PropLevel = std::array<PropGroup, kPropCount>;

// The groups that the w:pPr or w:rPr element `props` states itself (a
// null node states none).
PropLevel stated_props(pugi::xml_node props);

// What a paragraph or a run shows of one group: the attribute values of
// the level that decides it. Holds views into the element it was made from
// and into the chain, which must outlive it.
class Shown {
 public:
  // Attribute `i` of the group, nullopt where the deciding level leaves it
  // out or no level states the group.
  std::optional<std::string_view> attr(std::size_t i) const noexcept {
    if (own_) return own_->at(i);
    if (inherited_ != nullptr && inherited_->attrs.at(i)) return *inherited_->attrs.at(i);
    return std::nullopt;
  }
  // Some level states the group.
  bool stated() const noexcept { return own_.has_value() || inherited_ != nullptr; }

 private:
  friend class StyleChain;
  friend class RunShown;
  std::optional<std::array<std::optional<std::string_view>, kPropAttrs>> own_;
  const PropGroup* inherited_ = nullptr;
};

// What ind_indents() says of the w:ind that decides the first_line group
// `first_line`: nullopt when no level states the group.
std::optional<bool> shows_indent(const Shown& first_line);

class StyleChain;

// What a run whose own w:rPr is `rpr` (null: none; its w:rStyle names its
// character style) in a paragraph that inherits `para_inherited`
// (StyleChain::inherited) shows of its run groups: its own w:rPr read in
// one pass, its character style looked up once. Lives no longer than the
// chain and the run's tree.
class RunShown {
 public:
  RunShown(const StyleChain& chain, pugi::xml_node rpr, const PropLevel& para_inherited);
  Shown get(Prop prop) const;

 private:
  // The w:rFonts, w:sz and w:b of the run's own w:rPr (the first of each).
  pugi::xml_node fonts_, sz_, b_;
  const PropLevel* character_ = nullptr;
  const PropLevel* paragraph_;
};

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

  // The fonts of the document's theme, which a font slot with a theme
  // attribute shows; none unless given.
  const docxutils::ThemeFonts& theme() const noexcept { return theme_; }
  void set_theme(docxutils::ThemeFonts theme) { theme_ = std::move(theme); }

  // A style id that the chain does not hold stands, as in Word, for the
  // default paragraph style.
  //
  // What a paragraph of the style `style_id` (nullopt: the default
  // paragraph style) whose own w:pPr is `ppr` (null: none) shows of the
  // paragraph group `prop`.
  // (What a run shows: RunShown.)
  Shown paragraph(Prop prop, pugi::xml_node ppr, std::optional<std::string_view> style_id) const;

  // What a paragraph of the style `style_id` inherits, looked up once for
  // a caller that reads many of its groups and runs; it lives as long as
  // the chain is not changed.
  const PropLevel& inherited(std::optional<std::string_view> style_id) const;
  // paragraph() with what the paragraph inherits.
  Shown paragraph(Prop prop, pugi::xml_node ppr, const PropLevel& inherited) const;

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
  friend class RunShown;
  struct Style {
    std::optional<std::string> based_on;
    bool paragraph = true;
    PropLevel own{};
    // own over the based-on chain (a paragraph style's also over the
    // document defaults), made by resolve().
    PropLevel shown{};
  };
  // Reads the w:style element `style` into styles_ (not resolved).
  void add(pugi::xml_node style);
  // Fills every style's `shown`.
  void resolve();
  // The shown groups of the character style `id`, nullptr when the chain
  // lacks it.
  const PropLevel* character_level(std::string_view id) const;

  // Looked up by views of the ids, without making strings of them.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const noexcept {
      return std::hash<std::string_view>{}(id);
    }
  };
  std::unordered_map<std::string, Style, IdHash, std::equal_to<>> styles_;
  std::string default_paragraph_ = "Normal";
  // The document defaults: the w:rPr of w:rPrDefault and the w:pPr of
  // w:pPrDefault, as one level.
  PropLevel defaults_{};
  docxutils::ThemeFonts theme_;
};

}  // namespace dvn::headings_fix
