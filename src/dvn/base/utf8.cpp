/*
 * Validates, decodes, encodes and slices UTF-8 by code point. utf8_sequence_length holds the rules
 * of well-formedness; first_invalid_utf8 and decode_other rely on it, and their shortcuts, like
 * the one in decode_utf8, must agree with it. The conversions, counts and cuts all loop on
 * decode_utf8, so an ill-formed byte counts as one code point throughout. The cp_ functions scan
 * from the start of their text, so their cost grows with the distance.
 */
#include "dvn/base/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace dvn::base {

std::size_t utf8_sequence_length(std::string_view s, std::size_t pos) noexcept {
  // Reads without a bounds check: pos must lie before the end, and the branches below check left
  // before they read further bytes.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  const std::size_t left = s.size() - pos;
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  const auto cont = [&](std::size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
  // C0 and C1 are left out because they could only start overlong forms; they reach the final
  // return 0.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3) return 0;
    const unsigned char c1 = b(1);
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
    // encode a surrogate, from U+D800 on.
    if (c == 0xE0 && (c1 < 0xA0 || c1 > 0xBF)) return 0;
    if (c == 0xED && (c1 < 0x80 || c1 > 0x9F)) return 0;
    if ((c1 & 0xC0) != 0x80) return 0;
    return cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4) return 0;
    const unsigned char c1 = b(1);
    // After F0 a second byte below 90 would be an overlong form; after F4 one above 8F would pass
    // U+10FFFF.
    if (c == 0xF0 && (c1 < 0x90 || c1 > 0xBF)) return 0;
    if (c == 0xF4 && (c1 < 0x80 || c1 > 0x8F)) return 0;
    if ((c1 & 0xC0) != 0x80) return 0;
    return cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

std::size_t first_invalid_utf8(std::string_view s) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Eight ASCII bytes at a time.
    if (pos + 8 <= n) {
      std::uint64_t word;
      // memcpy allows the read at any alignment. The mask tests the top bit of each byte, so byte
      // order does not matter.
      std::memcpy(&word, p + pos, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        pos += 8;
        continue;
      }
    }
    const unsigned char c = p[pos];
    if (c < 0x80) {
      ++pos;
      continue;
    }
    // The common three-byte form (CJK text) whose second byte has no
    // further restriction.
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      if (pos + 2 < n && (p[pos + 1] & 0xC0) == 0x80 && (p[pos + 2] & 0xC0) == 0x80) {
        pos += 3;
        continue;
      }
      // These leads allow no other form, so a failed test already means an ill-formed sequence.
      return pos;
    }
    const std::size_t len = utf8_sequence_length(s, pos);
    if (len == 0) return pos;
    pos += len;
  }
  return std::string_view::npos;
}

bool is_valid_utf8(std::string_view s) noexcept {
  return first_invalid_utf8(s) == std::string_view::npos;
}

char32_t utf8_detail::decode_other(std::string_view s, std::size_t& pos) noexcept {
  const unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  const std::size_t n = utf8_sequence_length(s, pos);
  if (n == 0) {
    // Only one byte is consumed, so a cut-off E4 B8 at the end gives two U+FFFD.
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = 0;
  // The mask drops the length bits of the lead. For C3 A9, 0x03 shifted by 6 is 0xC0, and 0x29
  // from the second byte makes U+00E9.
  if (n == 2) cp = c & 0x1F;
  if (n == 3) cp = c & 0x0F;
  if (n == 4) cp = c & 0x07;
  for (std::size_t i = 1; i < n; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  pos += n;
  return cp;
}

void append_utf8(std::string& out, char32_t cp) {
  // Surrogates and values out of range have no valid encoding, so the replacement keeps the
  // appended bytes well-formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+4E2D, for example, becomes E4 B8 AD.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string repair_utf8(std::string_view s) {
  if (is_valid_utf8(s)) return std::string(s);
  std::string out;
  // A bad byte grows from one byte to three, so the spare eight cover four of them before the
  // string has to grow.
  out.reserve(s.size() + 8);
  for (std::size_t pos = 0; pos < s.size();) append_utf8(out, decode_utf8(s, pos));
  return out;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) append_utf8(out, cp);
  return out;
}

std::u32string to_u32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) out.push_back(decode_utf8(s, pos));
  return out;
}

std::size_t cp_length(std::string_view s) noexcept {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) decode_utf8(s, pos);
  return n;
}

std::size_t cp_offset(std::string_view s, std::size_t index) noexcept {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < s.size(); ++i) decode_utf8(s, pos);
  return pos;
}

std::string_view cp_slice(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t stop) noexcept {
  const auto len = static_cast<std::ptrdiff_t>(cp_length(s));
  const auto clamp = [len](std::ptrdiff_t i) {
    // With length 5, -2 becomes 3, while -9 becomes -4 and is then clamped to 0.
    if (i < 0) i += len;
    if (i < 0) return std::ptrdiff_t{0};
    return i > len ? len : i;
  };
  const std::ptrdiff_t a = clamp(start);
  const std::ptrdiff_t b = clamp(stop);
  if (b <= a) return {};
  const std::size_t from = cp_offset(s, static_cast<std::size_t>(a));
  // Counts on from the first cut, so the text before it is not scanned again.
  const std::size_t to = from + cp_offset(s.substr(from), static_cast<std::size_t>(b - a));
  return s.substr(from, to - from);
}

std::string_view cp_prefix(std::string_view s, std::size_t n) noexcept {
  return s.substr(0, cp_offset(s, n));
}

std::string_view cp_suffix_from(std::string_view s, std::size_t n) noexcept {
  return s.substr(cp_offset(s, n));
}

}  // namespace dvn::base
