// Text rules with the meaning the program's outputs depend on: white space
// is exactly the set of characters for which Python's str.isspace() holds,
// and lower-casing is the full Unicode lower-case mapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// U+0009..U+000D, U+001C..U+001F, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_space(char32_t cp) noexcept;

// str.isalpha() of one character: its category is Lu, Ll, Lt, Lm or Lo.
bool is_letter(char32_t cp) noexcept;

// True when `s` is empty or holds white space only.
bool is_blank(std::string_view s) noexcept;

std::string_view strip(std::string_view s) noexcept;
std::string_view lstrip(std::string_view s) noexcept;
std::string_view rstrip(std::string_view s) noexcept;

// str.strip(chars), str.lstrip(chars), str.rstrip(chars): every code point
// of `chars` is removed from the ends (and nothing else).
std::string_view strip_chars(std::string_view s, std::u32string_view chars) noexcept;
std::string_view lstrip_chars(std::string_view s, std::u32string_view chars) noexcept;
std::string_view rstrip_chars(std::string_view s, std::u32string_view chars) noexcept;

// str.split() without arguments: runs of white space separate, no empty parts.
std::vector<std::string_view> split_ws(std::string_view s);

// str.split(sep) with a non-empty separator: empty parts are kept. An empty
// separator throws std::invalid_argument (Python raises ValueError).
std::vector<std::string_view> split(std::string_view s, std::string_view sep);

// str.splitlines(): breaks at \n, \r, \r\n, \v, \f, \x1c, \x1d, \x1e,
// U+0085, U+2028 and U+2029.
std::vector<std::string_view> splitlines(std::string_view s, bool keepends = false);

// str.lower(): full Unicode mapping (U+0130 becomes "i̇", a final capital
// sigma becomes ς).
std::string lower(std::string_view s);

// Python's `part in s`.
bool contains(std::string_view s, std::string_view part) noexcept;

// Joins `parts` with `sep` between them.
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string join(const std::vector<std::string_view>& parts, std::string_view sep);

// Replaces every non-overlapping occurrence of `from` (non-empty) by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

}  // namespace dvn::base
