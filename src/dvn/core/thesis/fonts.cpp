#include "dvn/core/thesis/fonts.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::thesis {

namespace {

const std::unordered_set<std::string_view>& cjk_name_set() {
  static const std::unordered_set<std::string_view> set(CJK_FONT_NAMES.begin(),
                                                        CJK_FONT_NAMES.end());
  return set;
}

// The separators between the family of a font value and its alternates.
constexpr std::array<std::string_view, 4> FAMILY_SEPARATORS = {";", ",", "；", "，"};

// The position of the first separator in `value`, or npos.
std::size_t first_separator(std::string_view value) noexcept {
  std::size_t first = std::string_view::npos;
  for (std::string_view separator : FAMILY_SEPARATORS) {
    first = std::min(first, value.find(separator));
  }
  return first;
}

}  // namespace

std::string_view first_family(std::string_view value) noexcept {
  return base::strip(value.substr(0, first_separator(value)));
}

bool has_alternates(std::string_view value) noexcept {
  return first_separator(value) != std::string_view::npos;
}

std::string_view font_family(std::string_view value) noexcept {
  return has_alternates(value) ? first_family(value) : value;
}

bool is_cjk_font(std::optional<std::string_view> name) {
  if (!name || name->empty()) return false;
  std::string_view trimmed = base::strip(*name);
  if (trimmed.empty()) return false;
  const std::string lowered = base::lower(trimmed);
  if (cjk_name_set().count(lowered) != 0) return true;
  for (std::string_view fragment : CJK_FONT_FRAGMENTS) {
    if (lowered.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::optional<std::string> normalize_en_font(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  const std::string_view family = font_family(*name);
  if (family.empty() || is_cjk_font(family)) return std::nullopt;
  return std::string(family);
}

std::optional<std::string> chinese_font(const docxutils::RunProps& props) {
  if (props.eastAsia.has_value()) {
    const std::string_view family = font_family(props.eastAsia.value());
    if (!family.empty()) return std::string(family);
  }
  if (props.ascii.has_value()) {
    const std::string_view family = font_family(props.ascii.value());
    if (!family.empty() && is_cjk_font(family)) return std::string(family);
  }
  return std::nullopt;
}

const SizeEntry* find_size(std::string_view name) noexcept {
  for (const SizeEntry& entry : SIZE_MAP) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

namespace {

// The characters that Word sets in the East Asian font of a run.
bool east_asian(char32_t cp) noexcept {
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

FontScript::FontScript(std::string_view opening) noexcept {
  if (const std::optional<char32_t> cp = first_script_character(opening)) {
    after_east_asian_ = east_asian(*cp);
  }
}

bool FontScript::shows_western_font(std::string_view text) noexcept {
  bool western = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (base::is_space(cp)) continue;
    if (east_asian(cp)) {
      after_east_asian_ = true;
    } else if (!shared_mark(cp)) {
      western = true;
      after_east_asian_ = false;
    } else if (!after_east_asian_) {
      western = true;
    }
  }
  return western;
}

}  // namespace dvn::thesis
