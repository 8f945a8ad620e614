// JSON with the key order kept (nlohmann ordered_json) and written the way
// the program's outputs expect: indent 2, non-ASCII kept, floats as Python
// prints them (2.0 stays "2.0").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "dvn/base/errors.hpp"
#include "dvn/base/ordered_map.hpp"

namespace dvn::base {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused by parse_json.
inline constexpr int kMaxJsonDepth = 1000;

// Parses JSON text; a leading UTF-8 byte-order mark is not accepted here
// (callers that allow one strip it). Throws JsonError with a clear
// message on bad input, also when arrays and objects nest deeper than
// kMaxJsonDepth. Integers beyond 64 bits become floats, and NaN/Infinity
// (which Python reads) are refused.
Json parse_json(std::string_view text);

// Python json.dumps(value, ensure_ascii=False, indent=indent); indent < 0
// means the compact one-line form with ", " and ": " separators as Python
// writes it; indent 0 puts every item on its own line without indentation.
// Floats are written as repr() (NaN and infinities as NaN, Infinity,
// -Infinity). Works without recursion; throws std::runtime_error for text
// that is not valid UTF-8 and for binary values.
std::string dump_json(const Json& value, int indent = 2);

// Python truthiness: null, false, 0, 0.0, "", [] and {} are false.
bool truthy(const Json& value) noexcept;

// A number, or text that Python's float() / int() accepts; nullopt for
// anything else (booleans count as no number).
std::optional<double> json_number(const Json& value);
// An integer in 64 bits, a float with an integral value (12.0 gives 12,
// 12.5 gives nullopt), or text that int() reads ("12" but not "12.0").
std::optional<std::int64_t> json_int(const Json& value);

// The member `key` of an object, or nullptr when `value` is no object or
// lacks the key.
const Json* json_get(const Json& value, std::string_view key) noexcept;

// The text of a string member, or nullopt.
std::optional<std::string> json_text(const Json& value, std::string_view key);

// A profile value shown "as stored": text unchanged, integers in decimal,
// floats as Python's repr, true/false as "True"/"False", null as "None";
// arrays and objects as Python's str() of a list or dict ("['a', 1]").
std::string json_as_python_text(const Json& value);

// The counts as a JSON object of integers, keys in the counter's order.
Json to_json(const OrderedCounter<std::string>& counts);

}  // namespace dvn::base
