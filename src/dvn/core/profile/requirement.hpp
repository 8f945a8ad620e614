// A requirement as the engines and the window read it: the typed form of
// one requirement map of a profile (LevelSpec), read once.
//
// A profile stores what a template, its comments or the manual form state
// as JSON text and numbers, in the units each source wrote (points,
// characters, centimetres, 240ths of a line). Every reader used to convert
// them itself; here they are read once into amounts whose unit is their
// type, so that a length in twips cannot be taken for one in characters
// and no reader rounds a value its own way:
//   HalfPoints  font sizes (w:sz)
//   Twips       spacing, exact and at-least line heights, indents in
//               centimetres (1/20 point)
//   Chars       indents in characters, in hundredths (w:firstLineChars)
//   Lines       spacing in lines, in hundredths (w:beforeLines)
//   AutoLines   proportional line spacing, in 240ths of a line
//
// What a requirement does not state is left unstated (nullopt, or
// Bold::unstated): the writers leave such a property as the paragraph
// shows it, and the judgement does not ask for it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {

// --- amounts -----------------------------------------------------------------

// A whole number of one unit. Amounts of different units do not mix.
template <class Unit>
class Amount {
 public:
  constexpr Amount() = default;
  constexpr explicit Amount(std::int64_t value) noexcept : value_(value) {}
  constexpr std::int64_t value() const noexcept { return value_; }
  constexpr auto operator<=>(const Amount&) const = default;

 private:
  std::int64_t value_ = 0;
};

struct HalfPointUnit;
struct TwipUnit;
struct CharUnit;
struct LineUnit;
struct AutoLineUnit;

using HalfPoints = Amount<HalfPointUnit>;
using Twips = Amount<TwipUnit>;
using Chars = Amount<CharUnit>;
using Lines = Amount<LineUnit>;
using AutoLines = Amount<AutoLineUnit>;

// One line of proportional spacing: 240 240ths.
inline constexpr AutoLines SINGLE_LINE{240};

// The twips that `chars` hundredths of a character of a font of `size`
// come to: a character is as wide as the font is high (size in points
// times 20), so 200 hundredths of 小四 (12 pt) are 480 twips, of 五号
// (10.5 pt) 420. Rounded half to even.
Twips chars_at_size(Chars chars, HalfPoints size);
// The twips that `lines` hundredths of a line come to on a document grid
// of `pitch` twips a line (a section's w:docGrid w:linePitch), rounded
// half to even.
Twips lines_at_pitch(Lines lines, Twips pitch);
// The hundredths of a character of a font of `size` that `twips` come to,
// rounded half to even; a size that is not above 0 counts as 10 points.
Chars twips_as_chars(Twips twips, HalfPoints size);

// --- the properties ------------------------------------------------------------

enum class Bold : unsigned char { unstated, required, forbidden };

// The alignments of w:jc that a requirement can ask for.
enum class Align : unsigned char { left, center, right, both };
// The w:jc value of an alignment: "left", "center", "right", "both".
std::string_view jc_value(Align align) noexcept;

// Line spacing: a multiple of a line, or an exact or at-least height.
struct LineSpacing {
  enum class Rule : unsigned char { multiple, exact, at_least };
  Rule rule = Rule::multiple;
  // 240ths of a line for Rule::multiple, twips otherwise.
  std::int64_t value = 0;

  static LineSpacing multiple(AutoLines lines) noexcept { return {Rule::multiple, lines.value()}; }
  static LineSpacing exact(Twips height) noexcept { return {Rule::exact, height.value()}; }
  static LineSpacing at_least(Twips height) noexcept { return {Rule::at_least, height.value()}; }
  // The w:lineRule value: "auto", "exact" or "atLeast".
  std::string_view rule_value() const noexcept;
  bool operator==(const LineSpacing&) const = default;
};

// Space before or after a paragraph, in lines or in points; a requirement
// that gives both asks for the lines, as Word shows them.
struct Spacing {
  std::optional<Lines> lines;
  Twips points{};

  static Spacing in_points(Twips twips) noexcept { return {std::nullopt, twips}; }
  static Spacing in_lines(Lines lines) noexcept { return {lines, Twips{}}; }
  bool operator==(const Spacing&) const = default;
};

// The indent of a paragraph's first line: none (顶格), a first-line indent
// or a hanging indent (the left edge moved in by as much, as a reference
// entry hangs). An amount is in characters, or in twips where the
// requirement gives centimetres; a hanging indent may give both.
struct Indent {
  enum class Kind : unsigned char { none, first_line, hanging };
  Kind kind = Kind::none;
  std::optional<Chars> chars;
  std::optional<Twips> twips;

  static Indent no_indent() noexcept { return {}; }
  static Indent first_line(Chars chars) noexcept { return {Kind::first_line, chars, std::nullopt}; }
  bool operator==(const Indent&) const = default;
};

// A row of a reference list's hanging indents by the width of the entry
// number (hanging_tiers).
struct IndentTier {
  std::int64_t digits = 0;
  Indent indent;
  bool operator==(const IndentTier&) const = default;
};

// --- the requirement -------------------------------------------------------------

