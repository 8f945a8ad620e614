#include "dvn/core/format_profile/extract.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/profile/summary.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_profile {
namespace {

using base::Json;
using profile::FormatProfile;
using testing::DocxBuilder;
using testing::TempDir;

// One line of JSON: key order, integers against decimals and nulls show.
std::string json_text(const Json& value) { return base::dump_json(value, -1); }

// The members `keys` of a requirement, in its order: what a case is about
// among the properties its paragraphs show.
std::string only(const Json& spec, std::initializer_list<std::string_view> keys) {
  Json out = Json::object();
  for (const auto& [key, value] : spec.items()) {
    for (std::string_view k : keys) {
      if (key == k) out[key] = value;
    }
  }
  return json_text(out);
}
const std::initializer_list<std::string_view> kFonts = {"zh_font", "en_font", "sz"};

// A paragraph with an optional paragraph style and one run of text.
std::string para(std::string_view text, std::string_view style = {}) {
  std::string xml = "<w:p>";
  if (!style.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + std::string(style) + "\"/></w:pPr>";
  return xml + "<w:r><w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r></w:p>";
}

std::string comment(int id, std::string_view text) {
  return "<w:comment w:id=\"" + std::to_string(id) + "\" w:author=\"教务处\"><w:p><w:r><w:t>" +
         std::string(text) + "</w:t></w:r></w:p></w:comment>";
}

// A paragraph style with this rPr and pPr content.
std::string style(std::string_view id, std::string_view name, std::string_view rpr = {},
                  std::string_view ppr = {}, std::string_view type = "paragraph") {
  std::string xml = "<w:style w:type=\"" + std::string(type) + "\" w:styleId=\"" + std::string(id) +
                    "\"><w:name w:val=\"" + std::string(name) + "\"/>";
  if (!ppr.empty()) xml += "<w:pPr>" + std::string(ppr) + "</w:pPr>";
  if (!rpr.empty()) xml += "<w:rPr>" + std::string(rpr) + "</w:rPr>";
  return xml + "</w:style>";
}

const std::string kHeadingStyles =
    style("Heading1", "heading 1", "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/>",
          "<w:jc w:val=\"center\"/>") +
    style("Heading2", "heading 2", "<w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"28\"/>") +
    style("Normal", "Normal", "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>",
          "<w:ind w:firstLineChars=\"200\"/><w:spacing w:line=\"360\" w:lineRule=\"auto\"/>");

class ExtractTest : public ::testing::Test {
 protected:
  FormatProfile extract_from(const DocxBuilder& builder) {
    return extract(builder.write(dir_ / "模板.docx"));
  }
  const Json& at(const FormatProfile& profile, std::string_view key) {
    return profile.json().at(std::string(key));
  }
  TempDir dir_;
};

TEST_F(ExtractTest, TemplateWithoutCommentsOrNumberedHeadings) {
  const FormatProfile profile =
      extract_from(DocxBuilder().styles(kHeadingStyles).body(para("说明文字") + para("正文示例")));
  const Json& json = profile.json();
  EXPECT_EQ(json_text(Json::array({"source", "headings", "headingStyles", "body", "levels", "page",
                                   "tables", "refExample", "spec", "comment_count"})),
            [&] {
              Json keys = Json::array();
              for (const auto& item : json.items()) keys.push_back(item.key());
              return json_text(keys);
            }());
  EXPECT_EQ(json["source"], "模板.docx");
  // Without sample headings, each level's heading style is its heading
  // record's, and the level's requirement is that style's definition.
  Json ids = Json::object();
  for (const auto& [level, entry] : json["headingStyles"].items()) ids[level] = entry["styleId"];
  EXPECT_EQ(json_text(ids), R"({"1": "Heading1", "2": "Heading2"})");
  EXPECT_EQ(json_text(json["headings"]["1"]),
            R"({"styleId": "Heading1", "name": "heading 1", "font": "黑体", "size": "32", )"
            R"("firstLineChars": "", "line": "", "zh_font": "黑体", "sz": 32, "bold": true, )"
            R"("align": "center"})");
  // Heading 2 names only the Latin font Arial: no Chinese font.
  EXPECT_EQ(json_text(json["headings"]["2"]["font"]), R"("")");
  EXPECT_EQ(
      json_text(json["levels"]),
      R"({"1": {"zh_font": "黑体", "sz": 32, "bold": true, "align": "center"}, )"
      R"("2": {"en_font": "Arial", "sz": 28}, "3": {}, "body": {"zh_font": "宋体", "sz": 24, )"
      R"("indent_type": "first", "indent_chars": 2, "line_rule": "auto", "line_val": 360}})");
  EXPECT_EQ(json_text(json["body"]),
            R"({"styleId": "Normal", "name": "Normal", "font": "宋体", "size": "24", )"
            R"("firstLineChars": "200", "line": "360", "zh_font": "宋体", "sz": 24, )"
            R"("indent_type": "first", "indent_chars": 2, "line_rule": "auto", "line_val": 360})");
  EXPECT_EQ(json_text(json["tables"]), R"({"threeLine": null, "note": "模板未检测到表格样例"})");
  EXPECT_EQ(json_text(json["refExample"]), "[]");
  EXPECT_EQ(json_text(json["page"]), "{}");
  EXPECT_EQ(json["comment_count"], 0);
  EXPECT_EQ(json["spec"]["comment_count"], 0);
  EXPECT_EQ(json["spec"]["authoritative_source"], "styles");
  EXPECT_EQ(json["spec"]["note"], "以下规范来自模板的样式定义与示例段落（模板无批注）。");
  EXPECT_TRUE(json["spec"]["page"].is_null());
  EXPECT_TRUE(json["spec"]["h1"].is_null());
  EXPECT_EQ(json["spec"].size(), 5u + 21u);
}

TEST_F(ExtractTest, TemplateWithoutStylesOrCommentsParts) {
  const FormatProfile profile =
      extract_from(DocxBuilder().body(para("第1章 绪论", "Heading1") + para("正文")));
  EXPECT_EQ(json_text(profile.json()["headings"]), "{}");
  EXPECT_TRUE(profile.json()["body"].is_null());
  // A style is known by its name: 「Heading1」, which the styles part lacks,
  // is no heading style.
  EXPECT_EQ(json_text(profile.json()["headingStyles"]), "{}");
  // The heading shows what Word shows without styles (text that is not
  // bold, in no style that states bold, asks for nothing of bold); the
  // short line after it is no prose.
  EXPECT_EQ(json_text(profile.json()["levels"]),
            R"({"1": {"sz": 20, "align": "left", "indent_type": "none", )"
            R"("line_rule": "auto", "line_val": 240, "before_pt": 0, "after_pt": 0}, )"
            R"("2": {}, "3": {}, "body": {}})");
}

TEST_F(ExtractTest, SampleHeadingsGiveHeadingStylesWithCommentOverrides) {
  const FormatProfile profile =
      extract_from(DocxBuilder()
                       .styles(kHeadingStyles)
                       .body(para("第1章 绪论", "Heading1") + para("正文示例") +
                             para("1.1 研究背景", "Heading2"))
                       .comments(comment(0, "一级标题：黑体，小三号，加粗，居中，大纲级别1级") +
                                 comment(1, "二级标题：宋体，四号，大纲级别正文文本")));
  const Json& json = profile.json();
  const Json& h1 = json["headingStyles"]["1"];
  EXPECT_EQ(h1["size"], "小三");  // the comment's size name replaces "32"
  EXPECT_EQ(h1["font"], "黑体");
  EXPECT_EQ(h1["from_comment"], true);
  EXPECT_EQ(h1["outline_level"], 1);
  EXPECT_EQ(h1["outline_from_comment"], true);
  EXPECT_EQ(h1["xml"].get<std::string>().rfind("<w:style ", 0), 0u);
  // Back-filled from levels.1 after the fixed keys.
  EXPECT_EQ(h1["sz"], 30);
  EXPECT_EQ(h1["bold"], true);
  // The comment's keys win in the level entry, what the heading shows
  // stays.
  EXPECT_EQ(json_text(json["levels"]["1"]),
            R"({"zh_font": "黑体", "sz": 30, "bold": true, "align": "center", )"
            R"("indent_type": "none", "line_rule": "auto", "line_val": 240, "before_pt": 0, )"
            R"("after_pt": 0, "size": "小三", "outline_level": 1})");
  // Body-text outline level 0 survives as a value.
  const Json& h2 = json["headingStyles"]["2"];
  EXPECT_EQ(h2["font"], "宋体");
  EXPECT_EQ(h2["size"], "四号");
  EXPECT_EQ(h2["outline_level"], 0);
  EXPECT_EQ(h2["outline_from_comment"], true);
  EXPECT_EQ(json["levels"]["2"]["outline_level"], 0);
  // The style records keep their raw size, with the level's keys after.
  EXPECT_EQ(json["headings"]["1"]["size"], "32");
  EXPECT_EQ(json["headings"]["1"]["sz"], 30);
  EXPECT_EQ(json["comment_count"], 2);
}

TEST_F(ExtractTest, SampleHeadingsInNormalLeaveTheLevelToItsHeadingRecord) {
  const FormatProfile profile =
      extract_from(DocxBuilder()
                       .styles(kHeadingStyles)
                       .body(para("第1章 绪论", "Normal") + para("第2章 方法", "Normal") +
                             para("第3章 结果", "Heading1"))
                       .comments(comment(0, "一级标题：黑体，三号")));
  const Json& json = profile.json();
  // Normal is the most used style of level 1 and no heading style: the
  // level's heading style is its heading record's, the comment over it.
  EXPECT_EQ(json["headingStyles"]["1"]["styleId"], "Heading1");
  EXPECT_EQ(json["headingStyles"]["1"]["size"], "三号");
  EXPECT_EQ(json_text(json["levels"]["1"]),
            R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center", )"
            R"("indent_type": "none", "line_rule": "auto", "line_val": 240, "before_pt": 0, )"
            R"("after_pt": 0, "size": "三号"})");
  EXPECT_EQ(json["spec"]["authoritative_source"], "comments");
}

// Sections under 「第一章」 numbered 「一、」 (level 1 by their number alone)
// in heading 2, more of them than chapters: heading 2 is the sections'
// style, as the fix reads them, and no chapter style.
TEST_F(ExtractTest, NumberedHeadingsInWordsHeadingStylesCountAtTheStylesLevel) {
  const std::string styles = kHeadingStyles + style("Heading3", "heading 3");
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(
      para("第一章 绪论", "Heading1") + para("一、研究背景", "Heading2") +
      para("二、研究意义", "Heading2") + para("1.1.1 国内研究", "Heading3") +
      para("第二章 方法", "Heading1") + para("一、数据", "Heading2") +
      para("二、模型", "Heading2")));
  const Json& hs = profile.json()["headingStyles"];
  EXPECT_EQ(hs["1"]["styleId"], "Heading1");
  EXPECT_EQ(hs["2"]["styleId"], "Heading2");
  EXPECT_EQ(hs["3"]["styleId"], "Heading3");
}

TEST_F(ExtractTest, TieBetweenStylesGoesToTheFirstCounted) {
  const std::string styles = kHeadingStyles + style("ChapterB", "标题 1 备用");
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(
      para("前言") + para("第1章 绪论", "ChapterB") + para("第2章 方法", "Heading1") +
      para("第3章 结果", "Heading1") + para("第4章 讨论", "ChapterB")));
  EXPECT_EQ(profile.json()["headingStyles"]["1"]["styleId"], "ChapterB");
  EXPECT_EQ(profile.json()["headingStyles"]["1"]["name"], "标题 1 备用");
}

