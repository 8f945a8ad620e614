#include "dvn/core/format_checker/reading.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

// `depth` paragraphs, each holding the next in a text box, with a list
// paragraph at every level.
std::string nested_boxes(int depth) {
  std::string open;
  std::string close;
  for (int i = 0; i < depth; ++i) {
    open +=
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
        "<w:r><w:t>层</w:t></w:r><w:r><w:pict><v:shape><v:textbox><w:txbxContent>";
    close += "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
  }
  return open + "<w:p/>" + close;
}

// The check reads a thesis (its records, its scan and their list labels,
// and the plan of the fix) in one walk of the main part, however deeply
// its text boxes nest: each element is visited once.
TEST(ReadThesis, OneWalkOfTheMainPart) {
  testing::TempDir dir;
  std::vector<std::uint64_t> visits;
  for (const int depth : {200, 400}) {
    SCOPED_TRACE(depth);
    const auto path = testing::DocxBuilder()
                          .body(nested_boxes(depth) + "<w:sectPr/>")
                          .entry("word/numbering.xml",
                                 testing::numbering_xml(
                                     "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                                     "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                                     "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                                     "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"))
                          .write(dir / ("nested" + std::to_string(depth) + ".docx"));
    const docxutils::Package package(path);
    std::uint64_t elements = 0;
    docxutils::walk_elements(package.document().root(), [&](pugi::xml_node) {
      ++elements;
      return true;
    });
    const std::uint64_t before = docxutils::reading_visits();
    const ThesisReading reading = read_thesis(package, nullptr);
    const std::uint64_t visited = docxutils::reading_visits() - before;
    EXPECT_EQ(visited, elements);
    visits.push_back(visited);
    ASSERT_EQ(reading.paras.size(), static_cast<std::size_t>(depth + 1));
    ASSERT_EQ(reading.facts().size(), reading.paras.size());
    EXPECT_EQ(reading.paras.front().list_label, "1.");
    EXPECT_EQ(reading.paras[static_cast<std::size_t>(depth) - 1].list_label,
              std::to_string(depth) + ".");
    EXPECT_EQ(reading.facts()[1].list_label, "2.");
  }
  EXPECT_LE(visits[1], 2 * visits[0] + 64);
}

}  // namespace
}  // namespace dvn::format_checker
