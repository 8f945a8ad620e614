/*
 * Classifies, trims, splits, joins, replaces and lower-cases UTF-8 text. The trimming and
 * splitting functions return views into the caller's buffer, which must outlive them, while lower,
 * join and replace_all build new strings. Scans by code point step forward with decode_utf8, which
 * moves on even over ill-formed bytes, so they end. Scans from the end step back over continuation
 * bytes to a likely start, then decode forward to confirm it.
 */
#include "dvn/base/text.hpp"

#include <utf8proc.h>

#include <stdexcept>

#include "dvn/base/utf8.hpp"

namespace dvn::base {

bool is_space(char32_t cp) noexcept {
  // Of the controls, 0x09 to 0x0D and 0x1C to 0x1F count as space, while 0x00 and 0x1B do not.
  if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
  if (cp < 0x85) return false;
  switch (cp) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

namespace {

// Byte length of the white space at the start of `s`.
std::size_t leading_space(std::string_view s) noexcept {
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    if (!is_space(decode_utf8(s, next))) break;
    pos = next;
  }
  return pos;
}

// Byte offset where the white space at the end of `s` begins.
std::size_t trailing_space_start(std::string_view s) noexcept {
  std::size_t end = s.size();
  while (end > 0) {
    std::size_t start = end - 1;
    // Goes back at most four bytes, the longest UTF-8 sequence. With U+3000 (E3 80 80) at the end,
    // start moves from end - 1 to end - 3, the lead byte.
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4)
      --start;
    std::size_t pos = start;
    const char32_t cp = decode_utf8(s, pos);
    // The decoded character must stop exactly at end. In a space followed by a stray 0x80, start
    // lands on the space but pos stops one byte short, so both bytes are kept.
    if (pos != end || !is_space(cp)) break;
    end = start;
  }
  return end;
}

// The Unicode property Cased: the letters of categories Lu, Ll and Lt, plus
// Other_Lowercase and Other_Uppercase. Those are mostly characters with a case
// mapping (Ⓐ, ⅰ); the ordinal indicators and the squared capital letters have
// none and are listed.
bool is_cased(char32_t cp) {
  const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  return cat == UTF8PROC_CATEGORY_LU || cat == UTF8PROC_CATEGORY_LL ||
         cat == UTF8PROC_CATEGORY_LT ||
         utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)) != static_cast<utf8proc_int32_t>(cp) ||
         utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)) != static_cast<utf8proc_int32_t>(cp) ||
         cp == 0xAA || cp == 0xBA || (cp >= 0x1F130 && cp <= 0x1F149) ||
         (cp >= 0x1F150 && cp <= 0x1F169) || (cp >= 0x1F170 && cp <= 0x1F189);
}

// The Unicode property Case_Ignorable: categories Mn, Me, Cf, Lm and Sk, and
// the characters whose word-break property is MidLetter, MidNumLet or
// Single_Quote (the apostrophes, points and colons below, full-width forms
// included).
bool is_case_ignorable(char32_t cp) {
  const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  if (cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME || cat == UTF8PROC_CATEGORY_CF ||
      cat == UTF8PROC_CATEGORY_LM || cat == UTF8PROC_CATEGORY_SK) {
    return true;
  }
  switch (cp) {
    case 0x27:
    case 0x2E:
    case 0x3A:
    case 0xB7:
    case 0x387:
    case 0x55F:
    case 0x5F4:
    case 0x2018:
    case 0x2019:
    case 0x2024:
    case 0x2027:
    case 0xFE13:
    case 0xFE52:
    case 0xFE55:
    case 0xFF07:
    case 0xFF0E:
    case 0xFF1A:
      return true;
    default:
      return false;
  }
}

// Final_Sigma: a cased letter comes before (skipping case-ignorables) and no
// cased letter comes after.
bool is_final_sigma(const std::u32string& s, std::size_t i) {
  std::size_t j = i;
  bool before = false;
  while (j > 0) {
    --j;
    // Only the nearest character that is not case-ignorable decides. A sigma with nothing but
    // ignorables before it is not final.
    if (is_case_ignorable(s[j])) continue;
    before = is_cased(s[j]);
    break;
  }
  if (!before) return false;
  // In "ΑΣ." the point is ignorable and the text ends, so the sigma is final; in "ΑΣ.Α" the cased
  // letter behind the point makes it not final.
  for (std::size_t k = i + 1; k < s.size(); ++k) {
    if (is_case_ignorable(s[k])) continue;
    return !is_cased(s[k]);
  }
  return true;
}

}  // namespace

