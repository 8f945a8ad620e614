// The names of fonts as a requirement and a document give them: which
// names are CJK fonts, and the one family that a value with alternates
// counts as. The requirements read here and the document layers above read
// fonts through these, so that a font is the same font everywhere.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace dvn::profile {

// Names of CJK fonts, every Latin one in lower case (52: 25 Chinese, 27
// Latin). Looked up after trimming and lower-casing a name.
inline constexpr std::array<std::string_view, 52> CJK_FONT_NAMES = {
    "仿宋",
    "华文中宋",
    "华文仿宋",
    "华文宋体",
    "华文楷体",
    "华文黑体",
    "姚体",
    "宋体",
    "幼圆",
    "微软雅黑",
    "微软雅黑 light",
    "思源宋体",
    "思源黑体",
    "文泉驿",
    "新宋体",
    "方正书宋",
    "方正仿宋",
    "方正楷体",
    "方正黑体",
    "楷体",
    "琥珀",
    "等线",
    "苹方",
    "隶书",
    "黑体",
    "dengxian",
    "fangsong",
    "fangsong gbk",
    "fangzheng",
    "fzshusong",
    "heiti sc",
    "kaiti",
    "kaiti sc",
    "microsoft yahei",
    "microsoft yahei light",
    "noto sans cjk",
    "noto serif cjk",
    "nsimsun",
    "pingfang sc",
    "pingfang tc",
    "simhei",
    "simsun",
    "songti sc",
    "source han sans",
    "source han serif",
    "stfangsong",
    "stheiti",
    "stkaiti",
    "stsong",
    "stxihei",
    "stzhongsong",
    "yahei",
};

// Fragments that mark a lower-cased Latin font name as CJK, tried in this
// order after the name set.
inline constexpr std::array<std::string_view, 18> CJK_FONT_FRAGMENTS = {
    "song",    "hei",      "kai",        "fang",           "simsun",        "simhei",
    "yahei",   "kaiti",    "fangsong",   "stzhongsong",    "stkaiti",       "stsong",
    "stxihei", "pingfang", "source han", "noto serif cjk", "noto sans cjk", "dengxian",
};

// Whether `name` names a CJK font: null, empty and blank names do not;
// otherwise the name is trimmed (Unicode white space, U+3000 included) and
// lower-cased, then looked up in CJK_FONT_NAMES and searched for each of
// CJK_FONT_FRAGMENTS.
bool is_cjk_font(std::optional<std::string_view> name);

// A font value may name a family with alternates after it, as a document
// converted from .doc by LibreOffice does in w:rFonts and in the font
// table: 「宋体;SimSun」, "Times New Roman;Times". The family is what the
// value asks for; the alternates only stand in when it is missing.

// The first family of a font value: the text before the first ';' or ','
// (also the full-width '；' and '，'), trimmed of white space (U+3000
// included); a value without a separator, trimmed. The empty text for a
// blank value and for one that starts with a separator (";SimSun").
std::string_view first_family(std::string_view value) noexcept;

// Whether a font value names alternates: it holds one of the separators
// of first_family.
bool has_alternates(std::string_view value) noexcept;

// The one family that a font value counts as: first_family() of a value
// with alternates, any other value unchanged (not trimmed), so that a
// plain name reads exactly as it is written.
std::string_view font_family(std::string_view value) noexcept;

}  // namespace dvn::profile
