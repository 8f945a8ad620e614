/*
 * Turns profile values into the text the window edits, and typed text back into codes and points.
 * Stored numbers and typed sizes both go through profile::profile_number, so the two directions
 * agree on what counts as a number. field_value takes the first candidate path that holds
 * something, then picks the unit by the path it was found at, not by the value. The functions
 * share no state beyond the constant tables.
 */
#include "dvn/gui/profile_values.hpp"

#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/gui/nested_map.hpp"

namespace dvn::gui {

std::optional<std::string_view> align_display(std::string_view code) noexcept {
  for (const Alignment& a : ALIGN_DISPLAY) {
    if (a.code == code) return a.display;
  }
  return std::nullopt;
}

std::optional<std::string_view> align_code(std::string_view display) noexcept {
  for (const Alignment& a : ALIGN_DISPLAY) {
    if (a.display == display) return a.code;
  }
  return std::nullopt;
}

namespace {

std::optional<double> size_points(std::string_view name) {
  const thesis::SizeEntry* entry = thesis::find_size(name);
  if (entry == nullptr) return std::nullopt;
  return entry->points;
}

}  // namespace

std::optional<double> cn_size_to_pt(std::string_view text) {
  const std::string_view s = base::strip(text);
  if (s.empty()) return std::nullopt;
  // A number is settled here: 120 is out of range and gives nullopt without trying the size names.
  if (std::optional<double> pt = profile::profile_number(base::Json(std::string(s)))) {
    if (!SIZE_PT_RANGE.contains(*pt)) return std::nullopt;
    return pt;
  }
  if (std::optional<double> pt = size_points(s)) return pt;
  // A hit ends the search even when the name has no size, so text with 小七 never reaches the table
  // scan below.
  for (std::string_view name : SMALL_SIZE_PRIORITY) {
    if (s.find(name) != std::string_view::npos) return size_points(name);
  }
  // Table order decides, not the order in the text: 四号或三号 also gives 16, as 三号 stands earlier.
  for (const thesis::SizeEntry& entry : CN_SIZE_PT) {
    if (s.find(entry.name) != std::string_view::npos) return entry.points;
  }
  return std::nullopt;
}

// Adding 0.0 turns the -0.0 that trunc gives for -0.4 into plain 0, so no minus sign is printed.
std::string truncated_text(double x) { return base::format_fixed(std::trunc(x) + 0.0, 0); }

std::string half_points_text(double half_points) {
  return base::trimmed_decimal(half_points / 2, 1);
}

namespace {

bool skipped(const base::Json& v) {
  return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()) ||
         (v.is_array() && v.empty()) || (v.is_object() && v.empty());
}

bool is_twips_margin(const KeyPath& path) {
  namespace key = profile::key;
  // The length test comes first because it guards the indexing of both keys.
  if (path.size() != 2 || path[0] != key::PAGE) return false;
  return path[1] == key::TOP || path[1] == key::BOTTOM || path[1] == key::LEFT ||
         path[1] == key::RIGHT;
}

// The raw line value of the template's body style.
bool is_body_style_line(const KeyPath& path) {
  return path.size() == 2 && path[0] == profile::key::BODY && path[1] == profile::key::LINE;
}

}  // namespace

std::string field_value(const base::Json& profile, const std::vector<KeyPath>& candidates) {
  for (const KeyPath& path : candidates) {
    const base::Json v = deep_get(profile, path);
    if (skipped(v)) continue;
    const std::optional<double> number = profile::profile_number(v);
    if (number && !path.empty() && path.back() == profile::key::SZ) {
      return half_points_text(*number);
    }
    if (number && is_twips_margin(path)) {
      return base::format_fixed(profile::twips_to_cm_rounded(*number), 2);
    }
    // Truncated, not rounded: 410 twentieths are 20.5 points and show as 20.
    if (number && is_body_style_line(path)) return truncated_text(profile::twips_to_pt(*number));
    return base::json_as_python_text(v);
  }
  return "";
}

}  // namespace dvn::gui
