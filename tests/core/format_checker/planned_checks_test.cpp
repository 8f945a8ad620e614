/*
 * Checks what the format checker plans to change in a thesis and what it leaves to the user, down
 * to the wording, order, severity and fix step of the findings. Small helpers build body XML,
 * fixtures::reading_of writes it as a .docx and reads it back together with a JSON profile, and
 * the planner under test turns that reading into Issues. Most comparisons then flatten the Issues
 * to "severity|message" strings, which can be cut to the paragraph they name or filtered by its
 * label. A planned change must carry a fix step and a manual item must carry none, so the two
 * kinds are flattened separately.
 */
#include "dvn/core/format_checker/planned_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "core/format_checker/reading_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::format_checker {
namespace {

using base::Json;
using Lines = std::vector<std::string>;
namespace lc = dvn::testing::list_cases;
using dvn::testing::para;

// The Latin fonts stay fixed at Times New Roman, so paragraphs built with this differ only in the
// East Asian font, the one a profile's zh_font asks for. The name goes into the attribute
// unescaped, so it must hold no XML special characters.
std::string font(std::string_view east_asia) {
  return "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"" +
         std::string(east_asia) + "\"/>";
}

// Margins are in twips, about 567 to the centimetre: the default bottom of 1417 is 2.5 cm and the
// fixed sides of 1701 are 3.0 cm. The values are strings so that a test can also pass one that is
// no number, such as "3cm".
std::string page(std::string_view top, std::string_view bottom = "1417") {
  return "<w:sectPr><w:pgMar w:top=\"" + std::string(top) + "\" w:bottom=\"" + std::string(bottom) +
         "\" w:left=\"1701\" w:right=\"1701\"/></w:sectPr>";
}

// Gives each Issue as "severity|message" in its original order, so that one vector comparison
// covers severity, wording, order and count.
Lines as_lines(const std::vector<Issue>& issues) {
  Lines out;
  for (const Issue& i : issues) {
    // A planned change has to name the step that carries it out. The check does not stop the loop,
    // so the caller still gets every line to compare.
    EXPECT_NE(i.fix, FixStep::none) << i.msg;
    out.push_back(i.severity + "|" + i.msg);
  }
  return out;
}

// The profile is JSON text, and the text "null" stands for having no profile. No numbering part
// can be passed here, so tests with lists call reading_of themselves.
Lines paragraph_changes(std::string_view body, const char* profile, std::string_view styles = "") {
  return as_lines(
      planned_paragraph_changes(fixtures::reading_of(body, styles, base::parse_json(profile))));
}

// What the findings name: 「<label>「<excerpt>…」」 of each.
Lines named(const Lines& findings) {
  Lines out;
  // Cuts at the first full-width colon, which normally stands between the excerpt and the changes.
  // A colon inside the excerpt cuts earlier, and a finding without one is kept whole because
  // substr takes npos as "to the end".
  for (const std::string& f : findings) out.push_back(f.substr(0, f.find("：")));
  return out;
}

// The findings that name `label`.
Lines of(const Lines& findings, std::string_view label) {
  Lines out;
  for (const std::string& f : findings) {
    // The bar before the label and the bracket after it tie the match to the start of the message.
    // Without them 正文 would also match where the word merely occurs in an excerpt or in the
    // description of a change.
    if (f.find("|" + std::string(label) + "「") != std::string::npos) out.push_back(f);
  }
  return out;
}

Lines margin_changes(std::string_view body, const char* profile) {
  return as_lines(
      planned_margin_changes(fixtures::reading_of(body, "", base::parse_json(profile))));
}

// --- margins ---------------------------------------------------------------

TEST(PlannedMarginChanges, ToleranceSidesAndSections) {
  // This one paragraph gives every case some text; the section properties placed after it are what
  // the cases vary.
  const std::string text = para("正文。");
  struct Case {
    const char* name;
    std::string body;
    const char* profile;
    Lines expected;
  };
  // The first two cases sit on either side of the tolerance: 2.99 cm is about 1695 twips, 6 from
  // 1701, while 2.98 cm is about 1689, 12 away. A spec value is printed as the profile writes it
  // ("2.80", 2.5, 3), and a value given in twips is converted to two decimals, so 284 becomes
  // 0.50cm. In the landscape case the left margin is asked for the portrait bottom, 1417, and has
  // it; top and bottom are asked for 1474 and are reported.
  const Case cases[] = {
      // 1701 twips are 3.0 cm; 10 twips either way conform.
      {"within ten twips", text + page("1701"), R"({"spec": {"page": {"top_cm": 2.99}}})", {}},
      {"outside ten twips",
       text + page("1701"),
       R"({"spec": {"page": {"top_cm": 2.98}}})",
       {"中|页边距上边应为 2.98cm（批注），当前约 3.0cm，不符。"}},
      {"the value as the profile states it",
       text + page("1701"),
       R"({"spec": {"page": {"top_cm": "2.80", "bottom_cm": 2.5}}})",
       {"中|页边距上边应为 2.80cm（批注），当前约 3.0cm，不符。"}},
      {"a side the section leaves unset",
       text + "<w:sectPr><w:pgMar w:top=\"1417\"/></w:sectPr>",
       R"({"spec": {"page": {"top_cm": 2.5, "left_cm": 3}}})",
       {"中|页边距左边应为 3cm（批注），当前未设置。"}},
      {"the first section that differs gives the value",
       para("封面。", "", "", page("1417")) + text + page("1701"),
       R"({"spec": {"page": {"top_cm": 2.5}}})",
       {"中|页边距上边应为 2.5cm（批注），当前约 3.0cm，不符。"}},
      {"a manual profile names the form",
       text + page("1701"),
       R"({"manual": true, "spec": {"page": {"top_cm": 2}}})",
       {"中|页边距上边应为 2cm（手动填写），当前约 3.0cm，不符。"}},
      {"unreadable sides ask for nothing",
       text + page("1701"),
       R"({"spec": {"page": {"top_cm": "三厘米", "bottom_cm": null}}})",
       {}},
      {"no page", text + page("1701"), R"({"spec": {"page": null}})", {}},
      {"no profile", text + page("1701"), "null", {}},
      // The template's page set-up asks where no comment states a side,
      // in its own twips: 1474 is 2.60 cm, 1418 conforms to 1417.
      {"the template's page set-up",
       text + page("1701"),
       R"({"page": {"top": "1440", "bottom": "1418", "left": "1701", "right": "1474"}})",
       {"中|页边距上边应为 2.54cm（模板页面设置），当前约 3.0cm，不符。",
        "中|页边距右边应为 2.60cm（模板页面设置），当前约 3.0cm，不符。"}},
      {"a comment wins over the page set-up, side by side",
       text + page("1701"),
       R"({"page": {"top": "1440", "right": "1474"}, "spec": {"page": {"top_cm": 2.5}}})",
       {"中|页边距上边应为 2.5cm（批注），当前约 3.0cm，不符。",
        "中|页边距右边应为 2.60cm（模板页面设置），当前约 3.0cm，不符。"}},
      // A side corrected in the confirmation window carries its twips
      // beside the centimetres; the other sides stay as confirmed.
      {"a correction of the confirmation window",
       text + page("1701"),
       R"({"page": {"top": "1440", "right": "1474"},
           "spec": {"page": {"top_cm": "2.8", "top": "1587"}}})",
       {"中|页边距上边应为 2.80cm（确认窗口修改），当前约 3.0cm，不符。",
        "中|页边距右边应为 2.60cm（模板页面设置），当前约 3.0cm，不符。"}},
      {"the gutter of the page set-up",
       text + page("1701"),
       R"({"page": {"top": "1701", "gutter": "284"}})",
       {"中|装订线应为 0.50cm（模板页面设置），当前未设置。"}},
      {"no gutter where a comment states the left margin",
       text + page("1701"),
       R"({"page": {"gutter": "284"}, "spec": {"page": {"left_cm": 3}}})",
       {}},
      // A landscape section takes the portrait page's left margin at its
      // top and its top margin at its right.
      {"a landscape section gets them turned",
       text + "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
              "<w:pgMar w:top=\"1701\" w:bottom=\"1417\" w:left=\"1417\" w:right=\"1701\"/>"
              "</w:sectPr>",
       R"({"page": {"top": "1701", "bottom": "1417", "left": "1474", "right": "1474"}})",
       {"中|横向页的页边距上边应为 2.60cm（模板页面设置），当前约 3.0cm，不符。",
        "中|横向页的页边距下边应为 2.60cm（模板页面设置），当前约 2.5cm，不符。"}},
  };
  // The whole vector is compared, so a finding too many, one missing or two swapped fails the
  // case. The case name is printed to tell which row of the table it was.
  for (const Case& c : cases) EXPECT_EQ(margin_changes(c.body, c.profile), c.expected) << c.name;
}

