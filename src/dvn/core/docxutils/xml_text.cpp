/*
 * Drops what XML cannot hold from a string, one code point at a time, and escapes the rest for
 * element content.
 */
#include "dvn/core/docxutils/xml_text.hpp"

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils {

std::string xml_chars_only(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // Moves pos past what it read, which is what ends the loop.
    const char32_t cp = base::decode_utf8(text, pos);
    // An ill-formed byte decodes as U+FFFD from fewer than its three bytes.
    if (cp == U'\uFFFD' && pos - start != 3) continue;
    if (xml_detail::is_xml_char(cp)) out.append(text.substr(start, pos - start));
  }
  return out;
}

std::string escape_element_text(std::string_view text) {
  const std::string clean = xml_chars_only(text);
  std::string out;
  out.reserve(clean.size());
  // One pass over the bytes, so the "&" of an added reference is not escaped again: "a&b" gives
  // "a&amp;b".
  for (const char c : clean) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace dvn::docxutils
