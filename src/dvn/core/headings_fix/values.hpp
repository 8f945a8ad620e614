// How the formatting passes read a requirement (LevelSpec): its numbers,
// its alignment and its line spacing. A writer and the test that tells
// whether a paragraph already conforms read a value through the same
// function, so that they agree and a second fix finds nothing to change.
//
// Profile numbers arrive as numbers or as the text a user typed into the
// confirmation window ("2", "2.5", "20磅"); num() reads both, through the
// program's one reader of profile numbers (profile::profile_number). Page
// margins are read by profile::cm_to_twips instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/alignment.hpp"

namespace dvn::headings_fix {

// A number read from a profile, keeping its kind as Python keeps int and
// float apart: the display of a value shows it (12 and 12.0).
class Number {
 public:
  static Number integer(std::int64_t n) noexcept { return Number(n); }
  static Number real(double x) noexcept { return Number(x); }

  bool is_integer() const noexcept { return std::holds_alternative<std::int64_t>(value_); }
  // The value as a double (an integer beyond 2^53 rounded to one).
  double value() const noexcept;
  // Truncated toward zero (Python int()); nullopt when that does not fit
  // in 64 bits.
  std::optional<std::int64_t> truncated() const;
  // Python str(): "2", "-3", "2.0", "0.5", "1e+16".
  std::string text() const;

  bool operator==(const Number&) const = default;

 private:
  explicit Number(std::int64_t n) noexcept : value_(n) {}
  explicit Number(double x) noexcept : value_(x) {}
  std::variant<std::int64_t, double> value_;
};

// A requirement number: a JSON integer as it is; a JSON float as it is,
// staying a float when integral (2.0); text with every character other
// than a decimal digit (of any script), "." and "-" deleted, then read as a
// decimal number, an integer when integral ("20磅" 20, "２０磅" 20,
// "2.0" 2, "-0.5cm" -0.5, "2e5" 25) and nullopt when nothing readable
// remains ("小四", "1.2.3"). Integral text beyond 64 bits stays a float.
// nullopt also for null, a missing value (nullptr), booleans, lists and
// maps, and non-finite values.
std::optional<Number> num(const base::Json& value);
std::optional<Number> num(const base::Json* value);
// num(value), or `fallback` when it reads nothing.
Number num(const base::Json* value, Number fallback);

// num(value, fallback) in "%g" form (at most six significant digits,
// trailing zeros dropped, exponent form below 1e-4 and from 1e6 on),
// followed by `suffix`: 2 gives "2", 1.5 with "字符" gives "1.5字符",
// "abc" gives "0", 1234567 gives "1.23457e+06".
std::string num_str(const base::Json* value, std::string_view suffix = {},
                    Number fallback = Number::integer(0));

// The w:jc value of an alignment (thesis/alignment.hpp); a value that is
// no text, or missing, gives "both".
using thesis::align;
std::string_view align(const base::Json* value) noexcept;

// The w:spacing that a requirement asks for: w:lineRule and w:line
// (twips for "exact" and "atLeast", 240ths of a line for "auto"). Both
// unset when it asks for no line spacing.
struct LineSpacing {
  std::optional<std::string_view> rule;  // "exact", "atLeast" or "auto"
  std::optional<std::int64_t> line;

  bool empty() const noexcept { return !rule; }
  bool operator==(const LineSpacing&) const = default;
};

// A whole number as the decimal text that a writer puts into an attribute
// ("-12"), made without allocating.
class NumberText {
 public:
  explicit NumberText(std::int64_t n) noexcept;
  std::string_view view() const noexcept { return {buf_, size_}; }

 private:
  char buf_[24];
  std::size_t size_ = 0;
};

// The line spacing of `spec`, from its `line_rule` (compared exactly) and
// `line_val` read with num() and truncated toward zero to t:
//   "exact" or "atLeast": t points, t * 20 twips (20.5 points give 400);
//   "auto": t 240ths of a line;
//   "single": one line, ("auto", 240), whatever the value;
//   no rule (absent or null): ("exact", t * 20) when the value is not 0.
// Nothing when `line_val` reads no number, for any other rule ("multiple",
// "atleast", a rule that is no text), and when the line would be zero or
// negative ("0", 0.5 points exact) or beyond 64 bits: Word would set the
// text in lines of no height.
LineSpacing line(const profile::LevelSpec& spec);

}  // namespace dvn::headings_fix