TEST_F(ExtractTest, ContentsLinesAreNotCounted) {
  const std::string styles = kHeadingStyles + style("TOC1", "toc 1") +
                             style("Contents2", "内容 2") + style("MyToc", "目录条目");
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(
      para("第1章 绪论", "TOC1") + para("第2章 方法", "TOC1") + para("1.1 背景", "Contents2") +
      para("1.2 意义", "Contents2") + para("第3章 结果", "MyToc") +
      // A contents line copied as plain text, page number at its end.
      para("第4章 讨论12", "Heading2") + para("第4章 讨论15", "Heading2") +
      para("第1章 绪论", "Heading1") + para("1.1 背景", "Heading2")));
  EXPECT_EQ(profile.json()["headingStyles"]["1"]["styleId"], "Heading1");
  EXPECT_EQ(profile.json()["headingStyles"]["2"]["styleId"], "Heading2");
}

TEST_F(ExtractTest, BodyRecordComesFromTheLastParagraphStyleWithABodyName) {
  const std::string normal = style("Normal", "Normal", "<w:rFonts w:eastAsia=\"宋体\"/>");
  const std::string defaults =
      style("DefaultParagraphFont", "Default Paragraph Font", "", "", "character") +
      style("TableNormal", "Normal Table", "<w:sz w:val=\"18\"/>", "", "table");
  {
    const FormatProfile profile = extract_from(DocxBuilder().styles(normal + defaults));
    EXPECT_EQ(profile.json()["body"]["styleId"], "Normal");
    EXPECT_EQ(json_text(profile.json()["levels"]["body"]), R"({"zh_font": "宋体"})");
  }
  {
    // Without paragraphs, a later paragraph style with a body name wins,
    // and a style without a type counts as a paragraph style.
    const std::string body_text =
        "<w:style w:styleId=\"BodyText\"><w:name w:val=\"Body Text\"/><w:rPr><w:sz "
        "w:val=\"21\"/></w:rPr></w:style>";
    const FormatProfile profile = extract_from(DocxBuilder().styles(normal + body_text + defaults));
    EXPECT_EQ(profile.json()["body"]["styleId"], "BodyText");
    EXPECT_EQ(json_text(profile.json()["levels"]["body"]), R"({"sz": 21})");
  }
}

