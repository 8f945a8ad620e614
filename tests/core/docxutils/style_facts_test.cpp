#include "dvn/core/docxutils/style_facts.hpp"

#include "dvn/core/docxutils/records.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"

namespace dvn::docxutils {
namespace {

std::string style(std::string_view type, std::string_view id, std::string_view inner) {
  return "<w:style w:type=\"" + std::string(type) + "\" w:styleId=\"" + std::string(id) + "\">" +
         std::string(inner) + "</w:style>";
}

std::string outline(int level) {
  return "<w:pPr><w:outlineLvl w:val=\"" + std::to_string(level) + "\"/></w:pPr>";
}

TEST(StyleFacts, KindsAndOutlineLevelsThroughTheBaseStyles) {
  const XmlDocument doc = parse_xml(dvn::testing::styles_xml(
      style("paragraph", "1", "<w:name w:val=\"heading 1\"/><w:link w:val=\"10\"/>" + outline(0)) +
      style("character", "10", "<w:name w:val=\"标题 1 字符\"/><w:link w:val=\"1\"/>") +
      style("paragraph", "2", "<w:basedOn w:val=\"1\"/>" + outline(1)) +
      // No level of its own: its base style's.
      style("paragraph", "2x", "<w:basedOn w:val=\"2\"/>") +
      // Body text (9) stops the chain; so does a value that is no level.
      style("paragraph", "body", "<w:basedOn w:val=\"1\"/>" + outline(9)) +
      style("paragraph", "odd",
            "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"x\"/></w:pPr>") +
      style("paragraph", "loopA", "<w:basedOn w:val=\"loopB\"/>") +
      style("paragraph", "loopB", "<w:basedOn w:val=\"loopA\"/>") +
      style("paragraph", "orphan", "<w:basedOn w:val=\"missing\"/>") +
      "<w:style w:styleId=\"untyped\"/>" +
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"/>"));
  const StyleMap styles = style_map_from(doc.root());
  struct Case {
    const char* id;
    bool paragraph;
    std::optional<int> level;
  };
  const Case cases[] = {
      {"1", true, 0},
      {"10", false, std::nullopt},
      {"2", true, 1},
      {"2x", true, 1},
      {"body", true, std::nullopt},
      {"odd", true, std::nullopt},
      {"loopA", true, std::nullopt},
      {"orphan", true, std::nullopt},
      {"untyped", true, std::nullopt},
      // Not defined: shown as a paragraph style all the same.
      {"nowhere", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(styles.is_paragraph_style(c.id), c.paragraph);
    EXPECT_EQ(style_outline_level(styles, c.id), c.level);
  }
  // A level is worked out once per style: asked in the other order, of a
  // map that has answered none yet, the answers are the same.
  const StyleMap fresh = style_map_from(doc.root());
  for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
    SCOPED_TRACE(c->id);
    EXPECT_EQ(style_outline_level(fresh, c->id), c->level);
  }
  ASSERT_NE(styles.find("10"), nullptr);
  EXPECT_EQ(styles.find("10")->link, "1");
  EXPECT_EQ(styles.default_paragraph_style(), "a");
}

TEST(StyleFacts, TheDefaultParagraphStyle) {
  struct Case {
    const char* what;
    std::string styles;
    const char* expected;
  };
  const Case cases[] = {
      {"the first marked w:default",
       style("paragraph", "x", "<w:name w:val=\"Normal\"/>") +
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"/>" +
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"b\"/>",
       "a"},
      {"a character style marked w:default is none",
       "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"c\"/>" +
           style("paragraph", "1", "<w:name w:val=\"Normal\"/>"),
       "1"},
      // As a thesis saved by WPS names it: the id says nothing.
      {"none marked: the one named Normal", style("paragraph", "1", "<w:name w:val=\"Normal\"/>"),
       "1"},
      {"none marked, none named Normal: no id taken for it",
       style("paragraph", "Normal", "<w:name w:val=\"正文\"/>"), ""},
      {"no styles", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const XmlDocument doc = parse_xml(dvn::testing::styles_xml(c.styles));
    const StyleMap styles = style_map_from(doc.root());
    EXPECT_EQ(styles.default_paragraph_style(), c.expected);
    // A paragraph in a style the document lacks is in the default one.
    EXPECT_EQ(styles.paragraph_style_of(std::string_view("missing")), c.expected);
  }
}

}  // namespace
}  // namespace dvn::docxutils