TEST(PlannedMarginChanges, AMarginThatIsNoWholeNumberRaisesAsTheFixDoes) {
  // The requirement for the top makes the checker convert "3cm" to a number, and the error must
  // reach the caller instead of turning into a finding. In the second half only the left side is
  // asked for; its 1701 twips meet 3 cm, so the result is empty.
  EXPECT_THROW(margin_changes(para("正文。") + page("3cm"), R"({"spec": {"page": {"top_cm": 2}}})"),
               docxutils::XmlError);
  // Without a requirement for the side nothing reads it.
  EXPECT_TRUE(margin_changes(para("正文。") + page("3cm"), R"({"spec": {"page": {"left_cm": 3}}})")
                  .empty());
}

// A section that ends inside the body is set by the paragraph that holds
// its properties: that paragraph is named.
TEST(PlannedParagraphChanges, TheParagraphThatEndsASectionToSet) {
  // Two sections: the first ends at 正文一段。 with a top of 1701 twips, the second at the end of the
  // body with 1417. The profile asks for 2.5 cm, about 1417 twips, so the first is the one to be
  // set.
  const std::string body = para("第一章 绪论") + para("正文一段。", "", "", page("1701")) +
                           para("正文二段。") + page("1417");
  const Lines got = paragraph_changes(body, R"({"spec": {"page": {"top_cm": 2.5}}})");
  // Looks for the first finding whose excerpt starts with the text and tells whether it ends with
  // the note about margins. False therefore means either that the paragraph has no finding or that
  // its finding lacks the note; a finding about other changes alone does not count.
  const auto sets_margins = [&](std::string_view text) {
    for (const std::string& f : got) {
      if (f.find("「" + std::string(text)) != std::string::npos) {
        return f.ends_with("；本节页边距将按要求设置。");
      }
    }
    return false;
  };
  EXPECT_TRUE(sets_margins("正文一段。")) << ::testing::PrintToString(got);
  // The last section's properties stand in the body, after every paragraph.
  EXPECT_FALSE(sets_margins("正文二段。"));
  EXPECT_FALSE(sets_margins("第一章"));
}

