#include "dvn/core/docxutils/font_script.hpp"

#include <optional>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::docxutils {

bool is_east_asian_character(char32_t cp) noexcept {
  return (cp >= 0x1100 && cp <= 0x11FF) ||  // hangul jamo
         (cp >= 0x2E80 && cp <= 0x2FDF) ||  // CJK and Kangxi radicals
         (cp >= 0x3000 && cp <= 0x303F) ||  // CJK symbols and punctuation
         (cp >= 0x3040 && cp <= 0x31FF) ||  // kana, bopomofo, hangul compatibility
         (cp >= 0x3200 && cp <= 0x4DBF) ||  // enclosed CJK, compatibility, extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||  // unified ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

namespace {

// A mark that Chinese text shares with Western text: FontScript.
bool shared_mark(char32_t cp) noexcept {
  return cp >= 0x2000 && cp <= 0x2BFF && !base::is_letter(cp);
}

// The first character of `text` of a script of its own (neither white
// space nor a shared mark), or nullopt.
std::optional<char32_t> first_script_character(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (!base::is_space(cp) && !shared_mark(cp)) return cp;
  }
  return std::nullopt;
}

}  // namespace

bool holds_script_character(std::string_view text) noexcept {
  return first_script_character(text).has_value();
}

bool holds_shared_mark(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (shared_mark(base::decode_utf8(text, pos))) return true;
  }
  return false;
}

FontScript::FontScript(std::string_view opening) noexcept {
  if (const std::optional<char32_t> cp = first_script_character(opening)) {
    after_east_asian_ = is_east_asian_character(*cp);
  }
}

bool FontScript::shows_western_font(std::string_view text, bool east_asian_hint) noexcept {
  bool western = false;
  showed_east_asian_ = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (base::is_space(cp)) continue;
    if (is_east_asian_character(cp)) {
      after_east_asian_ = true;
      showed_east_asian_ = true;
    } else if (!shared_mark(cp)) {
      western = true;
      after_east_asian_ = false;
    } else if (!after_east_asian_ && !east_asian_hint) {
      western = true;
    } else {
      showed_east_asian_ = true;
    }
  }
  return western;
}

}  // namespace dvn::docxutils