bool is_letter(char32_t cp) noexcept {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

// An ill-formed byte decodes as U+FFFD, which is not space, so text holding one is not blank.
bool is_blank(std::string_view s) noexcept { return leading_space(s) == s.size(); }

std::string_view lstrip(std::string_view s) noexcept { return s.substr(leading_space(s)); }

std::string_view rstrip(std::string_view s) noexcept {
  return s.substr(0, trailing_space_start(s));
}

std::string_view strip(std::string_view s) noexcept { return rstrip(lstrip(s)); }

std::string_view lstrip_chars(std::string_view s, std::u32string_view chars) noexcept {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (chars.find(decode_utf8(s, next)) == std::u32string_view::npos) break;
    begin = next;
  }
  return s.substr(begin);
}

std::string_view rstrip_chars(std::string_view s, std::u32string_view chars) noexcept {
  std::size_t end = s.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    // The step back has no four-byte limit here: a longer run of continuation bytes cannot decode
    // up to end, so the test below stops the loop.
    std::size_t pos = start;
    const char32_t cp = decode_utf8(s, pos);
    // An ill-formed tail decodes byte by byte; it is never one of `chars`.
    if (pos != end || chars.find(cp) == std::u32string_view::npos) break;
    end = start;
  }
  return s.substr(0, end);
}

std::string_view strip_chars(std::string_view s, std::u32string_view chars) noexcept {
  return rstrip_chars(lstrip_chars(s, chars), chars);
}

std::vector<std::string_view> split_ws(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  // Holds the first byte of the current word, or npos between words.
  std::size_t start = std::string_view::npos;
  while (pos < s.size()) {
    const std::size_t here = pos;
    const bool space = is_space(decode_utf8(s, pos));
    if (space && start != std::string_view::npos) {
      parts.push_back(s.substr(start, here - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = here;
    }
  }
  // A word that runs to the end has no space after it to close it. In " a b", "a" is pushed at the
  // second space and "b" here.
  if (start != std::string_view::npos) parts.push_back(s.substr(start));
  return parts;
}

std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
  // find would match an empty separator at start itself, and start would never advance.
  if (sep.empty()) throw std::invalid_argument("split: empty separator");
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) break;
    parts.push_back(s.substr(start, at - start));
    start = at + sep.size();
  }
  // The rest is pushed even when empty: "a,,b," split at "," gives "a", "", "b" and "", and an
  // empty text gives one empty part.
  parts.push_back(s.substr(start));
  return parts;
}

std::vector<std::string_view> splitlines(std::string_view s, bool keepends) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t here = pos;
    const char32_t cp = decode_utf8(s, pos);
    const bool brk = cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x1C ||
                     cp == 0x1D || cp == 0x1E || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
    if (!brk) continue;
    // Takes \r\n as one break. here still points at the \r, so without keepends both bytes are
    // dropped.
    if (cp == '\r' && pos < s.size() && s[pos] == '\n') ++pos;
    lines.push_back(s.substr(start, (keepends ? pos : here) - start));
    start = pos;
  }
  // A break at the very end adds no empty line: "a\n" gives one line, and an empty text gives
  // none.
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

std::string lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::u32string wide;
  // The decoded copy is made at the first capital sigma and then reused, so text without one does
  // not pay for it.
  bool have_wide = false;
  std::size_t index = 0;
  // index counts code points while pos counts bytes. It must advance on every pass, the continue
  // branches included, because it is the sigma's position in wide; to_u32 decodes with the same
  // function, so the two agree.
  for (std::size_t pos = 0; pos < s.size(); ++index) {
    const char32_t cp = decode_utf8(s, pos);
    if (cp < 0x80) {
      out.push_back(cp >= 'A' && cp <= 'Z' ? static_cast<char>(cp + 32) : static_cast<char>(cp));
      continue;
    }
    if (cp == 0x130) {  // İ: the full mapping keeps the dot as a combining mark
      // utf8proc_tolower gives one code point for one, so this two-character result (i and U+0307)
      // has to be written by hand.
      out += "i\xCC\x87";
      continue;
    }
    if (cp == 0x3A3) {
      if (!have_wide) {
        wide = to_u32(s);
        have_wide = true;
      }
      out += is_final_sigma(wide, index) ? "\xCF\x82" : "\xCF\x83";
      continue;
    }
    // An ill-formed byte arrives here as U+FFFD and is written out as that character.
    append_utf8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
  }
  return out;
}

bool contains(std::string_view s, std::string_view part) noexcept {
  return s.find(part) != std::string_view::npos;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Testing i and not whether out is empty keeps the separator after an empty first part: "" and
    // "a" joined with "," give ",a".
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::string join(const std::vector<std::string_view>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  // An empty from would match at start for ever, so the text is returned unchanged.
  if (from.empty()) return std::string(s);
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(from, start);
    if (at == std::string_view::npos) break;
    out += s.substr(start, at - start);
    out += to;
    // The search goes on behind the match in s, so inserted text is not searched again: "aaa" with
    // "aa" replaced by "b" gives "ba".
    start = at + from.size();
  }
  out += s.substr(start);
  return out;
}

}  // namespace dvn::base
