/*
 * Checks how numbering definitions, style chains and paragraphs become the label shown before each
 * paragraph. The shared cases go through expect_case, which parses their XML strings into trees,
 * builds a ListLabels over them and asks it by index and by node. Further tests put several cases
 * into one document, take the parts from a whole Package, resolve numbering along style chains and
 * format single numbers. Counting follows document order, so the paragraphs must be handed over in
 * that order, and the expected labels are matched to them by index.
 */
#include "dvn/core/docxutils/list_labels.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

namespace lc = dvn::testing::list_cases;
using dvn::testing::parse_fragment;

// Each string becomes the content of one paragraph's w:pPr, so an empty string gives a paragraph
// without numbering of its own. The number in the text restarts at 0 with each call and is there
// to tell paragraphs apart; the tests do not check it.
std::string paragraphs_xml(const std::vector<std::string>& pprs) {
  std::string out;
  for (std::size_t i = 0; i < pprs.size(); ++i) {
    out += "<w:p><w:pPr>" + pprs[i] + "</w:pPr><w:r><w:t>第" + std::to_string(i) +
           "段</w:t></w:r></w:p>";
  }
  return out;
}

// The search goes below nested elements in document order, so paragraphs inside a text box are
// returned right after the paragraph that holds the box.
std::vector<pugi::xml_node> all_paragraphs(pugi::xml_node root) {
  return descendants(root, WR + "p");
}

// Joins label and suffix, so that "1." followed by a tab is compared as one string. A missing
// label becomes "(none)" and thus stays distinct from a label whose text is empty.
std::string shown(const std::optional<ListLabel>& label) {
  return label ? label->text + label->suffix : "(none)";
}

void expect_case(const lc::ListCase& c) {
  SCOPED_TRACE(c.name);
  const XmlDocument numbering =
      parse_fragment("<w:numbering>" + c.abstracts + c.nums + "</w:numbering>");
  const XmlDocument styles = parse_fragment("<w:styles>" + c.styles + "</w:styles>");
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + paragraphs_xml(c.pprs) + "</w:body></w:document>");
  const std::vector<pugi::xml_node> paras = all_paragraphs(doc.root());
  const ListLabels labels(numbering.root(), styles.root(), paras);
  // The loop reads c.labels by the paragraph's index, so a case with too few labels must stop
  // here. The assertion leaves only this function, and the caller goes on with the next case.
  ASSERT_EQ(paras.size(), c.labels.size());
  for (std::size_t i = 0; i < paras.size(); ++i) {
    SCOPED_TRACE(i);
    // NONE is a null pointer, so it is compared as a pointer and replaced first; building a
    // std::string from it would be undefined behaviour.
    const std::string expected = c.labels[i] == lc::NONE ? "(none)" : c.labels[i];
    EXPECT_EQ(shown(labels.label(i)), expected);
    EXPECT_EQ(labels.label(paras[i]), labels.label(i));
    // A case has one from_style value for all its paragraphs, so a paragraph without a label is
    // held to it as well.
    EXPECT_EQ(labels.numbering_from_style(i), c.from_style);
    EXPECT_EQ(labels.numbering_from_style(paras[i]), c.from_style);
  }
}

TEST(ListLabels, LabelsOfNumberingDefinitions) {
  for (const lc::ListCase& c : lc::cases()) expect_case(c);
  for (const lc::ListCase& c : lc::reader_cases()) expect_case(c);
}

// Side by side in one document the cases count as they do alone: the
// counters belong to each definition.
TEST(ListLabels, DefinitionsCountApart) {
  std::string abstracts;
  std::string nums;
  std::string styles;
  std::string body;
  std::vector<const char*> expected;
  for (const lc::ListCase& c : lc::cases()) {
    abstracts += c.abstracts;
    nums += c.nums;
    styles += c.styles;
    // An unnumbered paragraph closes each case. It needs the NONE pushed below, or the expected
    // labels of the following cases would be off by one.
    body += paragraphs_xml(c.pprs) + "<w:p><w:r><w:t>间隔</w:t></w:r></w:p>";
    expected.insert(expected.end(), c.labels.begin(), c.labels.end());
    expected.push_back(lc::NONE);
  }
  // All definitions are placed before all instances, the order the numbering part's schema
  // requires, instead of case after case.
  const XmlDocument numbering =
      parse_fragment("<w:numbering>" + abstracts + nums + "</w:numbering>");
  const XmlDocument style_part = parse_fragment("<w:styles>" + styles + "</w:styles>");
  const XmlDocument doc = parse_fragment("<w:document><w:body>" + body + "</w:body></w:document>");
  const ListLabels labels(numbering.root(), style_part.root(), all_paragraphs(doc.root()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown(labels.label(i)), expected[i] == lc::NONE ? "(none)" : expected[i]);
  }
}

