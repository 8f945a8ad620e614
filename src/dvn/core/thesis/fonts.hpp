// The names of CJK fonts and the Chinese names of font sizes, with the
// font-name helpers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/font_script.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/fonts.hpp"

namespace dvn::thesis {

// --- fonts ---------------------------------------------------------------

// The font names (profile/fonts.hpp), read alike in every layer.
using profile::CJK_FONT_FRAGMENTS;
using profile::CJK_FONT_NAMES;
using profile::first_family;
using profile::font_family;
using profile::has_alternates;
using profile::is_cjk_font;

// Which font a character shows (docxutils/font_script.hpp).
using docxutils::FontScript;
using docxutils::holds_script_character;

// The content of a Western-font slot, read as its family (font_family):
// nullopt for a null name, and for a name whose family is empty or a CJK
// font; otherwise that family ("Times New Roman;Times" gives "Times New
// Roman", a name without alternates comes back unchanged, not trimmed).
std::optional<std::string> normalize_en_font(std::optional<std::string_view> name);

// The Chinese font that run properties (of a style or a paragraph) name,
// each slot read as its family (font_family): the family of `eastAsia`
// when that is a non-empty text, else the family of `ascii` when that is
// a non-empty text naming a CJK font (is_cjk_font), else nullopt. A style
// that names only a Latin font such as "Times New Roman" (or "Times New
// Roman;SimSun", whose family is Latin) takes its Chinese font from
// elsewhere (the document defaults), so that Latin font is never a
// requirement for Chinese text.
std::optional<std::string> chinese_font(const docxutils::RunProps& props);

// The font slots of a w:rFonts that name a font (the attributes' local
// names).
inline constexpr std::array<std::string_view, 4> FONT_SLOTS = {"ascii", "hAnsi", "eastAsia", "cs"};

// Sets every font of the w:rFonts elements below `node` (FONT_SLOTS) that
// names alternates to its first family (first_family: 「宋体;SimSun」 as
// 宋体); returns whether one changed.
bool fonts_to_first_families(pugi::xml_node node);

// --- font sizes ----------------------------------------------------------

// A Chinese font-size name with its size in half-points and in points.
struct SizeEntry {
  std::string_view name;
  int half_points;
  double points;
};

// The 16 size names with a size, largest first.
inline constexpr std::array<SizeEntry, 16> SIZE_MAP = {{
    {"初号", 84, 42.0},
    {"小初", 72, 36.0},
    {"一号", 52, 26.0},
    {"小一", 48, 24.0},
    {"二号", 44, 22.0},
    {"小二", 36, 18.0},
    {"三号", 32, 16.0},
    {"小三", 30, 15.0},
    {"四号", 28, 14.0},
    {"小四", 24, 12.0},
    {"五号", 21, 10.5},
    {"小五", 18, 9.0},
    {"六号", 15, 7.5},
    {"小六", 13, 6.5},
    {"七号", 11, 5.5},
    {"八号", 10, 5.0},
}};

// The row of SIZE_MAP named `name`, or nullptr (also for 小七 and 小八,
// which have no row).
const SizeEntry* find_size(std::string_view name) noexcept;

// 18 size names, each 小 form before its plain form, so that a search for
// the first name found in a text meets 小四 before 四号.
inline constexpr std::array<std::string_view, 18> SIZE_ORDER = {
    "小初", "初号", "小一", "一号", "小二", "二号", "小三", "三号", "小四",
    "四号", "小五", "五号", "小六", "六号", "小七", "七号", "小八", "八号",
};

}  // namespace dvn::thesis