TEST_F(ExtractTest, BodyRecordComesFromTheBodyStyleThatTheParagraphsUseMost) {
  // "Body Text First Indent 2" comes last in the styles part but no
  // paragraph uses it. A paragraph without a style uses the default
  // paragraph style (here the one marked w:default, whatever its id).
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr></w:style>" +
      style("BodyText", "Body Text", "<w:rFonts w:eastAsia=\"仿宋\"/><w:sz w:val=\"24\"/>",
            "<w:ind w:firstLineChars=\"200\"/>") +
      style("a2", "学校样式", "<w:sz w:val=\"24\"/>") +
      style("BodyTextFirstIndent2", "Body Text First Indent 2",
            "<w:rFonts w:ascii=\"Times New Roman\"/>", "<w:spacing w:after=\"120\"/>");
  struct Case {
    const char* name;
    std::string body;
    const char* body_id;
  };
  const Case cases[] = {
      {"only the earlier one is used", para("正文一", "BodyText") + para("正文二", "BodyText"),
       "BodyText"},
      {"the most used one",
       para("一", "BodyText") + para("二", "BodyTextFirstIndent2") + para("三", "BodyText") +
           para("封面"),
       "BodyText"},
      // The school's own style has no body name; the unstyled cover lines
      // use the default style.
      {"the default style by its paragraphs without a style",
       para("封面") + para("正文一", "a2") + para("正文二", "a2"), "a"},
      {"a tie goes to the later style",
       para("一", "BodyText") + para("二", "BodyTextFirstIndent2") + para("三"),
       "BodyTextFirstIndent2"},
      {"none used: the last one", para("第1章 绪论", "Heading1") + para("正文", "a2"),
       "BodyTextFirstIndent2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(c.body));
    EXPECT_EQ(profile.json()["body"]["styleId"], c.body_id);
  }
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(cases[0].body));
  EXPECT_EQ(json_text(profile.json()["levels"]["body"]),
            R"({"zh_font": "仿宋", "sz": 24, "indent_type": "first", "indent_chars": 2})");
}

