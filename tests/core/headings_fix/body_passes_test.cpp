/*
 * Tests two passes over a Word document body, one turning half-width commas and colons of prose
 * into full-width ones, the other turning automatic numbering into plain text, along with the
 * style check for headings. One sample thesis is built as an XML string in four states, with each
 * change switched on or off, so the expected result comes from the same builder as the input. A
 * test parses the untouched state, derives the regions and list labels from it before any pass
 * edits the tree, runs a pass, then compares the whole document and the paragraph indexes of the
 * returned change records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/captions.hpp"
#include "dvn/core/headings_fix/heading_para.hpp"
#include "dvn/core/headings_fix/numbering_pass.hpp"
#include "dvn/core/headings_fix/punctuation_pass.hpp"
#include "dvn/core/headings_fix/regions.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using docxutils::WR;
using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// The styles the sample paragraphs refer to. MyTitle carries 标题 in its name, while 00001d does not
// and is listed as a heading by regions_of through heading_sids.
const char* kStyles =
    "<w:styles>"
    "<w:style w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "<w:style w:styleId=\"MyTitle\"><w:name w:val=\"我的标题\"/></w:style>"
    "<w:style w:styleId=\"00001d\"><w:name w:val=\"论文二级\"/></w:style>"
    "<w:style w:styleId=\"BodyList\"><w:name w:val=\"列表正文\"/></w:style>"
    "</w:styles>";

// Always level 0, the only level that numbering_part defines.
std::string num(const char* id) {
  return std::string("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"") + id + "\"/></w:numPr>";
}

// A paragraph with its style (or none), its paragraph properties after the
// style (a w:pPr, possibly empty, whenever they are given), and one run per
// text.
std::string para(const std::vector<std::string>& runs, const std::string& style = "",
                 const std::optional<std::string>& ppr = std::nullopt,
                 const std::string& lead = "") {
  std::string out = "<w:p>";
  // An empty string passed as ppr still writes an empty w:pPr, unlike nullopt. The expected thesis
  // needs this, since removing w:numPr leaves its parent behind: paragraph 2 ends up with an empty
  // w:pPr, not without one.
  if (!style.empty() || ppr) {
    out += "<w:pPr>";
    if (!style.empty()) out += "<w:pStyle w:val=\"" + style + "\"/>";
    out += ppr.value_or("") + "</w:pPr>";
  }
  // The lead goes after the properties and before the first run, which is where the numbering pass
  // puts the label it writes out.
  out += lead;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    out += "<w:r>";
    // Every second run is bold, so neighbouring texts differ in format. Paragraph 13 of the thesis
    // has two runs, and a pass that merged them would fail the comparison.
    if (i % 2 == 1) out += "<w:rPr><w:b/></w:rPr>";
    out += "<w:t>" + runs[i] + "</w:t></w:r>";
  }
  return out + "</w:p>";
}

const std::string kPicture = "<w:r><w:drawing/></w:r>";

// The numbering part of the thesis below: list N (1 to 8) of its own
// definition, decimal 「N.」 with a tab after it, list 9 「（N）」.
std::string numbering_part() {
  std::string abstracts;
  std::string nums;
  for (int i = 1; i <= 9; ++i) {
    const std::string id = std::to_string(i);
    // Each list has a definition to itself, so no list advances the count of another. List 9
    // numbers only paragraphs 2 and 9 of the thesis, which gives them （1） and （2）.
    abstracts += "<w:abstractNum w:abstractNumId=\"" + id +
                 "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                 "<w:lvlText w:val=\"" +
                 (i == 9 ? std::string("（%1）") : std::string("%1.")) +
                 "\"/></w:lvl></w:abstractNum>";
    nums += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + id + "\"/></w:num>";
  }
  return "<w:numbering>" + abstracts + nums + "</w:numbering>";
}

// Both parsed parts end with this function while the labels live on, so the result must not depend
// on their nodes. Call it while the document still has its numbering, because the counts come from
// the w:numPr of its paragraphs.
docxutils::ListLabels labels_of(const XmlDocument& doc) {
  const XmlDocument numbering = parse_fragment(numbering_part());
  const XmlDocument styles = parse_fragment(kStyles);
  return docxutils::ListLabels(numbering.root(), styles.root(), document_paragraphs(doc.root()));
}

// The thesis, with the paragraph index of each line: `replaced` gives the
// body's prose its full-width marks, `numbering_removed` writes the label
// of the numbering that the numbering pass removes as text and drops the
// numbering (leaving the w:pPr).
std::string thesis(bool replaced, bool numbering_removed) {
  auto m = [&](const char* half, const char* full) { return replaced ? full : half; };
  // An empty string rather than nullopt, so that para still writes the w:pPr that held the
  // numbering.
  auto n = [&](const char* id) { return numbering_removed ? std::string() : num(id); };
  // The label is a run of its own holding the text and a tab, without run properties, and exists
  // only in the state where the numbering is gone.
  auto label = [&](const char* text) {
    return numbering_removed ? std::string("<w:r><w:t>") + text + "</w:t><w:tab/></w:r>"
                             : std::string();
  };
  const std::string c = ",";  // outside the body nothing changes
  // The trailing numbers are indexes in document order, table cells included, and the tests rely
  // on them: inserting or dropping a paragraph shifts the defaults of regions_of and every
  // expected index list. Text joined with c must stay as it is, text using m changes in the
  // punctuation pass, and properties using n change in the numbering pass. Paragraphs 11 and 12
  // use m but num, so their marks change while their numbering stays. Paragraph 13 has a list only
  // inside w:pPrChange, the tracked former properties, which must survive.
  return "<w:document><w:body>" + para({"学位论文" + c + "封面"}, "", num("1")) +  // 0
         para({"第1章 绪论" + c + "背景"}, "Heading1", num("2")) +                 // 1 first_chap
         para({std::string("研究方法") + m(",", "，") + "主要包括" + m(":", "：") + "调查"}, "",
              n("9"), label("（1）")) +                   // 2
         para({"表1 数据" + c + "说明"}, "", num("3")) +  // 3 caption
         "<w:tbl><w:tr><w:tc>" +
         para({"表内" + c + "文字"}, "", num("3")) +  // 4
         "</w:tc></w:tr></w:tbl>" +
         para({"1.1 研究背景" + c + "意义"}, "Heading2", num("4")) +  // 5
         para({"绪论" + c + "背景"}, "TOC1", num("3")) +              // 6
         para({"致谢" + c + "感谢"}, "", num("3")) +                  // 7
         "<w:p><w:pPr>" + num("3") + "</w:pPr>" + kPicture + "<w:r><w:t>如图" + c +
         "所示</w:t></w:r></w:p>" +                                                // 8
         para({}, "", n("9"), label("（2）")) +                                    // 9 empty
         para({std::string("说明") + m(",", "，") + "如下"}, "", num("0")) +       // 10 numId 0
         para({std::string("要点") + m(",", "，") + "一"}, "MyTitle", num("5")) +  // 11
         para({std::string("第二部分") + m(",", "，") + "概述"}, "00001d", num("5")) +  // 12
         para({std::string("结果") + m(",", "，") + "如下",
               std::string("分析") + m(":", "：") + "结论"},
              "BodyList",
              "<w:pPrChange w:id=\"1\" w:author=\"A\"><w:pPr>" + num("6") +
                  "</w:pPr></w:pPrChange>") +             // 13
         para({"参考文献"}, "Heading1", num("7")) +       // 14 ref_start
         para({"[1] 张三" + c + "论文"}, "", num("8")) +  // 15
         "<w:sectPr/></w:body></w:document>";
}

// The defaults fit the thesis above: the first chapter is paragraph 1 and the references start at
// 14. Tests with a smaller document pass 0 and nullopt. The regions are taken from the tree before
// a pass edits it and are used again for later passes over the same tree.
Regions regions_of(const XmlDocument& doc, std::optional<std::size_t> first_chap = 1,
                   std::optional<std::size_t> ref_start = 14) {
  Regions r;
  r.first_chap = first_chap;
  r.ref_start = ref_start;
  r.tbl_ps = table_paragraphs(doc.root());
  r.cap_targets = caption_targets(doc.root());
  const XmlDocument styles = parse_fragment(kStyles);
  // The map outlives the parsed styles, which end with this function, so it cannot lean on their
  // nodes.
  r.styles_map = docxutils::style_map_from(styles.root());
  r.heading_sids = {"00001d"};
  return r;
}

// Finds the position of each record's paragraph by node identity in the tree that the first record
// belongs to. The order of the records is kept, a paragraph recorded twice appears twice, and one
// that is no longer in the tree is left out, so each of these shows up as a difference from the
// expected list.
std::vector<std::size_t> indexes(const std::vector<ChangeRecord>& records) {
  std::vector<std::size_t> out;
  const std::vector<pugi::xml_node> paras =
      document_paragraphs(records.empty() ? pugi::xml_node() : records[0].para.root());
  for (const ChangeRecord& r : records) {
    for (std::size_t i = 0; i < paras.size(); ++i) {
      if (paras[i] == r.para) out.push_back(i);
    }
  }
  return out;
}

TEST(PunctuationPass, ProseOfTheBodyOnlyTextNodeByTextNode) {
  // The same thesis under a second namespace prefix has to give the same result, so the pass may
  // not depend on the literal w: in element names.
  for (const char* prefix : {"w", "ns3"}) {
    SCOPED_TRACE(prefix);
    XmlDocument doc = parse_fragment(thesis(false, false), prefix);
    const Regions regions = regions_of(doc);
    // Paragraph 3, 表1, is the one caption. If it were not recognised, a later mismatch would point
    // at the pass instead of the fixture.
    ASSERT_EQ(regions.cap_targets.size(), 1U);

    // One record stands for a whole paragraph: paragraph 13 has a comma in its first run and a
    // colon in its second, yet its index appears once.
    const std::vector<ChangeRecord> records = punctuation_pass(doc.root(), regions);
    EXPECT_XML_EQ(thesis(true, false), doc.root());
    EXPECT_EQ(indexes(records), (std::vector<std::size_t>{2, 10, 11, 12, 13}));

    ASSERT_FALSE(records.empty());
    const ChangeRecord& r = records[0];
    EXPECT_EQ(r.kind, "punctuation");
    EXPECT_EQ(r.text, "研究方法，主要包括：调查");  // after the replacement
    EXPECT_EQ(r.para_index, 2U);
    // One comma and one colon were replaced, which matches the counts in the JSON below.
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.places(), 2);
    // The expected text is parsed and dumped again, so its line breaks and indentation do not
    // matter.
    EXPECT_EQ(base::dump_json(to_json(r), -1),
              base::dump_json(base::parse_json(
                                  R"({"kind": "punctuation", "text": "研究方法，主要包括：调查",
                  "level": 0, "old": "半角标点",
                  "new": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1",
                  "new_name": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1", "conf": 0.9,
                  "count": 2, "counts": {"comma": 1, "colon": 1}, "para_index": 2})"),
                              -1));
    for (const ChangeRecord& rec : records) {
      ASSERT_TRUE(rec.para_index);
      EXPECT_EQ(document_paragraphs(doc.root())[*rec.para_index], rec.para);
    }

    // Over its own output the pass finds nothing more.
    EXPECT_TRUE(punctuation_pass(doc.root(), regions).empty());
    EXPECT_XML_EQ(thesis(true, false), doc.root());
  }
}

// A paragraph of a table of contents keeps its marks whichever sign shows
// it: a contents field code in any of its runs, a contents style.
TEST(PunctuationPass, TableOfContentsParagraphsKeepTheirMarks) {
  struct Case {
    const char* paragraph;
    bool changed;
  };
  // The contents field code counts in a direct run as well as inside a hyperlink, where PAGEREF to
  // a _Toc bookmark is the sign. A plain PAGE field is no such sign. TOC1 is found even though
  // w:pStyle is not the first child of w:pPr.
  const Case cases[] = {
      {"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText xml:space=\"preserve\"> TOC \\o \"1-3\" </w:instrText></w:r>"
       "<w:r><w:t>绪论,背景</w:t></w:r></w:p>",
       false},
      {"<w:p><w:hyperlink><w:r><w:t>绪论,背景</w:t></w:r>"
       "<w:r><w:instrText> PAGEREF _Toc12 \\h </w:instrText></w:r></w:hyperlink></w:p>",
       false},
      {"<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t>绪论,背景</w:t></w:r></w:p>",
       true},
      {"<w:p><w:pPr><w:rPr><w:b/></w:rPr><w:pStyle w:val=\"TOC1\"/></w:pPr>"
       "<w:r><w:t>绪论,背景</w:t></w:r></w:p>",
       false},
      {"<w:p><w:pPr><w:pStyle w:val=\"BodyList\"/></w:pPr><w:r><w:t>绪论,背景</w:t></w:r></w:p>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    // The chapter heading is paragraph 0 and opens the body. It has no marks to replace, so a
    // record can only come from the case's own paragraph.
    XmlDocument doc = parse_fragment("<w:document><w:body>" + para({"第1章 绪论"}, "Heading1") +
                                     c.paragraph + "</w:body></w:document>");
    const std::vector<ChangeRecord> records =
        punctuation_pass(doc.root(), regions_of(doc, 0, std::nullopt));
    EXPECT_EQ(records.size(), c.changed ? 1U : 0U);
  }
}

TEST(NumberingPass, BodyParagraphsThatAreNoHeadingsLoseTheirNumbering) {
  for (const char* prefix : {"w", "ns3"}) {
    SCOPED_TRACE(prefix);
    XmlDocument doc = parse_fragment(thesis(false, false), prefix);
    const Regions regions = regions_of(doc);
    // The labels are computed before the pass, because （1） and （2） can only be counted while the
    // w:numPr elements are present.
    const docxutils::ListLabels labels = labels_of(doc);

    const std::vector<ChangeRecord> records = remove_numbering_pass(doc.root(), regions, labels);
    EXPECT_XML_EQ(thesis(false, true), doc.root());
    EXPECT_EQ(indexes(records), (std::vector<std::size_t>{2, 9}));
    ASSERT_EQ(records.size(), 2U);
    // The text keeps its half-width marks, since the punctuation pass has not run here, and it
    // does not include the label that was written in front of it.
    EXPECT_EQ(records[0].text, "研究方法,主要包括:调查");
    // Paragraph 9 has no runs, so a placeholder stands for its text. It still loses its numbering
    // and receives the label （2）.
    EXPECT_EQ(records[1].text, "（空段）");
    // The raw string needs the delimiter j because the JSON contains a closing parenthesis
    // followed by a quote, after numPr, which would end a plain raw string early.
    EXPECT_EQ(base::dump_json(to_json(records[1]), -1),
              base::dump_json(base::parse_json(
                                  R"j({"kind": "numbering", "text": "（空段）", "level": 0,
                  "old": "自动编号(numPr)", "new": "自动编号「（2）」已转为正文文字",
                  "new_name": "自动编号「（2）」已转为正文文字", "conf": 0.95})j"),
                              -1));

    // The second run reuses labels that still know the old numbers. It finds nothing, because the
    // two paragraphs no longer carry w:numPr and the others are kept for the same reasons as
    // before.
    EXPECT_TRUE(remove_numbering_pass(doc.root(), regions, labels).empty());
    EXPECT_XML_EQ(thesis(false, true), doc.root());
  }
}

// An item that its label, written as text, would make a numbered heading
// keeps its list: the next fix and the check would read 「1.数据处理量大」
// as a chapter. Prose and a label of another form are written.
TEST(NumberingPass, AnItemThatItsLabelWouldMakeAHeadingKeepsItsList) {
  struct Case {
    const char* list;  // the numbering definition's level text
    const char* text;
    bool written;
  };
  // The first two would read 1.数据处理量大 and 1、可查询性强, both like headings. The third has the same
  // label form as the first but is a full sentence, and the fourth has a label in parentheses.
  const Case cases[] = {
      {"%1.", "数据处理量大", false},
      {"%1、", "可查询性强", false},
      {"%1.", "系统的数据处理量大，查询响应必须及时。", true},
      {"（%1）", "上车站点推算方法", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.text);
    XmlDocument doc = parse_fragment("<w:document><w:body>" + para({"第1章 绪论"}, "Heading1") +
                                     para({c.text}, "", num("1")) + "</w:body></w:document>");
    const XmlDocument numbering = parse_fragment(
        std::string("<w:numbering><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">"
                    "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"") +
        c.list +
        "\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/>"
        "</w:num></w:numbering>");
    const XmlDocument styles = parse_fragment(kStyles);
    const docxutils::ListLabels labels(numbering.root(), styles.root(),
                                       document_paragraphs(doc.root()));
    const std::vector<ChangeRecord> records =
        remove_numbering_pass(doc.root(), regions_of(doc, 0, std::nullopt), labels);
    EXPECT_EQ(records.size(), c.written ? 1U : 0U);
    const pugi::xml_node p = document_paragraphs(doc.root())[1];
    // The record and the tree must agree: the numbering is gone exactly when a record was
    // returned.
    EXPECT_EQ(static_cast<bool>(dx::child(dx::child(p, WR + "pPr"), WR + "numPr")), !c.written);
  }
}

// A list turns into text whole or not at all: with a table cell of it
// keeping its numbering, the body item keeps its own, or the cell would be
// counted without it and show another number.
TEST(NumberingPass, AListSharedWithAParagraphThatKeepsItsNumberingStaysWhole) {
  XmlDocument doc = parse_fragment(
      "<w:document><w:body>" + para({"第1章 绪论"}, "Heading1") +
      para({"上车站点推算方法"}, "", num("9")) + "<w:tbl><w:tr><w:tc>" +
      para({"表内条目"}, "", num("9")) + "</w:tc></w:tr></w:tbl>" +
      para({"下车站点的推算方法如下。"}, "", num("1")) + "<w:sectPr/></w:body></w:document>");
  // List 9 is shared by the body item and the table cell, so both keep it. List 1 belongs to the
  // last sentence alone and is converted, which shows that the rule works list by list and does
  // not stop the pass.
  const std::vector<ChangeRecord> records =
      remove_numbering_pass(doc.root(), regions_of(doc, 0, std::nullopt), labels_of(doc));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].text, "下车站点的推算方法如下。");
  const pugi::xml_node first = document_paragraphs(doc.root())[1];
  EXPECT_TRUE(dx::child(dx::child(first, WR + "pPr"), WR + "numPr"));
}

TEST(BodyPasses, OneAfterTheOtherAsTheFixRunsThem) {
  XmlDocument doc = parse_fragment(thesis(false, false));
  const Regions regions = regions_of(doc);
  // Taken before both passes. The punctuation pass changes text only, so the labels still hold
  // when the numbering pass uses them.
  const docxutils::ListLabels labels = labels_of(doc);
  EXPECT_EQ(punctuation_pass(doc.root(), regions).size(), 5U);
  EXPECT_EQ(remove_numbering_pass(doc.root(), regions, labels).size(), 2U);
  EXPECT_XML_EQ(thesis(true, true), doc.root());
}

TEST(BodyPasses, WithoutAFirstChapterNothingIsTheBody) {
  // With or without a start of the references, a missing first chapter leaves both passes with
  // nothing to do, so the end of the body alone does not define one.
  for (std::optional<std::size_t> ref_start :
       {std::optional<std::size_t>(14), std::optional<std::size_t>()}) {
    XmlDocument doc = parse_fragment(thesis(false, false));
    const Regions regions = regions_of(doc, std::nullopt, ref_start);
    const docxutils::ListLabels labels = labels_of(doc);
    EXPECT_TRUE(punctuation_pass(doc.root(), regions).empty());
    EXPECT_TRUE(remove_numbering_pass(doc.root(), regions, labels).empty());
    EXPECT_XML_EQ(thesis(false, false), doc.root());
  }
}

TEST(BodyPasses, WithoutReferencesTheBodyRunsToTheEnd) {
  XmlDocument doc = parse_fragment(thesis(false, false));
  const Regions regions = regions_of(doc, 1, std::nullopt);
  const docxutils::ListLabels labels = labels_of(doc);
  // The reference heading is a structural title; its entry is body now.
  const std::vector<ChangeRecord> punct = punctuation_pass(doc.root(), regions);
  // Compared with the run bounded by the references, only 15 is added. Paragraph 14, 参考文献, has no
  // comma or colon.
  EXPECT_EQ(indexes(punct), (std::vector<std::size_t>{2, 10, 11, 12, 13, 15}));
  const std::vector<ChangeRecord> numbering = remove_numbering_pass(doc.root(), regions, labels);
  // The entry 「1.[1] 张三,论文」 would read as a chapter: it keeps its list.
  EXPECT_EQ(indexes(numbering), (std::vector<std::size_t>{2, 9}));
}

TEST(IsHeadingPara, ByTheParagraphsStyleAlone) {
  const XmlDocument styles = parse_fragment(
      "<w:styles>"
      "<w:style w:styleId=\"h2\"><w:name w:val=\"Heading 2\"/></w:style>"
      "<w:style w:styleId=\"biaoti\"><w:name w:val=\"论文标题三\"/></w:style>"
      "<w:style w:styleId=\"TOCHeading\"><w:name w:val=\"TOC Heading\"/></w:style>"
      "<w:style w:styleId=\"Heading9\"/>"
      "<w:style w:styleId=\"2\"><w:name w:val=\"heading 2\"/></w:style>"
      "<w:style w:styleId=\"Heading3\"><w:name w:val=\"正文三\"/></w:style>"
      "<w:style w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "</w:styles>");
  const docxutils::StyleMap map = docxutils::style_map_from(styles.root());
  struct Case {
    const char* style;
    bool expected;
  };
  // Heading1 and Heading4 are both absent from these styles, yet only Heading1 counts, so an
  // undefined id is not accepted merely for its Heading prefix. The id school is absent too and
  // counts through the set passed in.
  const Case cases[] = {
      {"h2", true},        {"biaoti", true},  {"TOCHeading", true},
      {"Heading9", true},  // named by its id
      {"2", true},         // Chinese Word's id of heading 2
      {"Heading3", true},  // the built-in id, whatever its name
      {"Heading1", true},  // not defined in the thesis
      {"Heading4", false}, {"Normal", false}, {"school", true},  // in heading_sids
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const XmlDocument p = parse_fragment(std::string("<w:p><w:pPr><w:pStyle w:val=\"") + c.style +
                                         "\"/></w:pPr></w:p>");
    EXPECT_EQ(is_heading_para(p.root(), map, {"school"}), c.expected);
  }
  // The text looks like a numbered heading, but without a style the answer is no: the text is not
  // consulted.
  const XmlDocument plain = parse_fragment("<w:p><w:r><w:t>1.1 研究背景</w:t></w:r></w:p>");
  EXPECT_FALSE(is_heading_para(plain.root(), map, {"school"}));
}

}  // namespace
}  // namespace dvn::headings_fix
