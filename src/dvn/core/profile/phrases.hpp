// The Chinese words in which a school, a student and the reports speak of
// line spacing, paragraph spacing and indents: one vocabulary, read where a
// template comment or the manual form states a requirement and written
// where a finding, a change record or the window shows one.
//
//   line spacing  单倍行距, 1.5 倍行距, 2 倍行距 (双倍行距), 多倍行距 N (N 倍行距),
//                 固定值 N 磅, 最小值 N 磅
//   spacing       段前 N 行, 段前 N 磅, 段后 …, 段前段后均 N 磅 / N 行
//   indents       首行缩进 N 字符 (N 个字符), 悬挂缩进 N 字符, 悬挂缩进 N 厘米,
//                 顶格 (无缩进)
//
// Numbers may be decimal and written with full-width digits; blanks may
// stand between the words and the number. A number larger than
// MAX_PHRASE_NUMBER reads as none: template numbers are small counts.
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
// 单倍行距; 1.5倍行距; 2倍行距 or 双倍行距; 多倍行距 N or N倍行距 (the number
// of lines); 固定值 (with 固定值 N 磅 its height, else no height); 最小值
// (likewise). A rule without its number gives the rule with no value
// (nullopt in `value`): the reader names what the text asks for and never
// guesses the number.
struct LinePhrase {
  LineSpacing::Rule rule = LineSpacing::Rule::multiple;
  // 240ths of a line, or twips of a height; nullopt: not stated.
  std::optional<std::int64_t> value;
};
std::optional<LinePhrase> find_line_phrase(std::string_view text);

// The space before and after that `text` states: 段前 N 磅 / 段前 N 行 (空 may
// stand before the number), 段后 likewise, and 段前段后均 N 磅 / N 行 for both,
// which replaces the other two.
struct SpacingPhrases {
  std::optional<Spacing> before;
  std::optional<Spacing> after;
};
SpacingPhrases find_spacing_phrases(std::string_view text);

// The indent of the first line that `text` states: 首行缩进 N 字符 (or N 个字
// 符): a first-line indent, or, where the number is missing, first_line
// without an amount (first_line_unstated); 顶格 or 无缩进: no indent. 首行缩进
// wins over 顶格 and 无缩进. Hanging indents: find_hanging_phrase.
struct IndentPhrase {
  Indent indent;
  // 首行缩进 stands without a number that the reader takes.
  bool amount_missing = false;
};
std::optional<IndentPhrase> find_first_line_phrase(std::string_view text);
// 悬挂缩进 N 厘米 (twips by TWIPS_PER_CM_ROUNDED) and 悬挂缩进 N 字符, each
// when stated; the numbers as written (centimetres, characters).
struct HangingPhrase {
  std::optional<double> cm;
  std::optional<double> chars;
};
HangingPhrase find_hanging_phrase(std::string_view text);

// --- the manual form's choices -------------------------------------------------

// The line spacing choices of the manual form, in the order shown.
inline constexpr std::array<std::string_view, 6> LINE_CHOICES = {
    "单倍行距", "1.5倍行距", "2倍行距", "多倍行距", "固定值(磅)", "最小值(磅)"};

// The line spacing of a choice (a text that begins like one of
// LINE_CHOICES: 单倍, 1.5, 2倍, 多倍, 固定, 最小) with the number typed beside
// it (lines for 多倍, points for 固定值 and 最小值; the others need none);
// nullopt for another choice, and where the number is needed and missing or
// not above 0.
std::optional<LineSpacing> line_of_choice(std::string_view choice, std::optional<double> value);

// A spacing typed into the form: a number of points, or a number followed
// by 行 (lines) or 磅 (points); nullopt for anything else.
std::optional<Spacing> spacing_of_text(std::string_view text);

// --- the words of a requirement ---------------------------------------------------

// 单倍行距, 1.5倍行距, 2倍行距, 多倍行距 1.25, 固定值 20 磅, 最小值 12 磅: a
// multiple of one and a half or two lines by its name, another multiple by
// its number of lines, a height in points (%g of the twips / 20).
std::string line_words(const LineSpacing& line);
// 0.5 行 or 12 磅 (0 磅 for none).
std::string spacing_words(const Spacing& spacing);
// 首行缩进 2 字符, 悬挂缩进 2 字符, 悬挂缩进 0.74 厘米, 顶格.
std::string indent_words(const Indent& indent);

// --- into a requirement map ---------------------------------------------------------

// The keys of a profile that state `line`: line_rule ("auto", "exact" or
// "atLeast") and line_val (240ths of a line, or points).
void set_line(LevelSpec& spec, const LineSpacing& line);
// before_lines / after_lines (lines) or before_pt / after_pt (points).
void set_spacing(LevelSpec& spec, bool before, const Spacing& spacing);

}  // namespace dvn::profile
