// The Chinese words in which a school, a student and the reports speak of
// line spacing, paragraph spacing and indents: one vocabulary, read where a
// template comment or the manual form states a requirement and written
// where a finding, a change record or the window shows one.
//
//   line spacing  单倍行距, 1.5倍行距, 2倍行距 (双倍行距), 多倍行距 N (N倍行距,
//                 行距 N 倍), 固定值 N 磅 (固定行距 N 磅, 行距固定 N 磅),
//                 最小值 N 磅; 行间距 wherever 行距 stands
//   spacing       段前 N 行, 段前 N 磅, 段后 …, 段前段后均 N 磅 / N 行
//                 (段前、段后各 …, 段前后均 …, 段前段后 N 行)
//   indents       首行缩进 N 字符 (N 个字符, N 字, N 个汉字), 悬挂缩进 N 字符,
//                 悬挂缩进 N 厘米, 顶格 (无缩进)
//
// Numbers may be decimal, written with digits of any script (full-width
// ones too) and an ASCII or full-width point; blanks may stand between the
// words and the number, and 为 or a colon after the words (固定值为 20 磅,
// 段前：6 磅). Points may also be written pt. A spacing or a first-line
// indent may be counted in words: 一 to 五 and 两 (段前空一行, 首行缩进两个
// 字符), and 半 for half a line or point (段后半行). A number with more than
// one point, or larger than MAX_PHRASE_NUMBER, reads as none: template
// numbers are small counts.
//
// What the words write (line_words and the others) the readers read back
// as the same amount: find_line_phrase(line_words(l)) states l, and so on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/core/profile/requirement.hpp"

namespace dvn::profile {

inline constexpr double MAX_PHRASE_NUMBER = 2147483647.0;

// --- reading free text (a template comment) ----------------------------------

// The line spacing that `text` states, the first of these that it holds:
// 单倍行距 (one line); 双倍行距 (two); 多倍行距 N (N lines); N倍行距 or
// 行距 N 倍 (N lines: 1.5倍行距, 2倍行距, 1.25倍行距); 固定值, 固定行距 or
// 行距固定 (with N 磅 after them its height, else no height); 最小值
// (likewise); 行间距 counts as 行距. A rule without its
// number (多倍行距 or 固定值 alone, or a number that reads as none or is not
// above 0) gives the rule with no value (nullopt in `value`): the reader
// names what the text asks for and never guesses the number.
struct LinePhrase {
  LineSpacing::Rule rule = LineSpacing::Rule::multiple;
  // 240ths of a line, or twips of a height; nullopt: not stated.
  std::optional<std::int64_t> value;
  bool operator==(const LinePhrase&) const = default;
};
std::optional<LinePhrase> find_line_phrase(std::string_view text);

// The space before and after that `text` states: 段前 N 磅 / 段前 N 行 (间距,
// 为 and 空 may stand before the number), 段后 likewise, and 段前段后均 N 磅
// / N 行 (also 各, 段前、段后 and 段前后) for both, which replaces the other
// two. 0 counts: 段前0行 is a space of no lines.
struct SpacingPhrases {
  std::optional<Spacing> before;
  std::optional<Spacing> after;
  bool operator==(const SpacingPhrases&) const = default;
};
SpacingPhrases find_spacing_phrases(std::string_view text);

// The indent of the first line that `text` states: 首行缩进 N 字符 (or N 个字
// 符): a first-line indent of N characters (none for 0), or, where the
// number is missing or reads as none, a first-line indent without an
// amount (amount_missing); 顶格 or 无缩进: no indent. 首行缩进 wins over
// 顶格 and 无缩进. Hanging indents: find_hanging_phrase.
struct IndentPhrase {
  Indent indent;
  // 首行缩进 stands without a number that the reader takes.
  bool amount_missing = false;
  bool operator==(const IndentPhrase&) const = default;
};
std::optional<IndentPhrase> find_first_line_phrase(std::string_view text);
// 悬挂缩进 N 厘米 and 悬挂缩进 N 字符 (or N 个字符), each when stated; the
// numbers as written (centimetres, characters).
struct HangingPhrase {
  std::optional<double> cm;
  std::optional<double> chars;
  bool operator==(const HangingPhrase&) const = default;
};
HangingPhrase find_hanging_phrase(std::string_view text);

// --- the manual form's choices -------------------------------------------------

// The line spacing choices of the manual form, in the order shown.
inline constexpr std::array<std::string_view, 6> LINE_CHOICES = {
    "单倍行距", "1.5倍行距", "2倍行距", "多倍行距", "固定值(磅)", "最小值(磅)"};

// The line spacing of a choice (a text that begins like one of
// LINE_CHOICES: 单倍, 1.5, 2倍 or 双倍, 多倍, 固定, 最小) with the number typed
// beside it (lines for 多倍, points for 固定值 and 最小值; the others ignore
// it); nullopt for another choice, and where the number is needed and
// missing or not above 0.
std::optional<LineSpacing> line_of_choice(std::string_view choice, std::optional<double> value);

// A spacing typed into the form: a number of points, or a number followed
// by 行 (lines) or by 磅 or pt (points), blanks around allowed; nullopt for
// anything else.
std::optional<Spacing> spacing_of_text(std::string_view text);

// --- the words of a requirement ---------------------------------------------------

// 单倍行距, 1.5倍行距, 2倍行距, 多倍行距 1.25, 固定值 20 磅, 最小值 12 磅: one,
// one and a half and two lines by their names, another multiple by its
// number of lines (at most three decimals), a height in points.
std::string line_words(const LineSpacing& line);
// 0.5 行 or 12 磅 (0 磅 for none).
std::string spacing_words(const Spacing& spacing);
// 首行缩进 2 字符, 悬挂缩进 2 字符, 悬挂缩进 0.74 厘米 (centimetres with at most
// two decimals), 顶格; 首行缩进 or 悬挂缩进 alone for an indent without an
// amount. A hanging indent that gives both is named by its characters.
std::string indent_words(const Indent& indent);

// 左对齐, 居中, 右对齐, 两端对齐.
std::string_view align_words(Align align) noexcept;

// --- into a requirement map ---------------------------------------------------------

// The keys of a profile that state `line`: line_rule and line_val, which
// read_requirement reads back as `line`. One line is ("single", 240);
// another multiple is "auto" with 240ths of a line; a height is "exact" or
// "atLeast" with points. A whole number is written as an integer (20), a
// fraction as a decimal (20.25).
void set_line(LevelSpec& spec, const LineSpacing& line);
// The same for a phrase; a rule without its number writes line_val null
// beside the rule ("exact" and null for 固定值 alone), which states no line
// spacing to any reader.
void set_line(LevelSpec& spec, const LinePhrase& line);
// before_lines / after_lines (lines) or before_pt / after_pt (points),
// written as set_line writes numbers; the key of the other unit on the same
// side is removed, so that the spacing written is the one read.
void set_spacing(LevelSpec& spec, bool before, const Spacing& spacing);
// indent_chars and indent_type of a first-line phrase: the characters (null
// where the amount is missing) and "first"; 0 and "none" for no indent.
void set_first_line(LevelSpec& spec, const IndentPhrase& phrase);

}  // namespace dvn::profile