// --- what a paragraph is formatted as -----------------------------------------

constexpr const char* kFontProfile =
    R"({"levels": {"1": {"zh_font": "黑体"}, "body": {"zh_font": "宋体"}}})";

TEST(PlannedParagraphChanges, TheParagraphsTheFixFormats) {
  // The profile asks for 黑体 in headings and 宋体 in body text, so 楷体 is wrong for both. A paragraph
  // in this font that is missing from the result was left alone, not found to conform.
  const std::string kai = font("楷体");
  const std::string table =
      "<w:tbl><w:tr><w:tc>" + para("表内文字", "", kai) + "</w:tc></w:tr></w:tbl>";
  // 研究方法。 is the control: it is body text already in 宋体, so it yields no finding although it is a
  // paragraph the checker formats.
  const std::string body = para("东澜理工大学", "", kai) + para("第一章 绪论", "", kai) +
                           para("研究背景。", "", kai) + table + para("参考文献……12", "", kai) +
                           para("研究方法。", "", font("宋体")) + para("参考文献", "", kai) +
                           para("[1] 张三. 论文[J]. 学报, 2020.", "", kai);
  // The cover line, the table's text and the contents line stay as they
  // are; a heading and body text are formatted, the reference list by its
  // own requirement (none here).
  EXPECT_EQ(named(paragraph_changes(body, kFontProfile)),
            (Lines{"中|一级标题「第一章 绪论…」", "低|正文「研究背景。…」"}));
}