TEST(ListLabels, TheStandInBelowMcFallbackDoesNotCount) {
  const XmlDocument numbering =
      parse_fragment("<w:numbering>" + lc::abstract_num(1, lc::lvl(0, "decimal", "%1.")) +
                     lc::num(1, 1) + "</w:numbering>");
  const std::string item = "<w:p><w:pPr>" + lc::num_pr(1) + "</w:pPr></w:p>";
  // A text box is written twice, once for clients that know the drawing and once as a fallback,
  // and both copies hold the same numbered item. In document order the paragraphs are the first
  // item, the one around the box, the Choice copy, the Fallback copy and the last item. If the
  // Fallback copy counted, the last label would be 4 and not 3.
  const XmlDocument doc = parse_fragment(
      "<w:document><w:body>" + item +
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><w:txbxContent>" +
      item + "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent>" + item +
      "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>" + item +
      "</w:body></w:document>");
  const ListLabels labels(numbering.root(), {}, all_paragraphs(doc.root()));
  const std::vector<std::string> expected = {"1.\t", "(none)", "2.\t", "(none)", "3.\t"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown(labels.label(i)), expected[i]);
  }
}

TEST(ListLabels, FromThePackage) {
  dvn::testing::TempDir dir;
  // The first paragraph names list 1 itself and the second reaches it through style L. They share
  // one counter, so the second shows (2).
  const std::string body = "<w:p><w:pPr>" + lc::num_pr(1) + "</w:pPr></w:p>" +
                           "<w:p><w:pPr><w:pStyle w:val=\"L\"/></w:pPr></w:p>";
  const std::string numbering = dvn::testing::numbering_xml(
      lc::abstract_num(1, lc::lvl(0, "decimal", "(%1)")) + lc::num(1, 1));
  const std::string styles = lc::para_style("L", "<w:pPr>" + lc::num_pr(1) + "</w:pPr>");
  const Package with(dvn::testing::DocxBuilder()
                         .body(body)
                         .styles(styles)
                         .entry("word/numbering.xml", numbering)
                         .write(dir / "with.docx"));
  const ListLabels labels(with, all_paragraphs(with.document().root()));
  EXPECT_EQ(shown(labels.label(0)), "(1)\t");
  EXPECT_EQ(shown(labels.label(1)), "(2)\t");
  EXPECT_TRUE(labels.numbering_from_style(1));
  // Not among the paragraphs it was given.
  EXPECT_EQ(labels.label(2), std::nullopt);
  EXPECT_EQ(labels.label(with.document().root()), std::nullopt);
  EXPECT_FALSE(labels.numbering_from_style(2));

  // Without a numbering part, or with one that does not parse, no label is
  // certain; the style chain still tells where numbering would come from.
  for (const char* part : {"", "<w:numbering"}) {
    SCOPED_TRACE(part);
    dvn::testing::DocxBuilder b;
    b.body(body).styles(styles);
    // An empty text adds no entry, so the loop covers both a package without this part and one
    // whose part breaks off inside its first tag.
    if (*part != '\0') b.entry("word/numbering.xml", part);
    const Package without(b.write(dir / "without.docx"));
    const ListLabels none(without, all_paragraphs(without.document().root()));
    EXPECT_EQ(none.label(0), std::nullopt);
    EXPECT_EQ(none.label(1), std::nullopt);
    EXPECT_TRUE(none.numbering_from_style(1));
  }
}

