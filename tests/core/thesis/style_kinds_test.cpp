#include "dvn/core/thesis/style_kinds.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::StyleMap;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;

// The styles of the cases: an id and its name (the id stands as the name of
// a style without w:name).
constexpr const char* kStyles =
    "<w:styles>"
    "<w:style w:styleId=\"TOC2\"><w:name w:val=\"toc 2\"/></w:style>"
    "<w:style w:styleId=\"TOCHeading\"><w:name w:val=\"TOC Heading\"/></w:style>"
    "<w:style w:styleId=\"TOC1\"/>"
    "<w:style w:styleId=\"mulu\"><w:name w:val=\"目录 1\"/></w:style>"
    "<w:style w:styleId=\"toc-en\"><w:name w:val=\"My Table of Contents\"/></w:style>"
    "<w:style w:styleId=\"toc1x\"><w:name w:val=\"toc1\"/></w:style>"
    "<w:style w:styleId=\"h2\"><w:name w:val=\"Heading 2\"/></w:style>"
    "<w:style w:styleId=\"biaoti\"><w:name w:val=\"论文标题三\"/></w:style>"
    "<w:style w:styleId=\"Heading9\"/>"
    "<w:style w:styleId=\"2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:styleId=\"Heading3\"><w:name w:val=\"正文三\"/></w:style>"
    "<w:style w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:styleId=\"noname\"><w:name/></w:style>"
    "</w:styles>";

// The styles part of the cases, written with `prefix`, and its map.
struct Styles {
  docxutils::XmlDocument doc;
  StyleMap map;
  explicit Styles(const char* prefix)
      : doc(parse_fragment(kStyles, prefix)), map(docxutils::style_map_from(doc.root())) {}
};

TEST(IsTocStyle, TheNamesOfContentsStyles) {
  struct Case {
    const char* sid;
    StyleIds heading_sids;
    bool expected;
  };
  const Case cases[] = {
      {"TOC2", {}, true},
      // The school's heading style, named like a contents style.
      {"TOC2", {"TOC2"}, false},
      {"TOC2", {"h2"}, true},
      {"TOCHeading", {}, true},
      // Named by its id: no word boundary after "toc".
      {"TOC1", {}, false},
      {"toc1x", {}, false},
      {"mulu", {}, true},
      {"toc-en", {}, true},
      {"h2", {}, false},
      {"noname", {}, false},
      {"Missing", {}, false},
      {"", {}, false},
  };
  for (const char* prefix : W_PREFIXES) {
    const Styles s(prefix);
    const StyleMap& map = s.map;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.sid) + " / " + prefix);
      EXPECT_EQ(is_toc_style(c.sid, map, c.heading_sids), c.expected);
    }
  }
}

// The contents test of the fix: a contents field, contents residue in the
// text, or a contents style; the school's heading styles stay headings.
TEST(IsTocParagraph, AFieldResidueOrAContentsStyle) {
  struct Case {
    const char* what;
    const char* text;
    const char* style;
    bool toc_field;
    StyleIds heading_sids;
    bool expected;
  };
  const Case cases[] = {
      {"a contents style", "绪论", "TOC2", false, {}, true},
      {"a contents style named 目录", "绪论", "mulu", false, {}, true},
      {"the school's heading style named like one", "1.1 研究背景", "TOC2", false, {"TOC2"}, false},
      {"a contents field", "第一章 绪论", "", true, {}, true},
      // Whatever the style: the field decides.
      {"a contents field in the school's heading style",
       "第一章 绪论",
       "TOC2",
       true,
       {"TOC2"},
       true},
      {"residue of a converted contents line", "1.1 研究背景 3", "", false, {}, true},
      {"a typed contents line", "第二章 方法……12", "", false, {}, true},
      {"a heading", "1.1 研究背景", "", false, {}, false},
      {"a heading in a heading style", "1.1 研究背景", "h2", false, {}, false},
      {"prose", "本文研究茶叶病害的识别方法。", "", false, {}, false},
  };
  for (const char* prefix : W_PREFIXES) {
    const Styles s(prefix);
    const StyleMap& map = s.map;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " / " + prefix);
      EXPECT_EQ(is_toc_paragraph(c.text, c.style, c.toc_field, map, c.heading_sids), c.expected);
    }
  }
}

TEST(IsHeadingStyle, ByTheStylesNameAlone) {
  struct Case {
    const char* style;
    bool expected;
  };
  const Case cases[] = {
      {"h2", true},
      {"biaoti", true},
      {"TOCHeading", true},
      // Named by its id.
      {"Heading9", true},
      // Chinese Word's id of heading 2.
      {"2", true},
      // Word's id says nothing: 「Heading3」 named 正文三 is none, and an id
      // the thesis does not define is none.
      {"Heading3", false},
      {"Heading1", false},
      {"Heading4", false},
      {"Normal", false},
      {"TOC2", false},
      // In heading_sids.
      {"school", true},
      {"", false},
  };
  for (const char* prefix : W_PREFIXES) {
    const Styles s(prefix);
    const StyleMap& map = s.map;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.style) + " / " + prefix);
      EXPECT_EQ(is_heading_style(c.style, map, {"school"}), c.expected);
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