struct Requirement {
  // The East Asian font, as its family (「宋体」 for 「宋体;SimSun」).
  std::optional<std::string> zh_font;
  // The Western font: the family the requirement names, else none (the
  // runs keep the Western font they show); a Chinese name there counts
  // only where it is the East Asian font too (a school that sets its
  // headings in 黑体 throughout). The manual form's requirements that
  // govern the runs default to DEFAULT_EN_FONT (Requirements).
  std::optional<std::string> en_font;
  std::optional<HalfPoints> size;
  // The size as the profile names it (「小四」, 「12pt」), for display;
  // empty where it names none.
  std::string size_name;
  Bold bold = Bold::unstated;
  std::optional<Align> align;
  std::optional<Indent> indent;
  // A reference list's indents by the width of the entry number, in
  // stored order; empty for every other requirement.
  std::vector<IndentTier> tiers;
  std::optional<LineSpacing> line;
  std::optional<Spacing> before;
  std::optional<Spacing> after;
  bool page_break_before = false;
  // 1 for the top level, 0 for body text, as a comment states it.
  std::optional<std::int64_t> outline_level;

  // The runs are governed: a font, a size or bold is stated.
  bool governs_runs() const noexcept {
    return zh_font.has_value() || size.has_value() || bold != Bold::unstated;
  }
  // Nothing is stated.
  bool empty() const noexcept;
  bool operator==(const Requirement&) const = default;
};

// `stated` with what it leaves unstated taken from `fallback`, property by
// property: a heading's requirement with what the school's style
// definition declares beside it. A Western font of DEFAULT_EN_FONT counts
// as stated only where the fallback names none.
Requirement filled_in(const Requirement& stated, const Requirement& fallback);

// The typed reading of one requirement map, the one rule for every reader:
//   zh_font        a truthy text, as its family (font_family); an empty
//                  family counts as none;
//   en_font        as Requirement::en_font says, from a truthy text;
//   sz, size       sz read as a number (numeric text too) and truncated,
//                  when above 0; size is its display text when truthy;
//   bold           truthy: required; false or the number 0: forbidden;
//   align          a truthy value: "center"/"居中", "left"/"左",
//                  "right"/"右", else both (两端对齐);
//   the indent     hanging_cm (centimetres by TWIPS_PER_CM_ROUNDED) or
//                  hanging_chars present: a hanging indent; else
//                  indent_type "none", or an indent_chars that reads 0:
//                  none; else an indent_chars that reads a number above 0:
//                  a first-line indent of as many characters (hundredths,
//                  rounded half to even); else unstated (「首行缩进」 with
//                  no number);
//   hanging_tiers  the rows with their cm or chars (chars first);
//   line           line_rule "exact" or "atLeast" with line_val points
//                  (twips, the fraction of a point kept); "auto" with
//                  line_val 240ths; "single": one line whatever the value;
//                  "multiple" with line_val lines (1.25 lines are 300);
//                  no rule (absent or null) with a line_val: exact, as
//                  the manual form and older profiles mean it; nothing for
//                  a value that reads none, a height not above 0, or
//                  another rule;
//   before, after  before_lines / after_lines (lines, hundredths rounded)
//                  over before_pt / after_pt (points in twips, rounded
//                  half to even): 0 counts, and is written;
//   page_break_before  truthy;
//   outline_level  read as a whole number.
// Numbers are read as profile numbers (LevelSpec::number: numeric text
// too); a value that reads none is unstated.
Requirement read_requirement(const LevelSpec& spec);

// The requirements of a profile by the element they govern, read once.
//
// The one precedence: the profile's `levels` entry of the element when it
// is a non-empty map, else its `spec.cats` entry when that is a non-empty
// map (the comments' requirements, which the extraction has already laid
// into `levels` where it found both), else the general requirement of the
// element where there is one (GeneralRules); the root `body` record is the
// template's style record, never a requirement.
//
// Headings of level N read "N", then "hN"; the other elements one key for
// both (categories.hpp).
struct GeneralRules {
  // The body text, the headings (every level) and the structural titles
  // and pages without a requirement of their own.
  LevelSpec body;
  LevelSpec heading;
};

class Requirements {
 public:
  Requirements() = default;
  // The requirements of `profile` (any JSON: what is no map states
  // nothing), with `general` for the elements it leaves open. Which
  // element falls back on which general requirement is the caller's to
  // say (thesis::FormatPlan): here only the body does.
  Requirements(const FormatProfile& profile, const GeneralRules& general);

  // The requirement of `key` as the profile states it (levels, then
  // spec.cats), or nullptr where it states none.
  const Requirement* stated(std::string_view key) const;
  // A heading of level 1 to 3 ("N", then "hN"); nullptr for another level
  // and where the profile states none.
  const Requirement* heading_stated(int level) const;

  // The body requirement: the profile's, else the general one. Never
  // empty.
  const Requirement& body() const noexcept { return body_; }
  // The body requirement is the general one: the profile states none.
  bool body_is_general() const noexcept { return body_general_; }
  const Requirement& general_body() const noexcept { return general_body_; }
  const Requirement& general_heading() const noexcept { return general_heading_; }

  // The profile was written by the manual form.
  bool manual() const noexcept { return manual_; }
  // The profile states anything at all.
  bool has_profile() const noexcept { return has_profile_; }

 private:
  struct Entry {
    std::string key;
    Requirement requirement;
  };
  std::vector<Entry> stated_;
  Requirement body_;
  Requirement general_body_;
  Requirement general_heading_;
  bool body_general_ = true;
  bool manual_ = false;
  bool has_profile_ = false;
};

}  // namespace dvn::profile
