// A thesis read as the diagnosis reads it (read_thesis), from a few lines
// of body XML written as a small package, for the checks that take the
// reading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker::fixtures {

// The reading of a thesis whose body holds `body_xml`, with the styles of
// a w:styles that holds `styles_xml` and the lists of a w:numbering that
// holds `numbering_inner` (either part none when empty), for `profile`.
inline ThesisReading reading_of(std::string_view body_xml, std::string_view styles_xml = "",
                                const base::Json& profile = nullptr,
                                std::string_view numbering_inner = "") {
  static const testing::TempDir dir;
  static int count = 0;
  testing::DocxBuilder builder;
  builder.body(body_xml);
  if (!styles_xml.empty()) builder.styles(styles_xml);
  if (!numbering_inner.empty()) {
    builder.entry("word/numbering.xml", testing::numbering_xml(numbering_inner));
  }
  const std::filesystem::path path =
      builder.write(dir / ("thesis-" + std::to_string(++count) + ".docx"));
  return read_thesis(path, profile);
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