TEST(PlannedParagraphChanges, CloseChapterLinesAreHeadingsAndSentencesBodyText) {
  // Opens with "1 " as a numbered heading would, but reads as a sentence, so it has to be labelled
  // 正文 and not as a heading.
  const std::string sentence =
      "1 本章首先介绍研究背景与意义，随后概述国内外研究现状并给出论文的组织结构安排。";
  const std::string kai = font("楷体");
  // The gap is the distance between the two chapter lines in paragraphs: 1 puts them next to each
  // other, 3 leaves two empty paragraphs between them and 4 leaves three. The findings must be the
  // same for each, and the empty paragraphs add none.
  for (const int gap : {1, 3, 4}) {
    SCOPED_TRACE(gap);
    std::string body = para("第一章 绪论", "", kai);
    for (int k = 1; k < gap; ++k) body += para("");
    body += para("第二章 方法", "", kai) + para(sentence, "", kai);
    EXPECT_EQ(named(paragraph_changes(body, kFontProfile)),
              (Lines{"中|一级标题「第一章 绪论…」", "中|一级标题「第二章 方法…」",
                     "低|正文「1 本章首先介绍研究背景与意义，随后概述国内外研…」"}));
  }
}

TEST(PlannedParagraphChanges, CaptionsAreNoBodyText) {
  const std::string table =
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  const std::string picture = "<w:p><w:r><w:drawing/></w:r></w:p>";
  const std::string kai = font("楷体");
  // Every line under test is in 楷体, so it would be reported if it were taken for body text; an
  // empty expectation means it was recognised as a caption or a note.
  const auto kai_line = [&](std::string_view text) { return para(text, "", kai); };
  // Builds the expected line in the form that named() leaves. The ellipsis is there even for a
  // text short enough to be shown whole.
  const auto as_body = [](std::string_view text) {
    return "低|正文「" + std::string(text) + "…」";
  };
  struct Case {
    const char* name;
    std::string body;
    Lines expected;
  };
  // The neighbours decide, not the wording alone: 表3-1 数据集划分 is a caption beside a table and body
  // text without one. In turn, 如表3-1所示。 stays body text even directly above a table.
  const Case cases[] = {
      {"a table caption above its table", kai_line("表3-1 数据集划分") + table, {}},
      {"a continued caption", kai_line("续表 3-1 数据集划分") + table, {}},
      {"a figure caption below its picture", picture + kai_line("图2-1 模型结构"), {}},
      {"a note below a table",
       kai_line("表3-1 数据集划分") + table + kai_line("资料来源：统计局"),
       {}},
      {"prose that mentions a table",
       kai_line("如表3-1所示。") + table,
       {as_body("如表3-1所示。")}},
      {"a caption's wording with no table",
       kai_line("表3-1 数据集划分"),
       {as_body("表3-1 数据集划分")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chapter heading is already in 黑体, and the filter keeps only findings labelled 正文, so the
    // result depends on the line under test.
    EXPECT_EQ(
        of(named(paragraph_changes(para("第一章 绪论", "", font("黑体")) + c.body, kFontProfile)),
           "正文"),
        c.expected);
  }
}

// --- what a finding says ---------------------------------------------------------

// One finding per paragraph, its changes in order; a medium change makes
// the finding medium, and the first change gives its fix step.
TEST(PlannedParagraphChanges, OneFindingPerParagraphWithItsChangesInOrder) {
  // sz counts half-points, so 24 is 12 pt (小四) and the 21 used below is 10.5 pt (五号). The message
  // names the size by the profile's "size" text.
  const Json manual = base::parse_json(R"({"source": "手动填写格式", "manual": true,
    "levels": {"body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_chars": 2,
                        "line_rule": "exact", "line_val": 20}}})");
  std::string text;
  // Thirty characters exceed the 24 that an excerpt shows, so the message must cut the text. The
  // half-width comma added after them lies beyond the cut and is the single punctuation mark to be
  // converted.
  for (int k = 0; k < 30; ++k) text += "文";
  text += ",完。";
  // Meets the profile's spacing and indent: 400 twentieths of a point are the exact 20 pt of
  // line_val, and 200 hundredths of a character are the 2 of indent_chars.
  const std::string ppr =
      "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/><w:ind w:firstLineChars=\"200\"/>";
  // Returns Issues rather than flattened lines because the severity and the fix step are checked
  // one by one. An empty own_ppr means the conforming paragraph properties above; findings about
  // the chapter heading are dropped.
  const auto body_findings = [&](std::string_view rpr, std::string_view own_ppr = "") {
    std::vector<Issue> out;
    for (Issue& i : planned_paragraph_changes(fixtures::reading_of(
             para("第一章 绪论") + para(text, "", rpr, own_ppr.empty() ? ppr : own_ppr), "",
             manual))) {
      if (i.msg.starts_with("正文「")) out.push_back(std::move(i));
    }
    return out;
  };
  const std::vector<Issue> got = body_findings(font("楷体") + "<w:sz w:val=\"21\"/>");
  // An assertion that ends the test, since got[0] is read next and would be out of range if
  // nothing had been found.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].severity, "低");
  // Font, size and punctuation all change here, yet the step is that of the font change, which
  // comes first. In the next finding punctuation is the only change left and so gives its own
  // step.
  EXPECT_EQ(got[0].fix, FixStep::body_text);
  EXPECT_EQ(
      got[0].msg,
      "正文「文文文文文文文文文文文文文文文文文文文文文文文文…」：中文字体应为 宋体（手动填写）"
      "，实为 楷体；字号应为 小四（手动填写），实为 五号；1 处半角标点将改为全角。");
  // The same paragraph already formatted: only the punctuation is left.
  const std::vector<Issue> left = body_findings(font("宋体") + "<w:sz w:val=\"24\"/>");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fix, FixStep::punctuation);
  EXPECT_TRUE(left[0].msg.ends_with("…」：1 处半角标点将改为全角。")) << left[0].msg;
  // An indent shown otherwise makes the finding medium.
  const std::vector<Issue> unindented = body_findings(
      font("宋体") + "<w:sz w:val=\"24\"/>", "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>");
  ASSERT_EQ(unindented.size(), 1u);
  EXPECT_EQ(unindented[0].severity, "中");
  // Font and size conform here, so the indent comes first after the colon, and the closing
  // semicolon shows that the punctuation change still follows it.
  EXPECT_NE(unindented[0].msg.find("：缩进应为 首行缩进 2 字符（手动填写），实为 顶格；"),
            std::string::npos)
      << unindented[0].msg;
}