TEST_F(ExtractTest, ALatinAsciiFontIsNoChineseFontRequirement) {
  // The body style names only Times New Roman (its Chinese font comes from
  // the document defaults); the heading style names 宋体 in its ASCII slot.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr>"
      "</w:rPrDefault></w:docDefaults>" +
      style("Normal", "Normal",
            "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>"
            "<w:sz w:val=\"24\"/>") +
      style("Heading1", "heading 1", "<w:rFonts w:ascii=\"宋体\"/><w:sz w:val=\"32\"/>");
  const FormatProfile profile = extract_from(
      DocxBuilder().styles(styles).body(para("第1章 绪论", "Heading1") + para("正文")));
  const Json& json = profile.json();
  EXPECT_EQ(json["body"]["font"], "");
  // The body's Chinese font is the one the defaults give it.
  EXPECT_EQ(json_text(json["levels"]["body"]),
            R"({"en_font": "Times New Roman", "sz": 24, "zh_font": "宋体"})");
  EXPECT_EQ(json["headings"]["1"]["font"], "宋体");
  EXPECT_EQ(json["headingStyles"]["1"]["font"], "宋体");
  // The heading's number shows the 宋体 of the ASCII slot, its Chinese font.
  EXPECT_EQ(only(json["levels"]["1"], kFonts),
            R"({"zh_font": "宋体", "en_font": "宋体", "sz": 32})");
}

// A template converted from .doc by LibreOffice names each font with its
// alternates; every requirement names the first family alone.
TEST_F(ExtractTest, FontsWithAlternatesGiveTheirFirstFamily) {
  const std::string styles =
      style("Normal", "Normal",
            "<w:rFonts w:ascii=\"Times New Roman;Times\" w:eastAsia=\"宋体;SimSun\" "
            "w:hAnsi=\"Times New Roman;Times\"/><w:sz w:val=\"24\"/>") +
      style("Heading1", "heading 1", "<w:rFonts w:eastAsia=\"黑体，SimHei\"/><w:sz w:val=\"32\"/>");
  const FormatProfile profile = extract_from(
      DocxBuilder().styles(styles).body(para("第1章 绪论", "Heading1") + para("正文")));
  const Json& json = profile.json();
  EXPECT_EQ(json_text(json["levels"]["body"]),
            R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24})");
  EXPECT_EQ(json["body"]["font"], "宋体");
  EXPECT_EQ(only(json["levels"]["1"], kFonts), R"({"zh_font": "黑体", "sz": 32})");
  EXPECT_EQ(json["headings"]["1"]["font"], "黑体");
  EXPECT_EQ(json["headingStyles"]["1"]["font"], "黑体");
}

