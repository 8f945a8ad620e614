// A thesis read as the diagnosis reads it (read_thesis), from a few lines
// of body XML, for the checks that take the reading.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "support/docx_builder.hpp"

namespace dvn::format_checker::fixtures {

// The reading of a w:document whose body holds `body_xml`, with `styles`.
inline ThesisReading reading_of(std::string_view body_xml, docxutils::StyleMap styles,
                                const base::Json& profile = nullptr) {
  const docxutils::XmlDocument doc = docxutils::parse_xml(testing::document_xml(body_xml));
  return read_thesis(doc.root(), std::move(styles), profile);
}

// The same with the styles of a w:styles that holds `styles_xml` (none when
// empty).
inline ThesisReading reading_of(std::string_view body_xml, std::string_view styles_xml = "",
                                const base::Json& profile = nullptr) {
  docxutils::StyleMap styles;
  if (!styles_xml.empty()) {
    styles =
        docxutils::style_map_from(docxutils::parse_xml(testing::styles_xml(styles_xml)).root());
  }
  return reading_of(body_xml, std::move(styles), profile);
}

// Plain paragraphs of one run each (a text may be empty).
inline std::string plain_paragraphs(const std::vector<std::string>& texts) {
  std::string xml;
  for (const std::string& t : texts) {
    xml += "<w:p><w:r><w:t xml:space=\"preserve\">" + t + "</w:t></w:r></w:p>";
  }
  return xml;
}

// The reading of plain paragraphs of `texts`.
inline ThesisReading reading_of_texts(const std::vector<std::string>& texts) {
  return reading_of(plain_paragraphs(texts));
}

}  // namespace dvn::format_checker::fixtures
