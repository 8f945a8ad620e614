/*
 * Tells from a paragraph's text and style whether it is a table-of-contents line, and finds the
 * reference heading while passing such lines over. The text tests strip white space, then walk
 * `end` leftward from the end of the text, first over a page number and then over leaders, so that
 * what lies before `end` is the title. Steps go by whole code points wherever a character may take
 * several bytes. is_contents_line combines these tests with the style test, and find_ref_start
 * applies it to each paragraph that reads as a reference heading.
 */
#include "dvn/core/thesis/contents_line.hpp"

#include <cstddef>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::thesis {
namespace {

// The code point that ends at byte `end` of `s` (end > 0), and its start.
char32_t cp_before(std::string_view s, std::size_t end, std::size_t& start) noexcept {
  // UTF-8 continuation bytes have the form 10xxxxxx, so the walk stops at the first byte of the
  // character. For "…" (three bytes) `start` moves from end - 1 to end - 3.
  start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  std::size_t pos = start;
  return base::decode_utf8(s, pos);
}

bool is_leader(char32_t cp) noexcept {
  return cp == U'…' || cp == U'.' || cp == U'·' || cp == U'．' || base::is_space(cp);
}

bool starts_with(std::string_view s, std::string_view prefix) noexcept {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::string_view> contents_entry_title(std::string_view text) {
  const std::string_view t = base::strip(text);
  // The page number: one to three digits at the very end, not preceded by
  // a fourth digit.
  std::size_t end = t.size();
  int digits = 0;
  while (end > 0) {
    std::size_t start = 0;
    if (base::digit_value(cp_before(t, end, start)) < 0) break;
    // A fourth digit rejects the whole text instead of ending the number, so a year is not cut
    // into a page number and a rest.
    if (++digits > 3) return std::nullopt;
    end = start;
  }
  if (digits == 0) return std::nullopt;
  // The leaders before it.
  while (end > 0) {
    std::size_t start = 0;
    if (!is_leader(cp_before(t, end, start))) break;
    end = start;
  }
  // Text that is a number alone, such as "12", gives an empty title here, not nullopt.
  return t.substr(0, end);
}

bool is_page_number(std::string_view text) {
  const std::string_view t = base::strip(text);
  // Both flags start as true, so without this test empty text would pass as a number.
  if (t.empty()) return false;
  bool digits = true;
  bool roman = true;
  for (const char c : t) {
    digits = digits && c >= '0' && c <= '9';
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    roman = roman && (lower == 'i' || lower == 'v' || lower == 'x' || lower == 'l' || lower == 'c');
  }
  return (digits && t.size() <= 3) || (roman && t.size() <= 8);
}

bool ends_in_leader_page_number(std::string_view text) {
  const std::string_view t = base::strip(text);
  // The page number: the letters and digits at the end.
  std::size_t end = t.size();
  while (end > 0) {
    const char c = t[end - 1];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
    --end;
  }
  // The tail is taken whole before it is tested: "……A1" has the tail "A1", which is no page
  // number, although "1" would be.
  if (end == t.size() || !is_page_number(t.substr(end))) return false;
  // The leaders before it, white space between them allowed.
  std::size_t dots = 0;
  bool ellipsis = false;
  while (end > 0) {
    std::size_t start = 0;
    const char32_t cp = cp_before(t, end, start);
    if (cp == U'…') {
      ellipsis = true;
    } else if (cp == U'.' || cp == U'·' || cp == U'．') {
      ++dots;
    } else if (!base::is_space(cp)) {
      break;
    }
    end = start;
  }
  // A title must remain, so "……12" is refused. "1.2" is refused too: one dot is counted before the
  // walk stops at "1".
  return end > 0 && (ellipsis || dots >= 3);
}

bool is_contents_style(std::string_view style_id, const docxutils::StyleMap& styles) {
  if (style_id.empty()) return false;
  const std::string id = base::lower(style_id);
  if (starts_with(id, "toc") || starts_with(id, "contents")) return true;
  const docxutils::StyleEntry* entry = styles.find(style_id);
  if (!entry || !entry->name) return false;
  const std::string& name = *entry->name;
  return base::lower(name).find("toc") != std::string::npos ||
         name.find("目录") != std::string::npos;
}

bool is_contents_line(std::string_view text, std::optional<std::string_view> style_id,
                      const docxutils::StyleMap& styles) {
  if (is_toc_residue(text) || ends_in_leader_page_number(text)) return true;
  if (const std::optional<std::string_view> title = contents_entry_title(text)) {
    if (is_reference_heading(*title) || is_structural_title(*title)) return true;
  }
  return style_id && is_contents_style(*style_id, styles);
}

bool is_contents_line(const docxutils::ParagraphRecord& paragraph,
                      const docxutils::StyleMap& styles) {
  std::optional<std::string_view> style;
  if (paragraph.style) style = *paragraph.style;
  return is_contents_line(paragraph.text, style, styles);
}

std::optional<std::size_t> find_ref_start(const std::vector<docxutils::ParagraphRecord>& paras,
                                          const docxutils::StyleMap& styles) {
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // Passing the heading test is not enough: a bare "参考文献" in a contents style passes it and is
    // skipped by the next test.
    if (!is_reference_heading(base::strip(paras[i].text))) continue;
    if (is_contents_line(paras[i], styles)) continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace dvn::thesis