// The first family decides whether an ASCII-only font is a Chinese font.
TEST_F(ExtractTest, AnAsciiFontWithAlternatesIsChineseOnlyWhenItsFirstFamilyIs) {
  struct Case {
    const char* fonts;  // the w:rFonts of Heading1
    const char* font;   // its style record's and heading entry's font
    const char* level;  // levels.1
  };
  const Case cases[] = {
      {R"(<w:rFonts w:ascii="SimSun;宋体"/>)", "SimSun",
       R"({"zh_font": "SimSun", "en_font": "SimSun", "sz": 32})"},
      {R"(<w:rFonts w:ascii="Times New Roman;Times"/>)", "",
       R"({"en_font": "Times New Roman", "sz": 32})"},
      // A Chinese alternate behind a Latin family makes no Chinese font.
      {R"(<w:rFonts w:ascii="Times New Roman;SimSun"/>)", "",
       R"({"en_font": "Times New Roman", "sz": 32})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fonts);
    const std::string styles =
        style("Heading1", "heading 1", std::string(c.fonts) + "<w:sz w:val=\"32\"/>");
    const FormatProfile profile = extract_from(
        DocxBuilder().styles(styles).body(para("第1章 绪论", "Heading1") + para("正文")));
    const Json& json = profile.json();
    EXPECT_EQ(json["headings"]["1"]["font"], c.font);
    EXPECT_EQ(json["headingStyles"]["1"]["font"], c.font);
    EXPECT_EQ(only(json["levels"]["1"], kFonts), c.level);
  }
}

TEST_F(ExtractTest, TheContentsPageGivesNoSamples) {
  // The contents page lists 参考文献 and 附录 with their page numbers; the
  // reference examples and the formats come from the pages themselves, the
  // reference list lying more than 60 paragraphs after its contents line.
  const std::string tab = "<w:r><w:tab/></w:r>";
  const auto line = [&](std::string_view title, std::string_view page, std::string_view style) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(style) + "\"/></w:pPr><w:r><w:t>" +
           std::string(title) + "</w:t></w:r>" + tab + "<w:r><w:t>" + std::string(page) +
           "</w:t></w:r></w:p>";
  };
  const auto formatted = [](std::string_view text, std::string_view rpr) {
    return "<w:p><w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t>" + std::string(text) +
           "</w:t></w:r></w:p>";
  };
  std::string body = para("目录") + line("参考文献", "45", "Plain") + line("附录", "52", "TOC1");
  for (int i = 0; i < 60; ++i) body += para("正文段落。");
  body += formatted("参考文献", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"30\"/>") +
          formatted("[1] 张三. 论文格式研究[J]. 学报, 2020.", "<w:sz w:val=\"21\"/>") +
          formatted("附录", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/>") +
          formatted("附录内容。", "<w:sz w:val=\"18\"/>");
  const std::string styles = style("Plain", "Plain", "<w:sz w:val=\"24\"/>") +
                             style("TOC1", "toc 1", "<w:sz w:val=\"24\"/>");
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles).body(body));
  const Json& levels = profile.json()["levels"];
  EXPECT_EQ(json_text(profile.json()["refExample"]),
            R"(["[1] 张三. 论文格式研究[J]. 学报, 2020."])");
  EXPECT_EQ(only(levels["reference_heading"], kFonts), R"({"zh_font": "黑体", "sz": 30})");
  EXPECT_EQ(only(levels["reference"], kFonts), R"({"sz": 21})");
  EXPECT_EQ(only(levels["appendix_title"], kFonts), R"({"zh_font": "黑体", "sz": 32})");
  EXPECT_EQ(only(levels["appendix"], kFonts), R"({"sz": 18})");
}

TEST_F(ExtractTest, HeadingStyleRecordsNeedABuiltInHeadingStyleOrANumberedName) {
  const std::string styles = style("1", "heading 1", "<w:sz w:val=\"30\"/>") +
                             style("a3", "标题 3", "<w:sz w:val=\"24\"/>") +
                             style("Heading2", "Custom", "<w:sz w:val=\"26\"/>") +
                             style("x", "标题 2 新", "<w:sz w:val=\"28\"/>") +
                             style("Heading4", "heading 4");
  const FormatProfile profile = extract_from(DocxBuilder().styles(styles));
  const Json& headings = profile.json()["headings"];
  // "heading 1" under id "1" is Word's built-in heading style as Chinese
  // Word writes it; of level 2, the style named after 标题 2 (the id
  // 「Heading2」 of a style named Custom says nothing); level 4 is not kept.
  EXPECT_EQ(json_text(Json::array(
                {headings["1"]["styleId"], headings["3"]["styleId"], headings["2"]["styleId"]})),
            R"(["1", "a3", "x"])");
  EXPECT_EQ(headings.size(), 3u);
  EXPECT_EQ(headings.begin().key(), "1");
  EXPECT_EQ(headings["1"]["size"], "30");
}

TEST_F(ExtractTest, ReferenceExamplesAreTakenFromSixtyParagraphs) {
  std::string body = para("第1章 绪论") + para("[0] 不在参考文献之后") + para("参考文献");
  for (int i = 1; i <= 70; ++i) body += para("  [" + std::to_string(i) + "] 作者. 题名[J]. 2020.");
  const FormatProfile profile = extract_from(DocxBuilder().body(body));
  const Json& refs = profile.json()["refExample"];
  ASSERT_EQ(refs.size(), 8u);
  EXPECT_EQ(refs[0], "[1] 作者. 题名[J]. 2020.");
  EXPECT_EQ(refs[7], "[8] 作者. 题名[J]. 2020.");

  // Only the heading and the 59 paragraphs after it are read.
  std::string late = para("参考文献");
  for (int i = 0; i < 56; ++i) late += para("说明");
  for (int i = 1; i <= 10; ++i) late += para("[" + std::to_string(i) + "] 条目");
  const FormatProfile window = extract_from(DocxBuilder().body(late));
  EXPECT_EQ(json_text(window.json()["refExample"]), R"(["[1] 条目", "[2] 条目", "[3] 条目"])");
}