// The general rules stand in for a body requirement that the profile
// lacks, and the finding says so.
TEST(PlannedParagraphChanges, TheSourceOfEachRequirement) {
  const std::string body = para("第一章 绪论", "", font("楷体")) + para("正文。", "", font("楷体"));
  // Reduces each finding to its font clause, for example 字体应为 宋体（通用规范）, by cutting at the comma
  // before the actual value. Other changes in the same finding are ignored. A finding without a
  // font clause is returned whole, so a mismatch shows its text.
  const auto sources = [&](const char* profile) {
    Lines out;
    for (const std::string& f : paragraph_changes(body, profile)) {
      const std::size_t at = f.find("字体应为 ");
      out.push_back(at == std::string::npos ? f : f.substr(at, f.find("，", at) - at));
    }
    return out;
  };
  // The choice is made for each level: the heading takes its font and source from the profile,
  // while the body level it lacks falls back to the general rules within the same run.
  EXPECT_EQ(sources(R"({"levels": {"1": {"zh_font": "黑体"}}})"),
            (Lines{"字体应为 黑体（模板）", "字体应为 宋体（通用规范）"}));
  EXPECT_EQ(
      sources(
          R"({"manual": true, "levels": {"1": {"zh_font": "黑体"}, "body": {"zh_font": "仿宋"}}})"),
      (Lines{"字体应为 黑体（手动填写）", "字体应为 仿宋（手动填写）"}));
  EXPECT_EQ(sources("null"), (Lines{"字体应为 黑体（通用规范）", "字体应为 宋体（通用规范）"}));
}

// The style ids deliberately differ from the names: heading 1 has the id "1", which is what a
// paragraph refers to. A profile that asks for the id Heading1 can therefore be matched only by
// way of the name.
constexpr const char* kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
    "<w:basedOn w:val=\"a\"/></w:style>";

