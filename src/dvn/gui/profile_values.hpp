// The small tables that the manual form, its profile builder and the
// profile confirmation share (Chinese type sizes, paragraph alignments,
// twips per centimetre), the reader of a typed font size, and the text of
// one editable field of a profile. Plain functions without a display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::gui {

// The 16 Chinese type-size names with their points, largest first; the
// order decides which name a size text is taken for.
inline constexpr const auto& CN_SIZE_PT = thesis::SIZE_MAP;

// The 小 names that a size text is searched for first, in this order, so
// that 小四号 reads as 小四 and never as 四号. 小七 has no size.
inline constexpr std::array<std::string_view, 8> SMALL_SIZE_PRIORITY = {
    "小初", "小一", "小二", "小三", "小四", "小五", "小六", "小七"};

// A paragraph alignment: the w:jc code that profiles carry and the name
// the window shows for it.
struct Alignment {
  std::string_view code;
  std::string_view display;
};

// The alignments the window knows, in the order the form offers them. The
// lookups both ways read this one table, so they never disagree.
inline constexpr std::array<Alignment, 4> ALIGN_DISPLAY = {{
    {"center", "居中"},
    {"left", "左对齐"},
    {"right", "右对齐"},
    {"both", "两端对齐"},
}};

// The display name of an alignment code, or nullopt for a code the table
// lacks.
std::optional<std::string_view> align_display(std::string_view code) noexcept;
// The code of a display name ("两端对齐" gives "both"), or nullopt.
std::optional<std::string_view> align_code(std::string_view display) noexcept;

// Twips per centimetre in every conversion between a profile's twips
// margins and the centimetres that the window shows or takes: the profile's
// one rounded factor.
inline constexpr double TWIPS_PER_CM = profile::TWIPS_PER_CM_ROUNDED;

// The values that a typed number may take: above (or, when `low_open` is
// false, at) `low` and at most `high`. NaN lies in no range.
struct NumberRange {
  double low;
  bool low_open;
  double high;
  bool contains(double x) const noexcept { return (low_open ? x > low : x >= low) && x <= high; }
};

// A font size in points: above 0 and at most 100.
inline constexpr NumberRange SIZE_PT_RANGE{0.0, true, 100.0};

// The points of a font size the user typed: text that reads as a finite
// number (surrounding white space ignored, full-width digits allowed) is
// points as typed; else a size name of CN_SIZE_PT, found exactly, else as
// the first name of SMALL_SIZE_PRIORITY that occurs in the text (小七
// gives nullopt), else as the first name of CN_SIZE_PT that occurs in it
// ("三号或四号" gives 16). nullopt for empty text, text with a unit ("12pt",
// "12磅") and a number outside SIZE_PT_RANGE (such a size cannot be
// written).
std::optional<double> cn_size_to_pt(std::string_view text);

// A number truncated toward zero, as a whole number (-0 written as "0").
std::string truncated_text(double x);

// Half-points in points: 21 gives "10.5", 24 gives "12", 25 gives "12.5".
std::string half_points_text(double half_points);

// A path of keys into a nested profile map.
using KeyPath = std::vector<std::string>;

// The text of an editable field: the value of the first of `candidates`
// that holds one (null, empty text and an empty list or map are skipped;
// 0 and false count), "" when none does. The value shows as stored
// (base::json_as_python_text), except that a path ending in `sz` shows
// half-points in points, the path (page, top|bottom|left|right) shows
// twips in centimetres with two decimals (1417 gives "2.50"), and the path
// (body, line) shows twentieths of a point as whole points, truncated (400
// gives "20"); a value of these that is no number shows as stored. Numbers
// are read as the engines read them (a number or numeric text). Never
// throws for any profile.
std::string field_value(const base::Json& profile, const std::vector<KeyPath>& candidates);

}  // namespace dvn::gui
