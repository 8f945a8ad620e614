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

// Length of the well-formed sequence at byte `pos` (before the end of `s`),
// or 0 when it is ill-formed. Follows the table of well-formed byte
// sequences of the Unicode standard.
std::size_t utf8_sequence_length(std::string_view s, std::size_t pos) noexcept;

// Decodes the code point that starts at byte `pos` and advances `pos` past
// it. An ill-formed byte decodes as U+FFFD and advances by one byte, so a
// loop over any input ends. ASCII and the common three-byte form of CJK
// text (leads E1..EC, EE, EF, whose second byte has no further
// restriction) decode in line.
namespace utf8_detail {
char32_t decode_other(std::string_view s, std::size_t& pos) noexcept;
}  // namespace utf8_detail

inline char32_t decode_utf8(std::string_view s, std::size_t& pos) noexcept {
  const auto c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && pos + 2 < s.size()) {
    const auto c1 = static_cast<unsigned char>(s[pos + 1]);
    const auto c2 = static_cast<unsigned char>(s[pos + 2]);
    if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
      pos += 3;
      return (static_cast<char32_t>(c & 0x0F) << 12) | (static_cast<char32_t>(c1 & 0x3F) << 6) |
             (c2 & 0x3F);
    }
  }
  return utf8_detail::decode_other(s, pos);
}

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
