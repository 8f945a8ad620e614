// The units of a Word document and of a profile, and the conversions
// between them. Every reader and writer of sizes, indents, spacing and
// margins goes through these, so that the diagnosis and the fix convert a
// value the same way.
//
//   twips        1/20 point, 1/1440 inch: indents, spacing, margins
//   half-points  font sizes (w:sz)
//   hundredths   of a character: w:firstLineChars, w:hangingChars
//   240ths       of a line: w:line with w:lineRule="auto"
//   EMU          drawing sizes: 635 to a twip, 360000 to a centimetre
//
// Conversions to whole points or characters floor (Python's //), as the
// profile stores and the reports show them, but for a first-line indent in
// twips; the others are exact.
#pragma once

#include <cstdint>
#include <optional>

#include "dvn/base/json.hpp"

namespace dvn::profile {

inline constexpr double TWIPS_PER_INCH = 1440.0;
inline constexpr double CM_PER_INCH = 2.54;
inline constexpr std::int64_t TWIPS_PER_POINT = 20;
inline constexpr std::int64_t HALF_POINTS_PER_POINT = 2;
inline constexpr std::int64_t HUNDREDTHS_PER_CHAR = 100;
// A character of a size in half-points is that many tens of twips wide.
inline constexpr std::int64_t TWIPS_PER_HALF_POINT = TWIPS_PER_POINT / HALF_POINTS_PER_POINT;
inline constexpr std::int64_t AUTO_LINE_UNITS = 240;  // one line, w:lineRule="auto"
inline constexpr std::int64_t EMU_PER_TWIP = 635;
inline constexpr std::int64_t EMU_PER_CM = 360000;
// A profile's hanging indent in centimetres is read from twips with this
// rounded factor (not 1440 / 2.54 = 566.93), shown with it again, and
// written back into paragraphs with it (the margins use the exact factor);
// the window shows and takes twips margins in centimetres by it too.
inline constexpr double TWIPS_PER_CM_ROUNDED = 567.0;
// A first-line indent stated in twips only, without a font size, is
// counted in characters of 12 points.
inline constexpr std::int64_t TWIPS_PER_CHAR = 240;

// The width of the text area assumed for a document that states no page
// width (14.66 cm), and the left or right margin assumed for a section that
// states none (Word's 1800 twips, 3.175 cm).
inline constexpr std::int64_t DEFAULT_TEXT_WIDTH_EMU = 5277600;
inline constexpr std::int64_t DEFAULT_SIDE_MARGIN_TWIPS = 1800;

// Beyond this size a double no longer converts to a 64-bit integer.
inline constexpr double INT64_LIMIT = 9.2e18;

// `x` rounded half to even to a whole number, as every conversion into a
// whole unit rounds; nullopt for NaN, infinities and sizes of INT64_LIMIT or
// more, which do not fit in 64 bits.
std::optional<std::int64_t> rounded_whole(double x);

// Twips in centimetres, unrounded: twips / 1440 * 2.54, computed in this
// order (so 1800 twips give the double just below 3.175).
double twips_to_cm(double twips) noexcept;

// Twips in centimetres rounded half to even to two places, the margin
// shown in reports (1440 gives 2.54, 1800 gives 3.17).
double twips_to_cm_2(double twips);

// A profile's centimetres in twips: a number, or text that Python's
// float() reads (surrounding blanks allowed; "2.5cm" is no number),
// times 1440 / 2.54, rounded half to even. nullopt for null, other kinds,
// text that is no plain number, and results beyond 64 bits.
std::optional<std::int64_t> cm_to_twips(const base::Json& cm);

// Twips in centimetres by TWIPS_PER_CM_ROUNDED: 567 give 1.0.
double twips_to_cm_rounded(double twips) noexcept;

// Points and twips: pt * 20; twips / 20; twips // 20 (-1 gives -1).
double pt_to_twips(double pt) noexcept;
double twips_to_pt(double twips) noexcept;
std::int64_t twips_to_whole_pt(std::int64_t twips) noexcept;

// Points and half-points: sz / 2 (21 gives 10.5); sz // 2; pt * 2 rounded
// half to even (10.5 gives 21, 10.25 gives 20). pt_to_half_points throws
// as base::round_to_int does (NaN, infinities, beyond 64 bits).
double half_points_to_pt(double half_points) noexcept;
std::int64_t half_points_to_whole_pt(std::int64_t half_points) noexcept;
std::int64_t pt_to_half_points(double pt);

// Characters and hundredths of a character: chars * 100; hundredths / 100;
// hundredths // 100.
double chars_to_hundredths(double chars) noexcept;
double hundredths_to_chars(std::int64_t hundredths) noexcept;
std::int64_t hundredths_to_whole_chars(std::int64_t hundredths) noexcept;

// A first-line indent in twips as whole characters of the font size
// `half_points` (ten twips to a half-point), rounded half to even: 420
// twips are 2 characters of 10.5 points, 435 nearly 2 of 12 points. A
// missing size, or one that is not above 0, counts as 12 points
// (TWIPS_PER_CHAR). Word states "2 characters" in twips at the text's size,
// so dividing by 12 points and rounding down would halve the indent of
// 10.5-point text.
std::int64_t twips_to_whole_chars(std::int64_t twips, std::optional<std::int64_t> half_points);

// A profile's centimetres in EMU, read as cm_to_twips reads them, times
// 360000, rounded half to even; nullopt as cm_to_twips gives it.
std::optional<std::int64_t> cm_to_emu(const base::Json& cm);

// `count` parts of which `per` make one unit, as a profile number: an
// integer when they come to a whole number (40 twips of 20 to a point give
// 2), else a decimal (156 give 7.8).
base::Json whole_or_decimal(std::int64_t count, std::int64_t per);

// Twips in EMU; nullopt when the result does not fit in 64 bits.
std::optional<std::int64_t> twips_to_emu(std::int64_t twips) noexcept;

}  // namespace dvn::profile
