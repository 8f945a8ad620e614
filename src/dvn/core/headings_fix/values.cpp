/*
 * Turns the loosely typed values of a profile into the numbers and attribute values that the
 * formatting passes use. Reading goes through num(), which settles whether a value is an integer
 * or a real; line() builds on it and adds the unit conversion and the checks on the result. Input
 * that cannot be used gives an empty result or the caller's fallback, not an error.
 */
#include "dvn/core/headings_fix/values.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;

}  // namespace

double Number::value() const noexcept {
  if (const auto* n = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*n);
  return std::get<double>(value_);
}

std::optional<std::int64_t> Number::truncated() const {
  if (const auto* n = std::get_if<std::int64_t>(&value_)) return *n;
  return profile::profile_integer(Json(std::get<double>(value_)));
}

std::string Number::text() const {
  if (const auto* n = std::get_if<std::int64_t>(&value_)) return std::to_string(*n);
  return base::float_repr(std::get<double>(value_));
}

std::optional<Number> num(const Json& value) {
  const std::optional<double> read = profile::profile_number(value, profile::NumberText::lenient);
  if (!read) return std::nullopt;
  // A JSON integer is taken exactly, and integral text becomes an integer;
  // a JSON float stays a float.
  if (value.is_number_integer() || (value.is_string() && std::trunc(*read) == *read)) {
    // Read a second time as an integer, because the double above has already rounded integers
    // beyond 2^53. If that fails, the double is used.
    if (const std::optional<std::int64_t> n =
            profile::profile_integer(value, profile::NumberText::lenient)) {
      return Number::integer(*n);
    }
  }
  return Number::real(*read);
}

std::optional<Number> num(const Json* value) {
  if (value == nullptr) return std::nullopt;
  return num(*value);
}

Number num(const Json* value, Number fallback) { return num(value).value_or(fallback); }

std::string num_str(const Json* value, std::string_view suffix, Number fallback) {
  // Formatted from the double, so the integer 12 and the real 12.0 both give "12".
  return base::format_g(num(value, fallback).value()) + std::string(suffix);
}

NumberText::NumberText(std::int64_t n) noexcept {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits. No
  // terminating null is written; the length is in size_.
  size_ = static_cast<std::size_t>(std::to_chars(buf_, buf_ + sizeof(buf_), n).ptr - buf_);
}

std::string_view align(const Json* value) noexcept {
  if (value == nullptr || !value->is_string()) return "both";
  return align(std::string_view(value->get_ref<const std::string&>()));
}

LineSpacing line(const profile::LevelSpec& spec) {
  const std::optional<Number> value = num(spec.get("line_val"));
  if (!value) return {};
  const Json* rule_value = spec.get("line_rule");
  const bool no_rule = rule_value == nullptr || rule_value->is_null();
  if (!no_rule && !rule_value->is_string()) return {};
  const std::string_view rule =
      no_rule ? std::string_view() : std::string_view(rule_value->get_ref<const std::string&>());
  // Comes after the check of `line_val`, so even "single" gives nothing without a readable number
  // there.
  if (rule == "single") return {"auto", 240};

  const std::optional<std::int64_t> t = value->truncated();
  if (!t) return {};
  std::int64_t twips = 0;
  // Only the rules measured in points look at `fits`; "auto" uses t unscaled.
  const bool fits = !__builtin_mul_overflow(*t, profile::TWIPS_PER_POINT, &twips);
  LineSpacing out;
  if (rule == "exact" || rule == "atLeast") {
    if (fits) out = {rule == "exact" ? "exact" : "atLeast", twips};
  } else if (rule == "auto") {
    // Tests the value before truncation: 0.5 without a rule gets in here, becomes 0 twips and is
    // dropped by the check below.
    out = {"auto", *t};
  } else if (no_rule && value->value() != 0) {
    if (fits) out = {"exact", twips};
  }
  // A line of no height would collapse the text into one unreadable block.
  if (out.line && *out.line <= 0) return {};
  return out;
}

}  // namespace dvn::headings_fix
