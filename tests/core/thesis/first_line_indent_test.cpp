/*
 * Runs a table of w:ind elements through ind_indents and compares an optional bool: true for a
 * non-zero indent, false for a stated zero, nullopt where neither a first-line nor a hanging
 * indent is stated.
 */
#include "dvn/core/thesis/first_line_indent.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

TEST(IndIndents, CharactersBeforeTwipsHangingOrFirstLine) {
  const struct {
    // Within a kind the characters hide the twips, so firstLineChars 0 with firstLine 420 is
    // false.
    const char* ind;
    std::optional<bool> indents;
  } cases[] = {
      {"<w:ind w:firstLineChars=\"200\"/>", true},
      {"<w:ind w:firstLine=\"420\"/>", true},
      {"<w:ind w:hanging=\"420\" w:left=\"420\"/>", true},
      {"<w:ind w:hangingChars=\"100\"/>", true},
      // The characters decide before the twips.
      {"<w:ind w:firstLineChars=\"0\" w:firstLine=\"420\"/>", false},
      {"<w:ind w:firstLineChars=\"200\" w:firstLine=\"0\"/>", true},
      {"<w:ind w:hangingChars=\"0\" w:hanging=\"420\"/>", false},
      // Either indents.
      {"<w:ind w:firstLine=\"0\" w:hanging=\"420\"/>", true},
      {"<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\" w:left=\"0\"/>", false},
      // A value that reads no number counts as 0.
      {"<w:ind w:firstLine=\"abc\"/>", false},
      // Neither is stated.
      {"<w:ind w:left=\"420\"/>", std::nullopt},
      {"<w:ind/>", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ind);
    // Keep the document in a local: pugixml nodes are handles into it and own nothing.
    const docxutils::XmlDocument doc = dvn::testing::parse_fragment(c.ind);
    EXPECT_EQ(ind_indents(doc.root()), c.indents);
  }
  // A null node reads as an element that states no indent.
  EXPECT_EQ(ind_indents(pugi::xml_node()), std::nullopt);
}

}  // namespace
}  // namespace dvn::thesis