TEST(ListLabels, StyleNumberingOwnValuesFirst) {
  const XmlDocument styles =
      parse_fragment("<w:styles>" + lc::para_style("A", "<w:pPr>" + lc::num_pr(5, 0) + "</w:pPr>") +
                     lc::para_style("B", "<w:basedOn w:val=\"A\"/><w:pPr>" +
                                             lc::num_pr(std::nullopt, 1) + "</w:pPr>") +
                     lc::para_style("C", "<w:basedOn w:val=\"B\"/><w:pPr>" +
                                             lc::num_pr(7, std::nullopt) + "</w:pPr>") +
                     lc::para_style("Off", "<w:basedOn w:val=\"A\"/><w:pPr>" +
                                               lc::num_pr(0, std::nullopt) + "</w:pPr>") +
                     lc::para_style("Loop1", "<w:basedOn w:val=\"Loop2\"/>") +
                     lc::para_style("Loop2", "<w:basedOn w:val=\"Loop1\"/>") + "</w:styles>");
  struct Case {
    const char* style;
    std::optional<std::string> num_id;
    std::optional<std::int64_t> ilvl;
    bool numbered;
  };
  // List and level are looked up separately, the nearest style winning. B has its own level 1 and
  // takes list 5 from A; C has its own list 7 and takes level 1 from B. In Off the list id 0 hides
  // A's list 5, so the style is not numbered although level 0 is still inherited. The two Loop
  // styles are based on each other, and the lookup must end without a value.
  const Case cases[] = {
      {"A", "5", 0, true},
      {"B", "5", 1, true},
      {"C", "7", 1, true},
      {"Off", "0", 0, false},
      {"Loop1", std::nullopt, std::nullopt, false},
      {"missing", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const StyleNumbering n = style_numbering(styles.root(), c.style);
    EXPECT_EQ(n.num_id, c.num_id);
    EXPECT_EQ(n.ilvl, c.ilvl);
    EXPECT_EQ(n.numbered(), c.numbered);
  }
}

TEST(FormatListNumber, EachFormatAndItsRange) {
  struct Case {
    std::int64_t n;
    const char* format;
    std::optional<std::string> text;
  };
  // No value means that the number has no certain text in that format, which differs from the
  // empty text of "none". Letters repeat after 26: 28 is 26 + 2 and gives the second letter twice,
  // and 53 is 2 * 26 + 1 and gives the first letter three times. The other rows stand at the ends
  // of the ranges, such as 20 and 21 for circled numbers, 99 and 100 for Chinese counting, and
  // 4000 for Roman numerals. Format names are matched with their case, so "Decimal" is unknown.
  const Case cases[] = {
      {7, "decimal", "7"},
      {0, "decimal", "0"},
      {7, "decimalZero", "07"},
      {12, "decimalZero", "12"},
      {10, "decimalFullWidth", "１０"},
      {1, "decimalEnclosedCircle", "①"},
      {20, "decimalEnclosedCircle", "⑳"},
      {21, "decimalEnclosedCircle", std::nullopt},
      {3, "decimalEnclosedParen", "⑶"},
      {0, "decimalEnclosedParen", std::nullopt},
      {1, "lowerLetter", "a"},
      {26, "lowerLetter", "z"},
      {28, "lowerLetter", "bb"},
      {53, "upperLetter", "AAA"},
      {0, "upperLetter", std::nullopt},
      {4, "lowerRoman", "iv"},
      {1994, "upperRoman", "MCMXCIV"},
      {0, "upperRoman", std::nullopt},
      {4000, "lowerRoman", std::nullopt},
      {1, "chineseCounting", "一"},
      {10, "chineseCounting", "十"},
      {15, "chineseCountingThousand", "十五"},
      {20, "chineseCounting", "二十"},
      {99, "japaneseCounting", "九十九"},
      {100, "chineseCounting", std::nullopt},
      {0, "chineseCounting", std::nullopt},
      {1, "ideographTraditional", "甲"},
      {10, "ideographTraditional", "癸"},
      {11, "ideographTraditional", std::nullopt},
      {5, "none", ""},
      {1, "bullet", std::nullopt},
      {1, "ordinal", std::nullopt},
      {1, "Decimal", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.n));
    EXPECT_EQ(format_list_number(c.n, c.format), c.text);
  }
}

}  // namespace
}  // namespace dvn::docxutils
