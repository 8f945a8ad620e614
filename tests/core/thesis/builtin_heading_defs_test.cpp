/*
 * Tests the making of w:style definitions for built-in headings that a thesis applies but does not
 * define. The table test turns each case's styles and JSON profile into the inputs of
 * builtin_heading_defs, compares the resulting ids in order, then parses the first definition and
 * compares it as XML. The second test calls builtin_heading_def directly, for one valid level and
 * for the levels just outside the range.
 */
#include "dvn/core/thesis/builtin_heading_defs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/look_doc.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

namespace dx = docxutils;

std::string heading1(const std::string& inner) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>" +
         inner + "</w:style>";
}

TEST(BuiltinHeadingDefs, DefineTheAppliedBuiltInStylesTheThesisLacks) {
  // An empty `ids` means that nothing has to be defined; `first` is then not read.
  struct Case {
    const char* name;
    std::string styles;
    StyleIds applied;
    const char* profile;
    std::vector<std::string> ids;  // the definitions' ids, in order
    std::string first;             // the first definition, when there is one
  };
  // A definition states an indent of none, so that the thesis's Normal,
  // which it is based on, indents no heading.
  const std::string no_indent = "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>";
  // The outline level counts from 0, one less than the heading's number: Heading1 has 0 here, and
  // the Heading3 case below expects 2.
  const std::string outline = "<w:pPr>" + no_indent + "<w:outlineLvl w:val=\"0\"/></w:pPr>";
  // In the first case the base is "a", marked w:default, although another style bears the name
  // Normal. Its applied ids list Heading2 first, yet the definitions come out by level, and
  // School, no built-in heading, gets none.
  const std::vector<Case> cases = {
      {"based on the default paragraph style",
       "<w:style w:type=\"paragraph\" w:styleId=\"X\"><w:name w:val=\"Normal\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"正文\"/>"
       "</w:style>",
       {"Heading2", "Heading1", "School"},
       "{}",
       {"Heading1", "Heading2"},
       heading1("<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/>" + outline)},
      {"no w:default: the style named Normal",
       "<w:style w:type=\"paragraph\" w:styleId=\"X\"><w:name w:val=\"x\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"M\"><w:name w:val=\"Normal\"/></w:style>",
       {"Heading1"},
       "{}",
       {"Heading1"},
       heading1("<w:basedOn w:val=\"M\"/><w:next w:val=\"M\"/>" + outline)},
      {"no default paragraph style: no base",
       "<w:style w:type=\"paragraph\" w:styleId=\"X\"><w:name w:val=\"x\"/></w:style>",
       {"Heading3"},
       "{}",
       {"Heading3"},
       "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>"
       "<w:pPr>" +
           no_indent + "<w:outlineLvl w:val=\"2\"/></w:pPr></w:style>"},
      {"a level that asks for no indent gets an explicit zero",
       "",
       {"Heading1"},
       R"({"levels": {"1": {"indent_type": "none"}}})",
       {"Heading1"},
       heading1("<w:pPr><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"
                "<w:outlineLvl w:val=\"0\"/></w:pPr>")},
      {"defined by id and by name",
       "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
       "</w:style><w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"标题 2\"/>"
       "</w:style>",
       {"Heading1", "Heading2"},
       "{}",
       {},
       ""},
      {"no built-in style applied", "", {"Heading4", "1", ""}, "{}", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StyleDefs defs =
        builtin_heading_defs(c.applied, dvn::testing::style_map(c.styles),
                             profile::FormatProfile(base::parse_json(c.profile)));
    std::vector<std::string> ids;
    for (const StyleDef& d : defs) ids.push_back(d.style_id);
    EXPECT_EQ(ids, c.ids);
    // The id check above does not stop the test when it fails, so this also keeps defs[0] from
    // being read when the list is unexpectedly empty.
    if (defs.empty()) continue;
    const dx::XmlDocument first = dx::parse_xml(defs[0].xml);
    EXPECT_XML_EQ(c.first, first.root());
  }
}

TEST(BuiltinHeadingDef, OnlyForTheBuiltInLevels) {
  // Without a base style the definition has neither w:basedOn nor w:next. It has no w:ind either,
  // unlike the definitions expected from builtin_heading_defs above.
  const dx::XmlDocument h2 = dx::parse_xml(builtin_heading_def(2, std::nullopt));
  EXPECT_XML_EQ(
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
      "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>",
      h2.root());
  // The base "a" is given so that only the level can be the reason for the throw.
  EXPECT_THROW(builtin_heading_def(0, "a"), std::invalid_argument);
  EXPECT_THROW(builtin_heading_def(4, "a"), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::thesis
