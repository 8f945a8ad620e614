// Text for XML that is built as strings (the small packages that the
// program writes from templates rather than from a tree).
#pragma once

#include <string>
#include <string_view>

namespace dvn::docxutils {

// `text` without the characters that XML 1.0 cannot hold (C0 controls other
// than tab, line feed and carriage return; U+FFFE, U+FFFF; surrogates) and
// without ill-formed UTF-8 bytes, so that any text gives a part that
// parses. Everything else is kept as it is.
std::string xml_chars_only(std::string_view text);

// xml_chars_only(text) escaped for element content: "&" as "&amp;", then
// "<" as "&lt;", then ">" as "&gt;". Quotation marks, apostrophes, line
// feeds and tabs pass unchanged, so the result belongs in element content,
// never in an attribute value.
std::string escape_element_text(std::string_view text);

}  // namespace dvn::docxutils