// The school's style is the one the fix applies: a profile's id that the
// thesis lacks stands for the thesis's style named for the level, unless the
// profile carries the definition that the fix copies in.
TEST(PlannedParagraphChanges, TheHeadingStyleTheFixApplies) {
  struct Case {
    const char* name;
    const char* profile;
    std::string heading;
    Lines expected;
  };
  // Heading1 is no style id in kStyles, so the level leads to the thesis's style named heading 1.
  // The expected message shows both parts, 标题 1 / 1: the school's name for the style, then the id
  // found in the thesis.
  const char* school = R"({"headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"}}})";
  const Case cases[] = {
      {"the thesis's heading 1 is the school's Heading1", school, para("第一章 绪论", "1"), {}},
      {"another style",
       school,
       para("第一章 绪论", "Title"),
       {"中|一级标题「第一章 绪论…」：未使用学校指定样式（应为 标题 1 / 1），当前样式 Title。"}},
      {"no style",
       school,
       para("第一章 绪论"),
       {"中|一级标题「第一章 绪论…」：未使用学校指定样式（应为 标题 1 / 1），当前样式 无。"}},
      {"a definition to copy in takes the place of the thesis's style of its name",
       R"({"headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1",
            "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"}}})",
       para("第一章 绪论"),
       {"中|一级标题「第一章 绪论…」：未使用学校指定样式（应为 标题 1 / 1），当前样式 无。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(of(paragraph_changes(c.heading + para("正文。"), c.profile, kStyles), "一级标题"),
              c.expected);
  }
}

// A sentence in a heading style is no change of the fix: it is a manual
// item, named by the style it stands in; the general rules name the style
// the fix applies to a heading without one.
TEST(PlannedParagraphChanges, ASentenceInAHeadingStyleIsLeftToTheUser) {
  // All three kinds in one body: a heading with its style, a sentence wrongly in that style, and a
  // heading without one. The sentence must be absent from the changes and be the only manual item.
  const std::string body = para("第一章 绪论", "1") +
                           para("本章介绍研究背景，并概述国内外研究现状与本文的组织结构。", "1") +
                           para("第二章 方法");
  const Lines got = paragraph_changes(body, "null", kStyles);
  EXPECT_EQ(named(got), (Lines{"低|一级标题「第一章 绪论…」", "中|一级标题「第二章 方法…」"}));
  // rfind with position 0 tests for a prefix. The style name that the general rules supply is left
  // open; only the id "1", the missing current style and the source are checked.
  EXPECT_EQ(got[1].rfind("中|一级标题「第二章 方法…」：未使用标题样式（应为 ", 0), 0u) << got[1];
  EXPECT_NE(got[1].find(" / 1），当前样式 无"), std::string::npos) << got[1];
  EXPECT_NE(got[1].find("（通用规范）"), std::string::npos) << got[1];

  const std::vector<Issue> manual =
      planned_manual_items(fixtures::reading_of(body, kStyles, nullptr));
  ASSERT_EQ(manual.size(), 1u);
  EXPECT_EQ(manual[0].fix, FixStep::none);
  EXPECT_EQ(manual[0].severity, "中");
  EXPECT_EQ(manual[0].msg,
            "标题样式段落「本章介绍研究背景，并概述国内外研究现状与本文的组…」：套用了标题样式"
            "（heading 1），文本特征为正文，会出现在目录中，请确认是否应为正文，如是请改用正文样"
            "式。");
}

