#include "dvn/core/docxutils/xml_memory.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// A part of a few hundred paragraphs, each of whose runs gets new
// properties: enough new nodes for several pages.
[[maybe_unused]] void make_and_edit_tree() {
  std::string xml = "<w:document xmlns:w=\"" + std::string(W) + "\"><w:body>";
  for (int i = 0; i < 400; ++i) xml += "<w:p><w:r><w:t>text</w:t></w:r></w:p>";
  xml += "</w:body></w:document>";
  XmlDocument doc = parse_xml(xml);
  for (pugi::xml_node r : descendants(doc.root(), WR + "r")) {
    const pugi::xml_node rpr = get_or_add(r, WR + "rPr");
    set_attr(insert_ordered(rpr, WR + "sz"), WR + "val", "24");
    set_attr(insert_ordered(rpr, WR + "rFonts"), WR + "eastAsia", "宋体");
  }
  EXPECT_EQ(descendants(doc.root(), WR + "sz").size(), 400U);
}

TEST(XmlPagePool, TheNextTreeTakesThePagesOfTreesThatAreGone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "pugixml keeps the C heap under AddressSanitizer";
#else
  make_and_edit_tree();
  const std::size_t kept = xml_detail::pooled_bytes();
  EXPECT_GT(kept, 0U);
  // Trees of the same size again and again take from the pool and give
  // back what they took: it neither grows nor runs dry.
  for (int i = 0; i < 3; ++i) {
    make_and_edit_tree();
    EXPECT_EQ(xml_detail::pooled_bytes(), kept);
  }
#endif
}

}  // namespace
}  // namespace dvn::docxutils
