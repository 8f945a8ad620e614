// The names of CJK fonts and the Chinese names of font sizes, with the
// font-name helpers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::thesis {

// --- fonts ---------------------------------------------------------------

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

// Reads the runs of a paragraph in order for whether each shows its
// Western font. Ideographs, kana, hangul, the CJK symbols and punctuation
// (U+3000..U+303F) and the full-width forms (U+FF00..U+FFEF) take the East
// Asian font. The marks that Chinese text shares with Western text, the
// characters of U+2000..U+2BFF that are no letters (curly quotes, dashes,
// the ellipsis, ℃, ①, arrows, mathematical signs), belong to the text
// before them: after Chinese text they are Chinese punctuation, which
// LibreOffice sets in the East Asian font and Word where the run hints so;
// after Western text they are Western. Those that open a paragraph belong
// to the text after them, as LibreOffice reads them: an opening quote or
// a ① before Chinese text is Chinese; with no other text in the paragraph
// they are Western. Every other character that is not white space is
// Western.
class FontScript {
 public:
  // A reading that knows nothing of the paragraph: marks with nothing
  // before them are Western.
  FontScript() = default;
  // The reading of a paragraph whose text begins with `opening`: the
  // whole text, or enough of it to hold its first character of a script
  // of its own (holds_script_character).
  explicit FontScript(std::string_view opening) noexcept;

  // Whether `text`, read after the texts before it, holds a character set
  // in the Western font. The whole text is read, for the ones after it.
  bool shows_western_font(std::string_view text) noexcept;

 private:
  bool after_east_asian_ = false;
};

// Whether `text` holds a character of a script of its own: one that is
// neither white space nor a mark Chinese text shares with Western text
// (FontScript).
bool holds_script_character(std::string_view text) noexcept;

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
