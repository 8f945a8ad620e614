// Formatting requirements written as prose in a template's Word comments.
//
// A school template states its rules as short Chinese text such as
// 「黑体小三号，加粗，居中，段前24磅，段后18磅，单倍行距」. parse_comment_spec
// reads the phrasings it knows from one such text into a requirement map;
// what it does not recognise it leaves out, and it never guesses a value
// the text does not state.
#pragma once

#include <cstdint>
#include <string_view>

#include "dvn/core/profile/profile.hpp"

namespace dvn::thesis {

// The largest number read from a comment, as for the vocabulary's phrases
// (profile::MAX_PHRASE_NUMBER). Template numbers are small counts of
// points, characters and centimetres; a larger one (however many digits it
// has) is unreadable: the phrase counts as if it gave no number (its key
// is left out, or null for a first-line indent or a line value), so that no
// reader meets a value it cannot compute with.
inline constexpr std::int64_t MAX_COMMENT_NUMBER = 2147483647;

// Reads one comment's text into a requirement map holding only the keys
// found, in the order zh_font, en_font, size, sz, bold, outline_level,
// align, indent_chars, indent_type, hanging_cm, hanging_chars,
// hanging_tiers, before_pt or before_lines, after_pt or after_lines,
// line_rule, line_val, page_break_before (a hanging_cm taken from the
// tiers stands after hanging_tiers). A font name never ends in 加粗 or 加黑
// (「黑体加粗」 names 黑体; only 加粗 itself asks for bold). The empty map
// when nothing is recognised. Never fails; text that is not valid UTF-8 is
// read with U+FFFD in place of the bad bytes.
//
// Line spacing, spacing and indents are read in the words of the one
// vocabulary (profile/phrases.hpp) and written by its writers, so that
// read_requirement reads back what the comment states: 1.5倍行距 is
// ("auto", 360), 单倍行距 ("single", 240), 固定值20磅 ("exact", 20); 段前0.5行
// is before_lines 0.5 and 段前0行 before_lines 0; 首行缩进2个字符 is two
// characters and 顶格 no indent. A rule without its number (行距固定值)
// gives the rule with line_val null, 首行缩进 without one indent_chars null.
profile::LevelSpec parse_comment_spec(std::string_view text);

}  // namespace dvn::thesis