TEST_F(ExtractTest, TheReferenceListIsTheTitleWithEntriesUnderIt) {
  // A template's guide has a section titled 参考文献 that only talks about
  // references; the list comes later under a title of its own, and an
  // achievements list after it numbers its items too. The samples are the
  // list's own, as the fix finds it.
  const auto formatted = [](std::string_view text, std::string_view rpr) {
    return "<w:p><w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t>" + std::string(text) +
           "</w:t></w:r></w:p>";
  };
  const std::string body =
      para("第1章 绪论") + formatted("参考文献", "<w:sz w:val=\"28\"/>") +
      para("参考文献请用管理软件生成，编号与正文引用一致。") + para("第2章 方法") +
      para("正文段落。") +
      formatted("参考文献", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/>") +
      formatted("[1] 张三. 论文格式研究[J]. 学报, 2020.", "<w:sz w:val=\"21\"/>") +
      para("[2] 李四. 排版方法[M]. 北京: 出版社, 2019.") + para("附录") + para("[1] 期刊论文一");
  const FormatProfile profile = extract_from(DocxBuilder().body(body));
  const Json& levels = profile.json()["levels"];
  EXPECT_EQ(only(levels["reference_heading"], kFonts), R"({"zh_font": "黑体", "sz": 32})");
  // Its two entries disagree on their size: the style's, which states
  // none, stands, and the profile says so.
  EXPECT_EQ(only(levels["reference"], kFonts), "{}");
  EXPECT_EQ(json_text(profile.json()["shownDisagreements"]), R"({"reference": ["sz"]})");
  EXPECT_EQ(
      json_text(profile.json()["refExample"]),
      R"(["[1] 张三. 论文格式研究[J]. 学报, 2020.", "[2] 李四. 排版方法[M]. 北京: 出版社, 2019."])");
}

TEST(RefExamples, LinesInsideParagraphsAndNumbersInAnyScript) {
  std::vector<docxutils::ParagraphRecord> records(3);
  records[0].text = "参考文献";
  records[1].text = "[1] 甲\n[2] 乙\r\n 说明 [3] 丙\u2028[４] 丁";
  records[2].text = "[x] 戊";
  const docxutils::StyleMap styles;
  EXPECT_EQ(json_text(Json(detail::ref_examples(records, styles))),
            R"(["[1] 甲", "[2] 乙", "[４] 丁"])");
  records[0].text = "目录";
  EXPECT_TRUE(detail::ref_examples(records, styles).empty());
}

TEST(TablesVerdict, FirstTableDecides) {
  using docxutils::BorderMap;
  struct Case {
    std::vector<BorderMap> tables;
    std::string expected;
  };
  const std::string three = R"({"threeLine": true, "note": "模板首表判定为三线表"})";
  const std::string other =
      R"({"threeLine": false, "note": "模板首表含竖线/左右边线（非标准三线表）"})";
  BorderMap top_bottom;
  top_bottom.top = "single";
  top_bottom.bottom = "double";
  BorderMap with_inside_h = top_bottom;
  with_inside_h.insideH = "single";
  BorderMap with_left = top_bottom;
  with_left.left = "single";
  BorderMap with_inside_v = top_bottom;
  with_inside_v.insideV = "single";
  BorderMap top_only;
  top_only.top = "single";
  const std::vector<Case> cases = {
      {{top_bottom}, three},           {{with_inside_h}, three}, {{with_left}, other},
      {{with_inside_v}, other},        {{top_only}, other},      {{BorderMap{}}, other},
      {{top_only, top_bottom}, other},
  };
  for (const Case& c : cases) EXPECT_EQ(json_text(detail::tables_verdict(c.tables)), c.expected);
}

TEST_F(ExtractTest, FirstTableWithTopAndBottomBordersIsAThreeLineTable) {
  const std::string table =
      "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:left w:val=\"none\"/>"
      "<w:bottom w:val=\"single\"/><w:right w:val=\"nil\"/></w:tblBorders></w:tblPr>"
      "<w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  const FormatProfile profile = extract_from(DocxBuilder().body(table));
  EXPECT_EQ(profile.json()["tables"]["threeLine"], true);
  EXPECT_EQ(profile.json()["tables"]["note"], "模板首表判定为三线表");
}

// The margins are those of the section that holds the first chapter: a
// cover or a front page often has margins and a gutter of its own.
TEST_F(ExtractTest, TheMarginsOfTheBodySection) {
  const auto sect = [](std::string_view top, std::string_view gutter) {
    return "<w:sectPr><w:pgMar w:top=\"" + std::string(top) + "\" w:gutter=\"" +
           std::string(gutter) + "\"/></w:sectPr>";
  };
  const auto ending = [](std::string_view text, const std::string& sect_pr) {
    return "<w:p><w:pPr>" + sect_pr + "</w:pPr><w:r><w:t>" + std::string(text) +
           "</w:t></w:r></w:p>";
  };
  struct Case {
    const char* name;
    std::string body;
    const char* page;
  };
  const Case cases[] = {
      {"the chapter's section, not the cover's",
       ending("硕士学位论文", sect("1418", "567")) + para("摘  要") +
           ending("摘要的正文写在这里，概括全文的主要内容。", sect("1440", "0")) +
           para("第一章 绪论", "Heading1") + para("绪论的正文。") + sect("1701", "0"),
       R"({"top": "1701", "gutter": "0"})"},
      {"a chapter that ends its own section",
       ending("硕士学位论文", sect("1418", "567")) + ending("第1章 绪论", sect("1474", "284")) +
           para("绪论的正文。") + sect("1701", "0"),
       R"({"top": "1474", "gutter": "284"})"},
      {"without a chapter, the last section",
       ending("封面", sect("1418", "567")) + para("正文。") + sect("1701", "0"),
       R"({"top": "1701", "gutter": "0"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormatProfile profile = extract_from(DocxBuilder().styles(kHeadingStyles).body(c.body));
    EXPECT_EQ(json_text(profile.json()["page"]), c.page);
  }
}

TEST_F(ExtractTest, StructuralCategoriesAndMarginsReachTheProfile) {
  const FormatProfile profile = extract_from(
      DocxBuilder()
          .body(std::string(
                    "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>摘  要</w:t></w:r></w:p>"
                    "<w:p><w:r><w:rPr><w:sz "
                    "w:val=\"24\"/></w:rPr><w:t>本文研究……</w:t></w:r></w:p>") +
                "<w:sectPr><w:pgMar w:top=\"1701\" w:bottom=\"1417\"/></w:sectPr>")
          .comments(comment(0, "页边距：上3cm，下2.5cm") + comment(1, "参考文献：宋体五号")));
  const Json& json = profile.json();
  EXPECT_EQ(json_text(json["page"]), R"({"top": "1701", "bottom": "1417"})");
  EXPECT_EQ(json_text(json["spec"]["page"]), R"({"top_cm": 3.0, "bottom_cm": 2.5})");
  // Comment categories first, then what the sample pages added; each also
  // stands under its own key in `levels`, after the four fixed entries.
  Json keys = Json::array();
  for (const auto& item : json["levels"].items()) keys.push_back(item.key());
  EXPECT_EQ(json_text(keys),
            R"(["1", "2", "3", "body", "reference", "abstract_title", "abstract"])");
  EXPECT_EQ(json["spec"]["reference"], json["levels"]["reference"]);
  EXPECT_EQ(only(json["levels"]["abstract_title"], {"align"}), R"({"align": "center"})");
  EXPECT_EQ(only(json["spec"]["abstract"], kFonts), R"({"sz": 24})");
  EXPECT_TRUE(json["spec"]["h1"].is_null());
}

// A paragraph with comment `id` set on its text.
std::string marked(int id, std::string_view text, std::string_view style = {}) {
  const std::string n = std::to_string(id);
  std::string xml = "<w:p>";
  if (!style.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + std::string(style) + "\"/></w:pPr>";
  return xml + "<w:commentRangeStart w:id=\"" + n + "\"/><w:r><w:t>" + std::string(text) +
         "</w:t></w:r><w:commentRangeEnd w:id=\"" + n + "\"/><w:r><w:commentReference w:id=\"" + n +
         "\"/></w:r></w:p>";
}

TEST_F(ExtractTest, CommentsStateTheRequirementOfTheParagraphTheyMark) {
  // The chapter headings' comments say 小二; those on 参考文献 and 附录 (in
  // heading 1, likened by their words to a chapter heading) and on 摘要,
  // 目录 and 致谢 say 二号. Each states its own title's size, and the
  // chapters keep 小二, however the comments are ordered.
  const std::string prose = "本章介绍论文的研究背景、研究内容与全文的组织结构，共分三节。";
  const std::string body =
      para("本科毕业论文") + marked(0, "摘要", "Heading1") + para(prose) +
      para("关键词：格式；检查") + marked(1, "目录", "Heading1") +
      marked(2, "第1章 绪论", "Heading1") + marked(3, "1.1 研究背景", "Heading2") +
      marked(4, prose) + marked(5, "1.2 研究内容", "Heading2") + para(prose) +
      marked(6, "第2章 方法", "Heading1") + marked(7, "2.1 方法概述", "Heading2") +
      marked(8, "2.1.1 数据") + para(prose) + marked(9, "2.1.2 模型") + para(prose) +
      marked(10, "参考文献", "Heading1") + para("[1] 张三. 论文格式研究[J]. 学报, 2020.") +
      marked(11, "附录A 程序", "Heading1") + para(prose) + marked(12, "致谢", "Heading1") +
      marked(13, prose);
  const std::string comments =
      comment(0, "一级标题：黑体二号，居中") + comment(1, "黑体二号，居中") +
      comment(2, "章标题：黑体小二号，居中") + comment(3, "黑体四号") +
      comment(4, "宋体小四，首行缩进2字符") + comment(5, "黑体四号") +
      comment(6, "黑体小二号，居中") + comment(7, "黑体小三号") + comment(8, "宋体小四") +
      comment(9, "宋体四号") + comment(10, "一级标题：黑体二号，居中") +
      comment(11, "一级标题：黑体二号，居中") + comment(12, "黑体二号，居中") +
      // On prose, a comment that names what it governs goes by its words.
      comment(13, "脚注：宋体小五号") +
      // A comment that marks no paragraph goes by its words.
      comment(14, "正文：1.5倍行距");
  const FormatProfile profile =
      extract_from(DocxBuilder().styles(kHeadingStyles).body(body).comments(comments));
  const Json& spec = at(profile, "spec");
  const Json& cats = spec.at("cats");
  const std::vector<std::pair<std::string, std::string>> sizes = {{"abstract_title", "二号"},
                                                                  {"toc", "二号"},
                                                                  {"h1", "小二"},
                                                                  {"h2", "四号"},
                                                                  {"body", "小四"},
                                                                  {"h3", "小四"},
                                                                  {"reference_heading", "二号"},
                                                                  {"appendix_title", "二号"},
                                                                  {"ack_title", "二号"},
                                                                  {"footnote", "小五"}};
  for (const auto& [key, size] : sizes) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(cats.contains(key));
    EXPECT_EQ(cats.at(key).at("size"), size);
  }
  EXPECT_EQ(json_text(cats.at("body")),
            R"({"zh_font": "宋体", "size": "小四", "sz": 24, "indent_chars": 2, )"
            R"("indent_type": "first", "line_rule": "auto", "line_val": 360})");
  EXPECT_EQ(at(profile, "levels").at("1").at("size"), "小二");
  EXPECT_EQ(at(profile, "headingStyles").at("1").at("size"), "小二");

  // The second section heading's 小三 loses to the 四号 of two others; of
  // the two level-3 comments, the one on the first level-3 heading wins.
  const Json& disputes = spec.at("disputes");
  ASSERT_EQ(disputes.size(), 2u);
  EXPECT_EQ(json_text(disputes[0]),
            R"({"category": "h2", "aspect": "size", "rule": "majority", )"
            R"("taken": {"size": "四号", "sz": 28}, "comments": [)"
            R"({"id": "3", "text": "黑体四号", "paragraph": "1.1 研究背景", )"
            R"("value": {"size": "四号", "sz": 28}, "taken": true}, )"
            R"({"id": "5", "text": "黑体四号", "paragraph": "1.2 研究内容", )"
            R"("value": {"size": "四号", "sz": 28}, "taken": true}, )"
            R"({"id": "7", "text": "黑体小三号", "paragraph": "2.1 方法概述", )"
            R"("value": {"size": "小三", "sz": 30}, "taken": false}]})");
  EXPECT_EQ(disputes[1]["category"], "h3");
  EXPECT_EQ(disputes[1]["rule"], "nearest");

  // The summary says which comments disagreed.
  const std::string summary = profile::profile_summary_block(profile);
  EXPECT_NE(summary.find("\n- 批注不一致：二级标题的字号按多数批注取 四号（2/3 条）；未采用：批注「"
                         "黑体小三号」（标于「2.1 方法概述」）写 小三\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(
      summary.find("\n- 批注不一致：三级标题的字号各批注所写不一，取离首个三级标题最近的批注所写 "
                   "小四；未采用：批注「宋体四号」（标于「2.1.2 模型」）写 四号\n"),
      std::string::npos)
      << summary;
}

TEST_F(ExtractTest, DamagedTemplatesFail) {
  EXPECT_THROW(extract(dir_ / "missing.docx"), docxutils::ZipError);
  EXPECT_THROW(extract(testing::write_bytes(dir_ / "plain.docx", "no archive")),
               docxutils::ZipError);
  EXPECT_THROW(extract(DocxBuilder().without("word/document.xml").write(dir_ / "empty.docx")),
               docxutils::ZipError);
  EXPECT_THROW(extract(DocxBuilder().document("<w:document").write(dir_ / "bad.docx")),
               docxutils::XmlError);
  EXPECT_THROW(extract(DocxBuilder().comments_part("<w:comments>").write(dir_ / "badc.docx")),
               docxutils::XmlError);
}

TEST(SourceName, FileNamePartOfEitherSeparator) {
  EXPECT_EQ(detail::source_name("/tmp/a/模板.docx"), "模板.docx");
  EXPECT_EQ(detail::source_name("C:\\学校\\模板.docx"), "模板.docx");
  EXPECT_EQ(detail::source_name("模板.docx"), "模板.docx");
  EXPECT_EQ(detail::source_name("dir/"), "");
}

TEST(IsHeadingStyleId, ByItsNameAlone) {
  const auto entry = [](const char* name) {
    docxutils::StyleEntry e;
    e.name = std::string(name);
    return e;
  };
  const docxutils::StyleEntry named = entry("HEADING custom");
  const docxutils::StyleEntry chinese = entry("我的标题");
  const docxutils::StyleEntry plain = entry("Normal");
  EXPECT_TRUE(is_heading_style_id("x", &named));
  EXPECT_TRUE(is_heading_style_id("x", &chinese));
  EXPECT_FALSE(is_heading_style_id("x", &plain));
  EXPECT_FALSE(is_heading_style_id("Heading3", nullptr));
  EXPECT_FALSE(is_heading_style_id("heading1", nullptr));
  EXPECT_FALSE(is_heading_style_id("Heading4", &plain));
}

// The sample template of examples/ gives exactly the checked-in profile.
TEST(ExtractGolden, SampleTemplate) {
  const std::filesystem::path root = DVN_SOURCE_DIR;
  const FormatProfile profile = extract(root / "examples" / "template.docx");
  EXPECT_EQ(profile.dump(), base::read_file(root / "tests" / "data" / "template_profile.json"));
}

}  // namespace
}  // namespace dvn::format_profile
