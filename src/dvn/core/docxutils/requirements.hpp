// Formatting requirements written as prose in a template's Word comments.
//
// A school template states its rules as short Chinese text such as
// 「黑体小三号，加粗，居中，段前24磅，段后18磅，单倍行距」. parse_comment_spec
// reads the phrasings it knows from one such text into a requirement map;
// what it does not recognise it leaves out, and it never guesses a value
// the text does not state.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dvn/core/format_profile/profile.hpp"

namespace dvn::docxutils {

// The known Chinese font names, tried in this order when a text names a
// font without 中文字体.
inline constexpr std::array<std::string_view, 10> KNOWN_ZH_FONTS = {
    "微软雅黑", "方正小标宋", "华文行楷", "华文新魏", "黑体",
    "宋体",     "楷体",       "仿宋",     "隶书",     "幼圆"};

// The largest number read from a comment. Template numbers are small counts
// of points, characters and centimetres; a larger one (however many digits
// it has) is treated as unreadable and its key is left out, so that no
// reader meets a value it cannot compute with.
inline constexpr std::int64_t MAX_COMMENT_NUMBER = 2147483647;

// Reads one comment's text into a requirement map holding only the keys
// found, in the order zh_font, en_font, size, sz, bold, outline_level,
// align, indent_chars, indent_type, hanging_cm, hanging_chars,
// hanging_tiers, before_pt, after_pt, line_rule, line_val,
// page_break_before (a hanging_cm taken from the tiers stands after
// hanging_tiers). The empty map when nothing is recognised. Never fails;
// text that is not valid UTF-8 is read with U+FFFD in place of the bad
// bytes.
format_profile::LevelSpec parse_comment_spec(std::string_view text);

}  // namespace dvn::docxutils
