// Whether a paragraph shows what a requirement asks for: the one judgement
// of the check, the fix and the change report.
//
// A paragraph is judged by what it shows (docxutils::Look, with the styles
// it will have), property by property, each within the tolerance of one
// table; a property the requirement does not state is not judged. The
// check names a paragraph for what deviates, the fix writes until nothing
// does, and the change report shows the same deviations as its before and
// after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/requirement.hpp"

namespace dvn::thesis {

// The properties of a requirement, in the order a finding or a change
// record names them.
enum class Property : unsigned char {
  zh_font,
  en_font,
  size,
  bold,
  align,
  indent,
  line,
  before,
  after,
  page_break,
};

// How far a shown value may lie from the required one and still show it.
// Sizes, fonts, bold, alignment and page breaks are equal or not.
struct Tolerance {
  // A first-line or hanging indent in characters: a tenth of one.
  static constexpr std::int64_t indent_chars = 10;
  // An indent required in centimetres, in twips: a hundredth of a
  // centimetre is 5.67.
  static constexpr std::int64_t indent_twips = 10;
  // Space before and after, and exact or at-least line heights: half a
  // point.
  static constexpr std::int64_t spacing_twips = 10;
  static constexpr std::int64_t line_twips = 10;
  // Proportional line spacing, in 240ths of a line: 1.49 lines are 1.5.
  static constexpr std::int64_t line_240ths = 3;
  // Page margins, in twips: 2.5 cm is 1417 twips or 1418 as it is rounded.
  static constexpr std::int64_t margin_twips = 10;
};

// One property that a paragraph shows otherwise than required, with both
// values in the words of the reports (「黑体」, 「小四」, 「首行缩进 2 字
// 符」, 「1.5倍行距」, 「0.5 行」).
struct Deviation {
  Property property;
  std::string required;
  std::string shown;
  bool operator==(const Deviation&) const = default;
};

// The name of a property in the reports: 中文字体, 西文字体, 字号, 加粗, 对齐
// 方式, 缩进, 行距, 段前, 段后, 段前分页.
std::string_view property_name(Property property) noexcept;

// The properties that `shown` shows otherwise than `required` states, in
// the order of Property:
//   zh_font, en_font  every text run that shows East Asian (Western)
//                     characters shows the required family; a run whose
//                     font no level names deviates;
//   size              every text run shows the required size;
//   bold              required: every text run is bold; forbidden: none;
//   align             the alignment shown (none stated is left);
//   indent            first line: the indent the reader sees, the typed
//                     blanks included (ShownParagraph::shown_first_line),
//                     within Tolerance::indent_chars of the characters
//                     required, at the size required where one is (an
//                     indent stated in twips comes to fewer characters of
//                     a larger font, one in characters grows with it),
//                     the left edge at the margin (within the tolerance);
//                     none: that indent within the tolerance of 0, the
//                     left edge at the margin; hanging: a first line as far out as required (in
//                     characters, or in twips where the requirement gives
//                     centimetres only) and the left edge as far in;
//   line              the rule, and the value within its tolerance;
//   before, after     the spacing in twips, lines at the paragraph's line
//                     pitch, within Tolerance::spacing_twips;
//   page_break        required and not shown (a break the requirement does
//                     not ask for is not judged).
// A paragraph without text is judged by its spacing and line spacing
// alone: it shows no font, indent or alignment.
std::vector<Deviation> deviations(const docxutils::ShownParagraph& shown,
                                  const profile::Requirement& required);

// Whether `shown` deviates in `property` (a member of `found`).
bool deviates(const std::vector<Deviation>& found, Property property) noexcept;

// --- the words -----------------------------------------------------------------

// A value of `property` with the name of the property where the words do
// not say it: 「中文字体 宋体」, 「西文字体 Times New Roman」, 「字号 小四」,
// 「段前 0.5 行」, 「段后 0 磅」; the words of indents, line spacing, bold,
// alignment and page breaks name themselves (「首行缩进 2 字符」,
// 「1.5倍行距」, 「加粗」, 「居中」, 「段前分页」).
std::string named_words(Property property, std::string_view words);
// The values shown, and the values required, of `found`, each
// named_words, joined with " / ".
std::string shown_words(const std::vector<Deviation>& found);
std::string required_words(const std::vector<Deviation>& found);

// A size by its Chinese name (「小四」), else in points (「10.5pt」).
std::string size_words(profile::HalfPoints size);
// A size by its Chinese name with its points (「小四（12pt）」, 「五号
// （10.5pt）」), else in points alone (「13pt」): the statistics of a
// report, where a student compares sizes of different names.
std::string size_points_words(profile::HalfPoints size);
// The same for a size as a document writes it (w:sz, half-points as
// text); a text that is no whole number is shown as it is.
std::string size_text_words(std::string_view half_points);
// The words of an alignment are profile::align_words (phrases.hpp).
// The first-line indent of `shown` as the reader sees it: 「首行缩进 2 字符」,
// 「悬挂缩进 2 字符」, 「顶格」; with typed blanks, how many
// (「首行缩进 3.5 字符（含段首 1 个空白）」); with a left indent, how far
// (「首行缩进 2 字符，左缩进 1.83 字符」).
std::string shown_indent_words(const docxutils::ShownParagraph& shown);
// The same with its indent in characters of `size`: an indent stated in
// twips comes to fewer characters of a larger font.
std::string shown_indent_words(const docxutils::ShownParagraph& shown, profile::HalfPoints size);

}  // namespace dvn::thesis
