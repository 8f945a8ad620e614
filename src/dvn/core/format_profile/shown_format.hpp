// The requirement of one role of a template as its paragraphs show it.
//
// Schools often set their sample text by hand: the prose of a real
// template carries a direct 小四 over a Normal of 五号, in a style of the
// school's own that no body-style name gives away, and its headings a
// direct 黑体 over their style's font. What a student is asked to copy is
// what those paragraphs show, not what some style says; so a role's
// requirement is read from its paragraphs, each as Word shows it
// (docxutils::Look), property by property: the value that most of them
// show. Where they disagree and no value holds most of them, the style's
// own value stands, and the profile says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::format_profile {

struct ShownRequirement {
  // The requirement, in the keys of a profile: zh_font, en_font, sz,
  // bold, align, the indent (indent_type "none", "first" with
  // indent_chars, or "hanging" with hanging_chars), line_rule with
  // line_val, before_lines or before_pt, after_lines or after_pt.
  profile::LevelSpec spec;
  // The first key of each kind of value on which the paragraphs disagreed
  // with no value holding most of them ("sz", "line_rule", ...), in the
  // order above: the style's value stands there.
  std::vector<std::string> disagreed;
};

// The requirement that the paragraphs `ps` show, each read by `look`.
// For each kind of value, every paragraph shows one or none:
//   zh_font, en_font  the family of most of its East Asian (Western)
//                     characters, as shown (without such characters, the
//                     one its runs name for them); a Chinese font for the
//                     Western characters is asked for where it is the
//                     Chinese font asked for too (宋体 throughout), as a
//                     requirement reads it, else the style's stands;
//   sz, bold          what most of its characters show (text that is
//                     not bold forbids bold only where its style states
//                     bold at all: the words set in bold within prose in
//                     a style that states none stay bold);
//   align             the alignment shown (another value: none);
//   the indent        the first line as the reader sees it, typed blanks
//                     included, in characters of its size: none within a
//                     tenth of a character of the margin, else a first-line
//                     or hanging indent; a centred line moved by less than
//                     a character asks for none (where it wins, the
//                     requirement states no indent);
//   the line and the spacing before and after, as shown (in lines where
//                     lines decide it).
// A paragraph without text shows only its line and spacing. The value
// that more than half of the paragraphs showing one have is the
// requirement; where no value has that many, the kind takes `style`'s
// values (the role's style's requirement) and is named in `disagreed`;
// where no paragraph shows one, it takes `style`'s values. No
// paragraphs: `style` itself.
ShownRequirement shown_requirement(const docxutils::Look& look,
                                   const std::vector<pugi::xml_node>& ps,
                                   const profile::LevelSpec& style);

// `over` laid over `base` kind by kind: every kind of value `over` states
// (a key not null) replaces all of `base`'s keys of that kind (a comment's
// 段前 in points replaces the spacing in lines a template showed); keys of
// no kind are laid over one by one. Either may be empty.
profile::LevelSpec overlay_by_kind(const profile::LevelSpec& base, const profile::LevelSpec& over);

// Whether `spec` states the kind of value whose first key is `first_key`
// (as ShownRequirement::disagreed names kinds).
bool states_kind(const profile::LevelSpec& spec, std::string_view first_key);

// `spec` with every kind of value that it lacks and `from` has taken from
// `from` (a style's requirement completed from its base style's).
profile::LevelSpec with_missing_kinds(const profile::LevelSpec& spec,
                                      const profile::LevelSpec& from);

}  // namespace dvn::format_profile
