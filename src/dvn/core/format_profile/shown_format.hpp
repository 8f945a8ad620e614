// The formatting that a template's paragraphs show in common over their
// style.
//
// Schools often set their sample body text by hand: every body paragraph
// of a real template carries a direct 小四 over a Normal of 五号, and the
// headings a direct 黑体 over their style's font. What a student is asked
// to copy is what those paragraphs show, not what their style says; so
// where most of the sample paragraphs of one kind agree on a direct value
// that their style does not give, that value is the requirement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/profile/profile.hpp"

namespace dvn::format_profile {

// At least this share of the paragraphs (in percent) must agree.
inline constexpr int SHOWN_AGREEMENT_PERCENT = 60;

struct ShownFormat {
  // The values shown, in the keys of a requirement (zh_font, en_font, sz,
  // bold, align, the indent keys, line_rule with line_val, before_pt,
  // after_pt), for each kind of value that the paragraphs agree on.
  profile::LevelSpec spec;
  // Every key of the kinds shown (an indent shown as a first-line indent
  // replaces a hanging one of the style).
  std::vector<std::string> replaced_keys;
  // The raw attribute texts behind the values shown, for a style record:
  // its East Asian font, size (half-points), first-line indent (hundredths
  // of a character) and line value; set only for what was shown.
  std::optional<std::string> font;
  std::optional<std::string> size;
  std::optional<std::string> first_line_chars;
  std::optional<std::string> line;

  bool empty() const noexcept { return replaced_keys.empty(); }
};

// What the paragraphs `ps` show in common over `style`, the requirement of
// their style (the style_spec of its definition). For each kind of value,
// every paragraph has the one it states directly — a run property counting
// as the value that covers most of the paragraph's characters, its runs
// outside text boxes and deletions, a font with alternates ("宋体;SimSun")
// as its first family — or none; the value that at least
// SHOWN_AGREEMENT_PERCENT of the paragraphs have is shown when it is a
// direct value and differs from the style's. A Chinese font in the Latin
// slot (headings whose numbers are set in 黑体) is shown as the Latin font
// only where it is the Chinese font asked for too, shown or the style's.
// No paragraphs: nothing shown.
ShownFormat shown_format(const std::vector<pugi::xml_node>& ps, const profile::LevelSpec& style);

// `base` with what was shown laid over it: the keys of the kinds shown
// take the shown values (a key already present keeps its place) or go.
profile::LevelSpec with_shown(const profile::LevelSpec& base, const ShownFormat& shown);

// `spec` with every kind of value that it lacks and `from` has taken from
// `from` (a style's requirement completed from its base style's).
profile::LevelSpec with_missing_kinds(const profile::LevelSpec& spec,
                                      const profile::LevelSpec& from);

// A style record (or heading style entry) whose raw values follow what
// was shown.
void apply_shown(profile::StyleDefRecord& record, const ShownFormat& shown);
void apply_shown(profile::HeadingStyleEntry& entry, const ShownFormat& shown);

}  // namespace dvn::format_profile
