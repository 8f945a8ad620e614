#include "dvn/core/format_profile/template_specs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/comment_specs.hpp"
#include "support/docx_builder.hpp"
#include "support/look_doc.hpp"

namespace dvn::format_profile {
namespace {

using base::Json;
using docxutils::first_descendant;
using docxutils::parse_xml;
using docxutils::StyleEntry;
using docxutils::StyleMap;
using docxutils::WR;
using docxutils::XmlDocument;
using dvn::testing::style_map;
using profile::LevelSpec;

// The Python form of a value on one line: key order, integers against
// decimals and nulls all show.
std::string json_text(const Json& value) { return base::dump_json(value, -1); }
std::string json_text(const LevelSpec& spec) { return json_text(spec.json()); }

// --- building fixtures -------------------------------------------------------

// A paragraph: its pPr content (none when empty) and its runs.
std::string para(std::string_view ppr, std::string_view runs) {
  std::string xml = "<w:p>";
  if (!ppr.empty()) xml += "<w:pPr>" + std::string(ppr) + "</w:pPr>";
  return xml + std::string(runs) + "</w:p>";
}

// A run: its rPr content (none when empty) and its text.
std::string run(std::string_view rpr, std::string_view text) {
  std::string xml = "<w:r>";
  if (!rpr.empty()) xml += "<w:rPr>" + std::string(rpr) + "</w:rPr>";
  return xml + "<w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
}

XmlDocument document(std::string_view body) { return parse_xml(testing::document_xml(body)); }

// The first paragraph of a document whose body is `body`.
struct OneParagraph {
  explicit OneParagraph(std::string_view body) : doc(document(body)) {}
  pugi::xml_node p() const { return first_descendant(doc.root(), WR + "p"); }
  XmlDocument doc;
};

// The StyleEntry of a paragraph style with this rPr and pPr content.
StyleEntry style(std::string_view rpr, std::string_view ppr) {
  const std::string xml =
      "<w:style w:type=\"paragraph\" w:styleId=\"S\"><w:name w:val=\"s\"/>" +
      (ppr.empty() ? std::string() : "<w:pPr>" + std::string(ppr) + "</w:pPr>") +
      (rpr.empty() ? std::string() : "<w:rPr>" + std::string(rpr) + "</w:rPr>") + "</w:style>";
  const StyleMap map = style_map(xml);
  return *map.find("S");
}

// --- style_level -------------------------------------------------------------

TEST(StyleLevel, IdFirstThenName) {
  struct Case {
    std::optional<std::string_view> sid;
    std::optional<std::string_view> name;
    std::optional<int> level;
  };
  const std::vector<Case> cases = {
      {"Heading1", "heading 1", 1},
      {"1", "heading 2", 2},
      {"a3", "标题 3", 3},
      {"TOC1", "toc 1", std::nullopt},
      {"Heading12", std::nullopt, 1},
      {"Subheading4", std::nullopt, 4},
      {"HEADING\u30002", std::nullopt, 2},
      {"Heading", "标题　５", 5},  // full-width digit, by its value
      {"", "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(style_level(c.sid, c.name), c.level)
        << c.sid.value_or("<null>") << " / " << c.name.value_or("<null>");
  }
  EXPECT_EQ(style_level(std::string_view("Heading\xFF"
                                         "3"),
                        std::nullopt),
            std::nullopt);
  EXPECT_EQ(style_level(std::string_view("\xFFHeading3"), std::nullopt), 3);
}

// --- style_spec --------------------------------------------------------------

TEST(StyleSpec, NothingGivesTheEmptyMap) {
  EXPECT_EQ(json_text(style_spec(nullptr)), "{}");
  EXPECT_EQ(json_text(style_spec(StyleEntry{})), "{}");
  // Elements without the attributes read give nothing either.
  EXPECT_EQ(json_text(style_spec(style("<w:rFonts/><w:sz/>", "<w:ind/><w:spacing/><w:jc/>"))),
            "{}");
}

TEST(StyleSpec, ConvertsEachKey) {
  struct Case {
    std::string rpr;
    std::string ppr;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Fonts: the ASCII font stands in for the Chinese font only when it
      // is a CJK font, so a Latin-only style names no Chinese font; a CJK
      // font in the Western slot gives none, and ascii is then not
      // consulted.
      {R"(<w:rFonts w:ascii="Times New Roman"/>)", "", R"({"en_font": "Times New Roman"})"},
      {R"(<w:rFonts w:ascii="宋体"/>)", "", R"({"zh_font": "宋体"})"},
      {R"(<w:rFonts w:eastAsia="" w:ascii="SimHei" w:hAnsi="Arial"/>)", "",
       R"({"zh_font": "SimHei", "en_font": "Arial"})"},
      {R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="宋体"/>)", "", "{}"},
      {R"(<w:rFonts w:eastAsia="黑体" w:ascii="" w:hAnsi="Arial"/>)", "",
       R"({"zh_font": "黑体", "en_font": "Arial"})"},
      // Sizes: integer text only.
      {R"(<w:sz w:val="21"/>)", "", R"({"sz": 21})"},
      {R"(<w:sz w:val="10.5"/>)", "", "{}"},
      {R"(<w:sz w:val="0"/>)", "", R"({"sz": 0})"},
      {R"(<w:sz w:val=" 24 "/>)", "", R"({"sz": 24})"},
      {R"(<w:b w:val="0"/>)", "", R"({"bold": false})"},
      {"", R"(<w:jc w:val="distribute"/>)", R"({"align": "distribute"})"},
      // The newer names of left and right, as LibreOffice writes them.
      {"", R"(<w:jc w:val="start"/>)", R"({"align": "left"})"},
      {"", R"(<w:jc w:val="end"/>)", R"({"align": "right"})"},
      // First-line indents in characters, rounded down; in twips, counted
      // in characters of the paragraph's size (of 12 points without one)
      // and rounded: Word writes "2 characters" of 10.5 points as 420.
      {"", R"(<w:ind w:firstLineChars="200"/>)", R"({"indent_type": "first", "indent_chars": 2})"},
      {"", R"(<w:ind w:firstLineChars="150"/>)", R"({"indent_type": "first", "indent_chars": 1})"},
      {"", R"(<w:ind w:firstLineChars="0"/>)", R"({"indent_type": "first", "indent_chars": 0})"},
      {"", R"(<w:ind w:firstLine="420"/>)", R"({"indent_type": "first", "indent_chars": 2})"},
      {R"(<w:sz w:val="21"/>)", R"(<w:ind w:firstLine="420"/>)",
       R"({"sz": 21, "indent_type": "first", "indent_chars": 2})"},
      {R"(<w:sz w:val="21"/>)", R"(<w:ind w:firstLine="630"/>)",
       R"({"sz": 21, "indent_type": "first", "indent_chars": 3})"},
      {R"(<w:sz w:val="24"/>)", R"(<w:ind w:firstLine="435"/>)",
       R"({"sz": 24, "indent_type": "first", "indent_chars": 2})"},
      {"", R"(<w:ind w:firstLine="480"/>)", R"({"indent_type": "first", "indent_chars": 2})"},
      {"", R"(<w:ind w:firstLine="200"/>)", R"({"indent_type": "first", "indent_chars": 1})"},
      {"", R"(<w:ind w:firstLine="-100"/>)", R"({"indent_type": "first", "indent_chars": 0})"},
      {"", R"(<w:ind w:firstLineChars="" w:firstLine="480"/>)",
       R"({"indent_type": "first", "indent_chars": 2})"},
      // An unreadable number keeps the kind of indent.
      {"", R"(<w:ind w:firstLineChars="2字符"/>)", R"({"indent_type": "first"})"},
      // Hanging indents win and keep all their decimals.
      {"", R"(<w:ind w:hangingChars="200" w:firstLineChars="200"/>)",
       R"({"indent_type": "hanging", "hanging_chars": 2.0})"},
      {"", R"(<w:ind w:hanging="567"/>)", R"({"indent_type": "hanging", "hanging_cm": 1.0})"},
      {"", R"(<w:ind w:hanging="420"/>)",
       R"({"indent_type": "hanging", "hanging_cm": 0.7407407407407407})"},
      {"", R"(<w:ind w:hanging="x"/>)", R"({"indent_type": "hanging"})"},
      // A 0 in characters beside twips leaves the indent to the twips, as
      // Word shows it; alone it is a 0.
      {"", R"(<w:ind w:hangingChars="0" w:hanging="567"/>)",
       R"({"indent_type": "hanging", "hanging_cm": 1.0})"},
      {"", R"(<w:ind w:hangingChars="0"/>)", R"({"indent_type": "hanging", "hanging_chars": 0.0})"},
      {"", R"(<w:ind w:firstLineChars="0" w:firstLine="480"/>)",
       R"({"indent_type": "first", "indent_chars": 2})"},
      // Line spacing.
      {"", R"(<w:spacing w:line="240" w:lineRule="exact"/>)",
       R"({"line_rule": "exact", "line_val": 12})"},
      // Points of an exact line keep their fraction.
      {"", R"(<w:spacing w:line="250" w:lineRule="exact"/>)",
       R"({"line_rule": "exact", "line_val": 12.5})"},
      {"", R"(<w:spacing w:line="-30" w:lineRule="exact"/>)",
       R"({"line_rule": "exact", "line_val": -1.5})"},
      {"", R"(<w:spacing w:line="300" w:lineRule="atLeast"/>)",
       R"({"line_rule": "atLeast", "line_val": 15})"},
      {"", R"(<w:spacing w:line="360"/>)", R"({"line_rule": "auto", "line_val": 360})"},
      {"", R"(<w:spacing w:line="360" w:lineRule="Exact"/>)",
       R"({"line_rule": "auto", "line_val": 360})"},
      {"", R"(<w:spacing w:lineRule="exact"/>)", "{}"},
      {"", R"(<w:spacing w:line="12.5" w:lineRule="exact"/>)", "{}"},
      // Spacing before and after in points with their fraction, and in
      // lines where the style states them (Word shows the lines).
      {"", R"(<w:spacing w:before="156" w:after="0"/>)", R"({"before_pt": 7.8, "after_pt": 0})"},
      {"", R"(<w:spacing w:before="1.5"/>)", "{}"},
      {"", R"(<w:spacing w:beforeLines="50" w:before="156" w:afterLines="100"/>)",
       R"({"before_lines": 0.5, "before_pt": 7.8, "after_lines": 1})"},
      {"", R"(<w:spacing w:beforeLines="x"/>)", "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_text(style_spec(style(c.rpr, c.ppr))), c.expected) << c.rpr << c.ppr;
  }
}

TEST(StyleSpec, KeysStandInTheirFixedOrder) {
  const StyleEntry entry =
      style(R"(<w:b/><w:sz w:val="32"/><w:rFonts w:hAnsi="Arial" w:eastAsia="黑体"/>)",
            R"(<w:jc w:val="center"/><w:spacing w:after="240" w:before="480" w:line="400" )"
            R"(w:lineRule="exact"/><w:ind w:firstLineChars="200"/>)");
  EXPECT_EQ(json_text(style_spec(entry)),
            R"({"zh_font": "黑体", "en_font": "Arial", "sz": 32, "bold": true, "align": "center", )"
            R"("indent_type": "first", "indent_chars": 2, "line_rule": "exact", "line_val": 20, )"
            R"("before_pt": 24, "after_pt": 12})");
}

// --- merge_specs -------------------------------------------------------------

TEST(MergeSpecs, OnlyNullFailsToOverride) {
  const LevelSpec base(Json::parse(R"({"sz": 24, "bold": true, "zh_font": "宋体"})"));
  const LevelSpec over(Json::parse(
      R"({"sz": 32, "bold": null, "align": "", "indent_chars": 0, "hanging_tiers": []})"));
  EXPECT_EQ(json_text(merge_specs(base, over)),
            R"({"sz": 32, "bold": true, "zh_font": "宋体", "align": "", "indent_chars": 0, )"
            R"("hanging_tiers": []})");
  EXPECT_EQ(json_text(merge_specs(nullptr, nullptr)), "{}");
  EXPECT_EQ(json_text(merge_specs(&base, nullptr)), json_text(base));
  // A base null survives; lists are replaced whole.
  const LevelSpec with_null(Json::parse(R"({"indent_chars": null, "hanging_tiers": [1, 2]})"));
  const LevelSpec tiers(Json::parse(R"({"hanging_tiers": [3]})"));
  EXPECT_EQ(json_text(merge_specs(with_null, tiers)),
            R"({"indent_chars": null, "hanging_tiers": [3]})");
  EXPECT_EQ(json_text(merge_specs(nullptr, &with_null)), R"({"hanging_tiers": [1, 2]})");
}

// --- direct formatting -------------------------------------------------------

TEST(ParaDirectFmt, TheFirstRunThatGivesSomethingCounts) {
  const OneParagraph doc(
      para(R"(<w:jc w:val="center"/><w:ind w:firstLineChars="200" w:firstLine="420"/>)"
           R"(<w:spacing w:line="360" w:lineRule="auto" w:before=""/>)",
           run(R"(<w:color w:val="FF0000"/>)", "甲") + run(R"(<w:b/><w:sz w:val="28"/>)", "乙") +
               run(R"(<w:rFonts w:eastAsia="黑体"/>)", "丙")));
  const auto [r, p] = detail::para_direct_fmt(doc.p());
  EXPECT_EQ(json_text(docxutils::to_json(r)), R"({"sz": "28", "bold": true})");
  EXPECT_EQ(json_text(docxutils::to_json(p)),
            R"({"firstLineChars": "200", "line": "360", "lineRule": "auto", "jc": "center"})");
}

TEST(ParaDirectFmt, BoldValues) {
  for (std::string_view v : {"0", "false", "off"}) {
    const OneParagraph doc(para("", run("<w:b w:val=\"" + std::string(v) + "\"/>", "x")));
    EXPECT_EQ(detail::para_direct_fmt(doc.p()).first.bold, false) << v;
  }
  for (std::string_view b : {R"(<w:b w:val="1"/>)", R"(<w:b w:val="true"/>)",
                             R"(<w:b w:val="on"/>)", R"(<w:b/>)", R"(<w:b w:val="Off"/>)"}) {
    const OneParagraph doc(para("", run(b, "x")));
    EXPECT_EQ(detail::para_direct_fmt(doc.p()).first.bold, true) << b;
  }
}

TEST(ParaDirectFmt, ReadsOnlyDirectRunsAndTheirFirstProperties) {
  // A run inside a hyperlink is not read; in a direct run only the first
  // rPr counts, whatever stands before it.
  const OneParagraph doc(para("", "<w:hyperlink>" + run(R"(<w:sz w:val="40"/>)", "链接") +
                                      "</w:hyperlink>" +
                                      R"(<w:r><w:tab/><w:rPr><w:sz w:val="24"/></w:rPr>)"
                                      R"(<w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r>)"));
  const auto [r, p] = detail::para_direct_fmt(doc.p());
  EXPECT_EQ(json_text(docxutils::to_json(r)), R"({"sz": "24"})");
  EXPECT_TRUE(p.empty());
}

TEST(ParaDirectFmt, HangingIndentsCarryTheirLeftIndent) {
  const OneParagraph chars(
      para(R"(<w:ind w:hangingChars="200" w:leftChars="200" w:left="420"/>)", ""));
  EXPECT_EQ(json_text(docxutils::to_json(detail::para_direct_fmt(chars.p()).second)),
            R"({"hangingChars": "200", "leftChars": "200"})");
  const OneParagraph twips(para(R"(<w:ind w:hanging="420" w:left="420" w:firstLine="1"/>)", ""));
  EXPECT_EQ(json_text(docxutils::to_json(detail::para_direct_fmt(twips.p()).second)),
            R"({"hanging": "420", "left": "420"})");
}

// --- the spec of a sample paragraph ------------------------------------------

TEST(ParaXmlSpec, DirectFormattingOverTheParagraphStyle) {
  const StyleMap map =
      style_map(R"(<w:style w:type="paragraph" w:styleId="T"><w:pPr><w:jc w:val="center"/>)"
                R"(<w:ind w:firstLineChars="200"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/>)"
                R"(<w:sz w:val="32"/></w:rPr></w:style>)");
  struct Case {
    std::string p;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {para(R"(<w:pStyle w:val="T"/><w:jc w:val="left"/>)", run("", "x")),
       R"({"zh_font": "黑体", "sz": 32, "align": "left", "indent_type": "first", "indent_chars": 2})"},
      // A direct hanging indent beside the style's first-line indent: the
      // hanging kind is tried first.
      {para(R"(<w:pStyle w:val="T"/><w:ind w:hanging="567"/>)", run(R"(<w:sz w:val="24"/>)", "x")),
       R"({"zh_font": "黑体", "sz": 24, "align": "center", "indent_type": "hanging", "hanging_cm": 1.0})"},
      // No style, or one the map lacks: direct formatting alone.
      {para(R"(<w:jc w:val="both"/>)", run(R"(<w:b/>)", "x")),
       R"({"bold": true, "align": "both"})"},
      {para(R"(<w:pStyle w:val="Missing"/>)", run(R"(<w:b/>)", "x")), R"({"bold": true})"},
  };
  for (const Case& c : cases) {
    const OneParagraph doc(c.p);
    EXPECT_EQ(json_text(detail::para_xml_spec(doc.p(), &map)), c.expected) << c.p;
  }
  const OneParagraph doc(para(R"(<w:pStyle w:val="T"/>)", run("", "x")));
  EXPECT_EQ(json_text(detail::para_xml_spec(doc.p())), "{}");
  const StyleMap empty;
  EXPECT_EQ(json_text(detail::para_xml_spec(doc.p(), &empty)), "{}");
}

// --- the structural scan -----------------------------------------------------

const std::string TNR = "Times New Roman";

// A template with abstract, keywords, English abstract and keywords, a
// chapter, a reference list, acknowledgements and an appendix, each with
// sample formatting, and instruction paragraphs in colour between them.
std::string structural_template() {
  const std::string fonts_tnr =
      R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman"/>)";
  return para(R"(<w:jc w:val="center"/>)",
              run(R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)", "摘 要")) +
         para("",
              run(R"(<w:color w:val="0000FF"/><w:b/><w:sz w:val="28"/>)", "（提示：300字左右）")) +
         para(
             R"(<w:ind w:firstLineChars="200"/><w:spacing w:line="360"/>)",
             run(R"(<w:rFonts w:eastAsia="宋体" w:ascii="Times New Roman" w:hAnsi="Times New Roman"/>)"
                 R"(<w:sz w:val="24"/>)",
                 "本文研究论文格式。")) +
         para("", run(R"(<w:rFonts w:eastAsia="黑体"/><w:b/>)", "关键词：")) +
         para("", run(R"(<w:rFonts w:eastAsia="宋体"/>)", "格式；检查")) +
         para(R"(<w:jc w:val="center"/>)",
              run(fonts_tnr + R"(<w:b/><w:sz w:val="32"/>)", "Abstract")) +
         para(R"(<w:jc w:val="both"/>)",
              run(fonts_tnr + R"(<w:sz w:val="24"/>)", "This paper studies formats.")) +
         para("", run("<w:b/>", "Keywords:")) +
         para("", run(R"(<w:rFonts w:ascii="Times New Roman"/>)", "format; check")) +
         para("", run(R"(<w:sz w:val="32"/>)", "第1章 绪论")) +
         para("", run(R"(<w:sz w:val="24"/>)", "正文内容")) +
         para(R"(<w:jc w:val="center"/>)",
              run(R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)", "参考文献")) +
         para("", run(R"(<w:color w:val="FF0000"/>)", "[示例] 按 GB/T 7714 著录")) +
         para(R"(<w:ind w:hanging="420" w:left="420"/>)",
              run(R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="21"/>)",
                  "[1] 张三. 论文格式[J]. 2020.")) +
         para(R"(<w:pStyle w:val="AckTitle"/><w:jc w:val="left"/>)", run("", "致谢")) +
         para("", run(R"(<w:sz w:val="24"/>)", "感谢导师。")) + para("", run("<w:b/>", "附录")) +
         para("", run("", "第2章 结论")) +
         para(R"(<w:ind w:firstLine="480"/>)", run("", "附加材料说明"));
}

const char* const STRUCTURAL_STYLES =
    R"(<w:style w:type="paragraph" w:styleId="AckTitle"><w:name w:val="致谢标题"/>)"
    R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/>)"
    R"(<w:sz w:val="32"/></w:rPr></w:style>)";

TEST(StructuralScan, FillsTitleAndBodySpecsOfEveryStructuralPage) {
  const XmlDocument doc = document(structural_template());
  const StyleMap map = style_map(STRUCTURAL_STYLES);
  Json cats = Json::object();
  extract_structural_dual_specs(doc.root(), cats, &map);
  EXPECT_EQ(json_text(cats),
            R"({"abstract_title": {"zh_font": "黑体", "sz": 32, "bold": true, "align": "center"}, )"
            R"("abstract": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, )"
            R"("indent_type": "first", "indent_chars": 2, "line_rule": "auto", "line_val": 360}, )"
            R"("keywords_title": {"zh_font": "黑体", "bold": true}, )"
            R"("keywords": {"zh_font": "宋体"}, )"
            R"("en_abstract_title": {"en_font": "Times New Roman", "sz": 32, "bold": true, )"
            R"("align": "center"}, )"
            R"("en_abstract": {"en_font": "Times New Roman", "sz": 24, "align": "both"}, )"
            R"("en_keywords_title": {"bold": true}, )"
            R"("en_keywords": {"en_font": "Times New Roman"}, )"
            R"("reference_heading": {"zh_font": "黑体", "sz": 32, "align": "center"}, )"
            R"("reference": {"zh_font": "宋体", "sz": 21, "indent_type": "hanging", )"
            R"("hanging_cm": 0.7407407407407407}, )"
            R"("ack_title": {"zh_font": "黑体", "sz": 32, "align": "left"}, )"
            R"("ack": {"sz": 24}, )"
            // The appendix page holds no prose before the next chapter: the
            // prose after that chapter is no sample of it.
            R"("appendix_title": {"bold": true}})");
}

TEST(StructuralScan, CategoriesFromTheCommentsAreNeverTouched) {
  // A comment gave the abstract (kept whole, no key added); empty and null
  // entries are open and filled where they stand; new ones follow.
  const XmlDocument doc = document(structural_template());
  const StyleMap map = style_map(STRUCTURAL_STYLES);
  Json cats =
      Json::parse(R"({"abstract": {"zh_font": "仿宋"}, "ack_title": {}, "reference": null})");
  extract_structural_dual_specs(doc.root(), cats, &map);
  std::vector<std::string> keys;
  for (const auto& item : cats.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"abstract", "ack_title", "reference", "abstract_title",
                                            "keywords_title", "keywords", "en_abstract_title",
                                            "en_abstract", "en_keywords_title", "en_keywords",
                                            "reference_heading", "ack", "appendix_title"}));
  EXPECT_EQ(json_text(cats["abstract"]), R"({"zh_font": "仿宋"})");
  EXPECT_EQ(json_text(cats["ack_title"]), R"({"zh_font": "黑体", "sz": 32, "align": "left"})");
  EXPECT_EQ(
      json_text(cats["reference"]),
      R"({"zh_font": "宋体", "sz": 21, "indent_type": "hanging", "hanging_cm": 0.7407407407407407})");
}

TEST(StructuralScan, ExtendsTheCategoriesOfATemplatesComments) {
  // The comments give the acknowledgements text: the scan keeps that whole
  // and adds only what the comments lack.
  const thesis::CommentSpecs comments = thesis::extract_comment_specs(
      {{"1", "教务处", "致谢：仿宋，小四，两端对齐"}, {"2", "教务处", "一级标题：黑体三号"}});
  Json cats = comments.cats;
  const XmlDocument doc = document(para("", run(R"(<w:sz w:val="32"/>)", "致 谢")) +
                                   para("", run(R"(<w:sz w:val="21"/>)", "感谢。")));
  extract_structural_dual_specs(doc.root(), cats);
  EXPECT_EQ(json_text(cats),
            R"({"ack": {"zh_font": "仿宋", "size": "小四", "sz": 24, "align": "both"}, )"
            R"("h1": {"zh_font": "黑体", "size": "三号", "sz": 32}, "ack_title": {"sz": 32}})");
}

TEST(StructuralScan, ReferenceLists) {
  struct Case {
    std::string name;
    std::string body;
    std::string expected;
  };
  const std::string heading = para("", run("<w:b/>", "参考文献"));
  const std::vector<Case> cases = {
      {"a heading before the first entry ends the entry scan",
       heading + para("", run(R"(<w:sz w:val="21"/>)", "说明文字")) +
           para("", run("", "第3章 展望")) + para("", run(R"(<w:sz w:val="21"/>)", "[1] 李四.")),
       R"({"reference_heading": {"bold": true}})"},
      {"an entry without formatting leaves the entry open for the next list",
       heading + para("", run("", "[1] 无格式.")) + para("", run("<w:i/>", "References")) +
           para("", run(R"(<w:sz w:val="18"/>)", "［１］ full-width brackets")) +
           para("", run(R"(<w:sz w:val="20"/>)", "[２] Smith J.")),
       R"({"reference_heading": {"bold": true}, "reference": {"sz": 20}})"},
      {"a contents line (tab and page number) is passed over",
       para("", run(R"(<w:sz w:val="28"/>)", "参考文献") + "<w:r><w:tab/></w:r>" + run("", "25")) +
           heading + para("", run(R"(<w:sz w:val="21"/>)", "[1] 王五.")),
       R"({"reference_heading": {"bold": true}, "reference": {"sz": 21}})"},
      {"a long text that begins with the keyword is no reference heading here",
       para("", run("<w:b/>", "参考文献著录规则详见学校研究生院发布的有关规定文件")) +
           para("", run(R"(<w:sz w:val="21"/>)", "[1] 赵六.")),
       "{}"},
  };
  for (const Case& c : cases) {
    const XmlDocument doc = document(c.body);
    Json cats = Json::object();
    extract_structural_dual_specs(doc.root(), cats);
    EXPECT_EQ(json_text(cats), c.expected) << c.name;
  }
}

TEST(StructuralScan, TitlesOnTheContentsPageAreNoSamples) {
  // The contents page lists 致谢 (page number after a tab) and 附录 (in a
  // contents style): the formats come from the pages themselves.
  const std::string tab = "<w:r><w:tab/></w:r>";
  const XmlDocument doc =
      document(para("", run("", "目录")) +
               para("", run(R"(<w:sz w:val="24"/>)", "致谢") + tab + run("", "50")) +
               para(R"(<w:pStyle w:val="TOC1"/>)", run("", "附录")) +
               para(R"(<w:pStyle w:val="TOC1"/>)", run("", "附录A 程序清单")) +
               para("", run("<w:b/>", "致 谢")) + para("", run(R"(<w:sz w:val="21"/>)", "感谢。")) +
               para("", run(R"(<w:sz w:val="30"/>)", "附录")) +
               para("", run(R"(<w:sz w:val="18"/>)", "附录内容。")));
  const StyleMap map =
      style_map(R"(<w:style w:type="paragraph" w:styleId="TOC1"><w:name w:val="toc 1"/>)"
                R"(<w:rPr><w:sz w:val="28"/></w:rPr></w:style>)");
  Json cats = Json::object();
  extract_structural_dual_specs(doc.root(), cats, &map);
  EXPECT_EQ(json_text(cats),
            R"({"ack_title": {"bold": true}, "ack": {"sz": 21}, "appendix_title": {"sz": 30}, )"
            R"("appendix": {"sz": 18}})");
}

TEST(StructuralScan, AnEmptyTitleSpecLeavesTheCategoryForALaterTitle) {
  const XmlDocument doc = document(
      para("", run("", "摘要")) + para("", run("", "无格式的摘要正文")) +
      para("", run("<w:b/>", "摘要：")) + para("", run(R"(<w:sz w:val="24"/>)", "第二份正文")));
  Json cats = nullptr;
  extract_structural_dual_specs(doc.root(), cats);
  EXPECT_EQ(json_text(cats), R"({"abstract_title": {"bold": true}, "abstract": {"sz": 24}})");
}

TEST(StructuralScan, NestedInstructionTextMakesTheEnclosingParagraphAHint) {
  // The paragraph after the title holds no colour itself, but a text box
  // anchored in it does: both are passed over.
  const std::string textbox = "<w:r><w:pict><w:txbxContent>" +
                              para("", run(R"(<w:color w:val="0000FF"/>)", "请删除此框")) +
                              "</w:txbxContent></w:pict></w:r>";
  const XmlDocument doc = document(para("", run("<w:b/>", "致谢")) +
                                   para("", run(R"(<w:sz w:val="28"/>)", "框外") + textbox) +
                                   para("", run(R"(<w:sz w:val="24"/>)", "感谢。")));
  Json cats = Json::object();
  extract_structural_dual_specs(doc.root(), cats);
  EXPECT_EQ(json_text(cats), R"({"ack_title": {"bold": true}, "ack": {"sz": 24}})");
}

TEST(StructuralScan, DeeplyNestedParagraphs) {
  // 100000 paragraphs nested in one another, the innermost in colour: all
  // of them are hints, and the body spec comes from the paragraph after.
  constexpr int depth = 100000;
  std::string chain;
  chain.reserve(depth * 12 + 100);
  for (int i = 0; i < depth; ++i) chain += "<w:p>";
  chain += run(R"(<w:color w:val="FF0000"/>)", "提示");
  for (int i = 0; i < depth; ++i) chain += "</w:p>";
  const XmlDocument doc = document(para("", run("<w:b/>", "附录")) + chain +
                                   para("", run(R"(<w:sz w:val="24"/>)", "附录正文")));
  Json cats = Json::object();
  extract_structural_dual_specs(doc.root(), cats);
  EXPECT_EQ(json_text(cats), R"({"appendix_title": {"bold": true}, "appendix": {"sz": 24}})");
}

TEST(StructuralScan, ManyTitlesWithoutFormatting) {
  // No title and no body gives a spec, so every one of the titles scans
  // past all the others to the one body paragraph at the end.
  std::string body;
  for (int i = 0; i < 20000; ++i) body += para("", run("", i % 2 == 0 ? "摘要" : "附录"));
  body += para("", run("", "终于有正文"));
  const XmlDocument doc = document(body);
  Json cats = Json::object();
  extract_structural_dual_specs(doc.root(), cats);
  EXPECT_EQ(json_text(cats), "{}");
}

TEST(StructuralScan, NoTreeChangesNothingAndTheMapMustBeAMap) {
  Json cats = Json::parse(R"({"h1": {"sz": 32}})");
  extract_structural_dual_specs(pugi::xml_node(), cats);
  EXPECT_EQ(json_text(cats), R"({"h1": {"sz": 32}})");
  Json not_a_map = Json::array();
  const XmlDocument doc = document(para("", run("<w:b/>", "摘要")));
  EXPECT_THROW(extract_structural_dual_specs(doc.root(), not_a_map), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::format_profile
