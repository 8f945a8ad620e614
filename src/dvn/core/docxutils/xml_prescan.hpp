// A well-formedness scan of raw part text for what pugixml does not check:
// ill-formed UTF-8, characters and references that XML does not allow, undefined entities,
// DTDs, the top-level structure, and the nesting of tags (so that error
// messages can name the offending tag).
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace dvn::docxutils::xml_detail {

struct PrescanResult {
  // True when a comment, processing instruction or CDATA section stands
  // inside the document element (its text then comes in several nodes).
  bool markup_in_content = false;
  // The elements, counted in document order from 0, written with a start
  // and an end tag and nothing between them (<a></a>), as LibreOffice
  // writes an empty container: written again the same way.
  std::vector<std::size_t> open_and_close;
  // The character data spells quotation marks as references (&quot;,
  // &apos;), as LibreOffice writes them, and never as themselves: written
  // again the same way.
  bool quotes_as_references = false;
};

// Scans `text` (no byte-order mark; `base` is the
// offset of its first byte in the part, for messages). Throws XmlError,
// naming `what`, at the first fault.
PrescanResult prescan(std::string_view text, std::size_t base, std::string_view what);

}  // namespace dvn::docxutils::xml_detail
