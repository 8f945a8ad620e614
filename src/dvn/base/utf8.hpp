// UTF-8 text by code point: validation, decoding, length and cuts.
// Every "character" count in the program is a count of code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dvn::base {

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view s) noexcept;

// Byte offset of the first ill-formed sequence, or npos when `s` is valid.
std::size_t first_invalid_utf8(std::string_view s) noexcept;

// Decodes the code point that starts at byte `pos` and advances `pos` past
// it. An ill-formed byte decodes as U+FFFD and advances by one byte, so a
// loop over any input ends.
char32_t decode_utf8(std::string_view s, std::size_t& pos) noexcept;

void append_utf8(std::string& out, char32_t cp);

// `s` with every ill-formed sequence replaced by U+FFFD (one per bad byte),
// so that text from a damaged file can still be searched.
std::string repair_utf8(std::string_view s);
std::string to_utf8(std::u32string_view s);
std::u32string to_u32(std::string_view s);

// Number of code points.
std::size_t cp_length(std::string_view s) noexcept;

// Byte offset of code point number `index` (clamped to the end).
std::size_t cp_offset(std::string_view s, std::size_t index) noexcept;

// Slice by code points with the meaning of Python's s[start:stop]
// (negative positions count from the end; out-of-range positions clamp).
std::string_view cp_slice(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t stop) noexcept;

// The first `n` code points (s[:n]) and everything after them (s[n:]).
std::string_view cp_prefix(std::string_view s, std::size_t n) noexcept;
std::string_view cp_suffix_from(std::string_view s, std::size_t n) noexcept;

}  // namespace dvn::base