// A reference entry numbered by Word is judged with its list level's
// indent: one that hangs as asked is named for nothing; against a
// first-line indent the fix keeps the list's, and the check names it as a
// manual item, not as a change.
TEST(PlannedManualItems, AnEntryNumberedByWordAgainstAFirstLineIndent) {
  // The level sets both left and hanging indent to 200 hundredths of a character, that is 2
  // characters each. The entry has no indent of its own, so these values can reach the check only
  // through its list level.
  const std::string numbering =
      lc::abstract_num(4, lc::lvl(0, "decimal", "[%1]",
                                  "<w:pPr><w:ind w:leftChars=\"200\" w:left=\"420\" "
                                  "w:hangingChars=\"200\" w:hanging=\"420\"/></w:pPr>")) +
      lc::num(4, 4);
  const std::string body = para("第一章 绪论", "1") + para("正文。") + para("参考文献", "1") +
                           para("张三. 茶叶病害研究[J]. 学报, 2020.", "", "", lc::num_pr(4));
  struct Case {
    const char* name;
    const char* profile;
    Lines changes;  // of the entry
    Lines manual;
  };
  const Case cases[] = {
      {"a hanging indent, as the level hangs",
       R"({"levels": {"reference": {"hanging_chars": 2}}})",
       {},
       {}},
      {"a first-line indent",
       R"({"levels": {"reference": {"indent_chars": 2, "indent_type": "first"}}})",
       {},
       {"低|参考文献条目「张三. 茶叶病害研究[J]. 学报, 2020.…」：缩进应为 首行缩进 2 字符（模板），"
        "实为 悬挂缩进 2 字符，左缩进 2 字符，其编号由 Word "
        "列表生成、缩进由列表设定，本工具不改写，请在 Word "
        "中调整列表缩进。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One reading serves both planners, so the test shows how the same paragraph is divided
    // between changes and manual items.
    const ThesisReading reading =
        fixtures::reading_of(body, kStyles, base::parse_json(c.profile), numbering);
    // Changes are narrowed to the reference entry because other paragraphs may have findings of
    // their own. The manual items are compared unfiltered, so an item about any other paragraph
    // would fail the case.
    EXPECT_EQ(of(as_lines(planned_paragraph_changes(reading)), "参考文献条目"), c.changes);
    Lines manual;
    // The strings are built here because as_lines expects a fix step, which a manual item must not
    // have.
    for (const Issue& i : planned_manual_items(reading)) {
      EXPECT_EQ(i.fix, FixStep::none);
      manual.push_back(i.severity + "|" + i.msg);
    }
    EXPECT_EQ(manual, c.manual);
  }
}

TEST(PlannedParagraphChanges, ListLabelsWrittenAsTextAndHangingIndentsTakenAway) {
  const std::string numbering =
      lc::abstract_num(5, lc::lvl(0, "decimal", "（%1）")) + lc::num(5, 5);
  const std::string item = lc::num_pr(5);
  // A line value of 360 with the rule auto is 1.5 lines (240 to a line), and 200 is a first-line
  // indent of 2 characters. Together with the font and size below, this leaves the list items
  // nothing to change but their labels.
  const std::string formatted_body =
      "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\"/>";
  const std::string song = font("宋体") + "<w:sz w:val=\"24\"/>";
  // The last entry hangs like a reference but stands under a heading of its own after the
  // reference list. It is therefore expected as 正文, and its hanging indent is to be removed.
  const std::string body =
      para("第一章 绪论", "1",
           "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
           "w:eastAsia=\"黑体\"/>") +
      para("采集图像。", "", song, item + formatted_body) +
      para("标注病斑。", "", song, item + formatted_body) + para("参考文献") +
      para("[1] 张三. 论文[J]. 学报, 2020.") + para("攻读学位期间发表的学术论文") +
      para("王五. 茶叶研究[J]. 学报, 2023.", "", song, "<w:ind w:left=\"420\" w:hanging=\"420\"/>");
  const Lines got = as_lines(planned_paragraph_changes(fixtures::reading_of(
      body, kStyles, base::parse_json(R"({"levels": {"reference": {"zh_font": "宋体"}}})"),
      numbering)));
  // Matches a complete finding, so a further change to the same paragraph would alter the string
  // and fail. Findings about other paragraphs are not looked at.
  const auto names = [&](std::string_view finding) {
    return std::find(got.begin(), got.end(), finding) != got.end();
  };
  EXPECT_TRUE(names("中|正文「采集图像。…」：自动编号 （1） 将转为文本。"))
      << ::testing::PrintToString(got);
  // The second item must get （2）: a label written as text has to carry the number that the list
  // has counted up to at that paragraph.
  EXPECT_TRUE(names("中|正文「标注病斑。…」：自动编号 （2） 将转为文本。"));
  EXPECT_TRUE(names("低|正文「王五. 茶叶研究[J]. 学报, 2023.…」：悬挂缩进将取消。"))
      << ::testing::PrintToString(got);
}

}  // namespace
}  // namespace dvn::format_checker
