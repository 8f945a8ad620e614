// The profile summary of the confirmation window.
#include "dvn/gui/profile_summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::gui {
namespace {

using base::Json;
using Lines = std::vector<std::string>;

// Each profile here lacks a usable requirement in its own way: empty, not an object, sections of
// the wrong type, an empty body, a heading given as text, or a toc text of blanks only. The
// summary then holds one notice line, so the window still has something to show.
TEST(ProfileSummary, NothingGivenGivesTheOneNotice) {
  for (const char* text : {"{}", "null", "[]", R"({"levels": [], "spec": "x", "page": {}})",
                           R"({"levels": {"body": {}, "1": "黑体"}, "spec": {"toc": "  "}})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(profile_summary(Json::parse(text)),
              Lines{"（未从模板提取到明确的格式要求，将按通用规范处理。）"});
  }
}

// Margins are settled side by side: a centimetre value from the comment section wins, and a side
// it lacks is looked up in the page set-up. A side found in neither shows as a dash, while the
// gutter appears only when it is given.
TEST(ProfileSummary, MarginLine) {
  struct Case {
    const char* profile;
    Lines lines;
  };
  // Centimetre values are printed as the JSON writes them, so 3 stays 3 and 2.0 stays 2.0. Twips
  // are converted at 1440 to the inch and printed with two decimals: 1417 / 1440 * 2.54 = 2.499,
  // shown as 2.50, and 1701 gives 3.00. A side such as "auto" loses only itself; the other three
  // stay.
  const Case cases[] = {
      {R"({"spec": {"page": {"top_cm": 2.5, "bottom_cm": "2.5", "left_cm": 3, "right_cm": 2.5}}})",
       {"· 页边距：上 2.5 下 2.5 左 3 右 2.5（厘米）"}},
      // The sides a comment did not give.
      {R"({"spec": {"page": {"top_cm": 2.0, "left_cm": null}}})",
       {"· 页边距：上 2.0 下 — 左 — 右 —（厘米）"}},
      {R"({"page": {"top": "1417", "bottom": "1417", "left": "1701", "right": "1417"}})",
       {"· 页边距：上 2.50 下 2.50 左 3.00 右 2.50（厘米）"}},
      // The page set-up's sides that are no whole twips are none.
      {R"({"page": {"top": "1417", "bottom": "1417", "left": "auto", "right": "1417"}})",
       {"· 页边距：上 2.50 下 2.50 左 — 右 2.50（厘米）"}},
      {R"({"page": {"top": "1417", "bottom": "1417", "left": "1701"}})",
       {"· 页边距：上 2.50 下 2.50 左 3.00 右 —（厘米）"}},
      // Side by side, the comment's margins come before the template's
      // page set-up, which gives its gutter too.
      {R"({"spec": {"page": {"top_cm": 3}}, "page": {"top": "1417", "left": "1474",
                                                   "gutter": "284"}})",
       {"· 页边距：上 3 下 — 左 2.60 右 — 装订线 0.50（厘米）"}},
      // Corrected twips in the comment section.
      {R"({"spec": {"page": {"top": "1134", "bottom": 1134, "left": "1417", "right": "1417"}},
           "page": {"top": "1"}})",
       {"· 页边距：上 2.00 下 2.00 左 2.50 右 2.50（厘米）"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    EXPECT_EQ(profile_summary(Json::parse(c.profile)), c.lines);
  }
}

// The body is taken from the first section that gives a non-empty object: the levels, then the
// comment section, then the template's style record. Once such an object exists the line is
// written, even if its only value is unusable, and a missing English font is filled in with the
// marked default.
TEST(ProfileSummary, BodyLine) {
  struct Case {
    const char* profile;
    std::string line;
  };
  // The same key can carry different units. In the levels, size is a name shown as it stands and
  // preferred to sz, which counts half-points: 21 gives 10.5. In the style record, size is itself
  // half-points ("24" gives 12), firstLineChars "200" gives 2 characters and line "400" gives 20
  // points. Under the rule auto, line_val counts 240ths of a line, so 360 is 1.5 and 300 is 1.25;
  // under multiple, 1.25 is already the factor. Where two keys compete, before_lines beats
  // before_pt and hanging_chars beats indent_chars.
  const Case cases[] = {
      {R"({"levels": {"body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_chars": 2,
                                "line_val": 20}}})",
       "· 正文：字体 宋体，英文 Times New Roman(默认)，字号 小四，首行缩进 2 字符，行距 固定值 20 "
       "磅"},
      {R"({"levels": {"body": {"sz": 21}}})", "· 正文：英文 Times New Roman(默认)，字号 10.5"},
      {R"({"levels": {"body": {"sz": "big"}}})", "· 正文：英文 Times New Roman(默认)"},
      {R"({"levels": {"body": {"en_font": "Arial"}}})", "· 正文：英文 Arial"},
      {R"({"levels": {"body": {"line_val": 0, "line": "400"}}})",
       "· 正文：英文 Times New Roman(默认)"},
      // The line spacing as the engines read it: a multiple of a line by
      // its name or number, a height with its rule.
      {R"({"levels": {"body": {"line_rule": "auto", "line_val": 360}}})",
       "· 正文：英文 Times New Roman(默认)，1.5倍行距"},
      {R"({"levels": {"body": {"line_rule": "single", "line_val": 240}}})",
       "· 正文：英文 Times New Roman(默认)，单倍行距"},
      {R"({"levels": {"body": {"line_rule": "single"}}})",
       "· 正文：英文 Times New Roman(默认)，单倍行距"},
      {R"({"levels": {"body": {"line_rule": "multiple", "line_val": 1.25}}})",
       "· 正文：英文 Times New Roman(默认)，多倍行距 1.25"},
      {R"({"levels": {"body": {"line_rule": "exact", "line_val": "22"}}})",
       "· 正文：英文 Times New Roman(默认)，行距 固定值 22 磅"},
      {R"({"levels": {"body": {"line_rule": "atLeast", "line_val": 12}}})",
       "· 正文：英文 Times New Roman(默认)，行距 最小值 12 磅"},
      {R"({"levels": {"body": {"line_rule": "exact", "line_val": null}}})",
       "· 正文：英文 Times New Roman(默认)"},
      // The spacing before and after, in lines or points; 0 counts.
      {R"({"levels": {"body": {"before_lines": 0.5, "after_pt": 6, "before_pt": 12}}})",
       "· 正文：英文 Times New Roman(默认)，段前 0.5 行，段后 6 磅"},
      {R"({"levels": {"body": {"before_pt": 0, "after_lines": 0}}})",
       "· 正文：英文 Times New Roman(默认)，段前 0 磅，段后 0 行"},
      // The indent: none, hanging, and a first-line indent without its
      // amount, which states nothing to apply.
      {R"({"levels": {"body": {"indent_chars": 0, "indent_type": "first"}}})",
       "· 正文：英文 Times New Roman(默认)，顶格"},
      {R"({"levels": {"body": {"hanging_chars": 2, "indent_chars": 2}}})",
       "· 正文：英文 Times New Roman(默认)，悬挂缩进 2 字符"},
      {R"({"levels": {"body": {"indent_chars": null, "indent_type": "first"}}})",
       "· 正文：英文 Times New Roman(默认)"},
      // A style's raw values count only in the template's style record.
      {R"({"levels": {"body": {"firstLineChars": "200", "line": "400"}}})",
       "· 正文：英文 Times New Roman(默认)"},
      // The comment section when the levels give nothing.
      {R"({"levels": {"body": {}}, "spec": {"body": {"font": "仿宋"}}})",
       "· 正文：字体 仿宋，英文 Times New Roman(默认)"},
      // The template's body style: raw half-points, hundredths of a
      // character and twentieths of a point.
      {R"({"body": {"styleId": "a", "name": "正文", "font": "宋体", "size": "24",
                     "firstLineChars": "200", "line": "400"}})",
       "· 正文：字体 宋体，英文 Times New Roman(默认)，字号 12，首行缩进 2 字符，行距 20 磅"},
      // Its requirement keys, filled in from the levels, come first.
      {R"({"body": {"font": "宋体", "firstLineChars": "0", "line": "360", "line_rule": "auto",
                     "line_val": 300, "before_pt": 0}})",
       "· 正文：字体 宋体，英文 Times New Roman(默认)，顶格，多倍行距 1.25，段前 0 磅"},
      {R"({"body": {"font": "宋体", "line": "360", "line_rule": "auto"}})",
       "· 正文：字体 宋体，英文 Times New Roman(默认)，1.5倍行距"},
      {R"({"body": {"font": "", "size": "", "line": "x", "sz": 21}})",
       "· 正文：英文 Times New Roman(默认)，字号 10.5"},
      // A body given as text is passed over for the next one.
      {R"({"spec": {"body": "宋体小四"}, "body": {"font": "宋体"}})",
       "· 正文：字体 宋体，英文 Times New Roman(默认)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // Comparing the whole list also proves that a body alone brings no margin, heading or category
    // line with it.
    EXPECT_EQ(profile_summary(Json::parse(c.profile)), Lines{c.line});
  }
}

TEST(ProfileSummary, HeadingLines) {
  // Unlike margins, a heading is not merged across sections: level 2 is found in the levels, so
  // the 楷体 of h2 never shows. Level 3 is missing there and comes from h3, ahead of the style
  // record's 宋体. An alignment without a Chinese name, here distribute, is printed raw, and bold
  // set to false adds nothing.
  const Json profile = Json::parse(R"({
    "levels": {"1": {"zh_font": "黑体", "en_font": "Arial", "size": "小二", "align": "both",
                     "bold": true, "indent_chars": 0, "before_pt": 24, "after_lines": 0.5,
                     "line_rule": "single", "line_val": 240},
               "2": {"sz": 30, "align": "distribute", "bold": false}},
    "spec": {"h2": {"zh_font": "楷体"}, "h3": {"zh_font": "仿宋", "align": "center"}},
    "headings": {"3": {"font": "宋体"}}
  })");
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(
      profile_summary(profile),
      (Lines{"· 一级标题：字体 黑体，英文 Arial，字号 小二，对齐 两端对齐，加粗，顶格，单倍行距，"
             "段前 24 磅，段后 0.5 行",
             "· 二级标题：英文 Times New Roman(默认)，字号 15，对齐 distribute",
             "· 三级标题：字体 仿宋，英文 Times New Roman(默认)，对齐 居中"}));

  // With only the style record left, size is read as half-points: "32" gives 16.
  const Json from_styles = Json::parse(R"({"headings": {"1": {"font": "黑体", "size": "32"}}})");
  EXPECT_EQ(profile_summary(from_styles),
            Lines{"· 一级标题：字体 黑体，英文 Times New Roman(默认)，字号 16"});
}

// A category may be an object, which yields its fonts, or free text, which is trimmed and shown.
// The empty toc object in the levels gives way to the text in the comment section; blanks, a
// number and null give no line. The ack entry has a font but gets no line either.
TEST(ProfileSummary, CategoryLines) {
  const std::string fifty(50, 'a');
  Json profile = Json::parse(R"({
    "levels": {"abstract": {"zh_font": "宋体"}, "toc": {}, "reference": {"font": "宋体",
               "en_font": "Arial"}, "ack": {"zh_font": "宋体"}},
    "spec": {"toc": "  目录用小四宋体  ", "keywords": "   ", "table": {"en_font": "Calibri"},
             "figure": 3, "footnote": null}
  })");
  // The cut falls at 40 characters, not bytes: one Chinese character and 39 letters remain of 51.
  profile["spec"]["title"] = "题" + fifty;
  EXPECT_EQ(profile_summary(profile),
            (Lines{"· 摘要：中文字体 宋体，英文 Times New Roman(默认)", "· 目录：目录用小四宋体",
                   "· 参考文献：中文字体 宋体，英文 Arial", "· 论文题目：题" + fifty.substr(0, 39),
                   "· 表格：英文 Calibri"}));
}

// The profile names the footnote first and the body last, so the expected order of margins, body,
// headings and categories cannot come from the JSON text.
TEST(ProfileSummary, LinesComeInTheirOrder) {
  const Json profile = Json::parse(R"({
    "levels": {"footnote": {"zh_font": "宋体"}, "1": {"bold": true}, "body": {"size": "小四"}},
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 2.5}}
  })");
  EXPECT_EQ(profile_summary(profile), (Lines{"· 页边距：上 2.5 下 2.5 左 3.0 右 2.5（厘米）",
                                             "· 正文：英文 Times New Roman(默认)，字号 小四",
                                             "· 一级标题：英文 Times New Roman(默认)，加粗",
                                             "· 脚注：中文字体 宋体，英文 Times New Roman(默认)"}));
}

// A dispute adds its line after the requirement lines. The count 2/3 is the comments marked as
// taken out of all three; only the rejected one is quoted, with its paragraph and the size it
// asked for. Sizes appear by name although sz is present too.
TEST(ProfileSummary, DisputedCommentsComeLast) {
  const Json profile = Json::parse(R"({
    "levels": {"1": {"size": "小二"}},
    "spec": {"disputes": [{"category": "h1", "aspect": "size", "rule": "majority",
      "taken": {"size": "小二", "sz": 36}, "comments": [
        {"id": "0", "text": "黑体小二号", "paragraph": "第1章 绪论",
         "value": {"size": "小二", "sz": 36}, "taken": true},
        {"id": "1", "text": "黑体小二号", "paragraph": "第2章 方法",
         "value": {"size": "小二", "sz": 36}, "taken": true},
        {"id": "2", "text": "黑体二号", "paragraph": "结论",
         "value": {"size": "二号", "sz": 44}, "taken": false}]}]}
  })");
  EXPECT_EQ(profile_summary(profile),
            (Lines{"· 一级标题：英文 Times New Roman(默认)，字号 小二",
                   "· 批注不一致：一级标题的字号按多数批注取 小二（2/3 条）；未采用：批注「黑体二号"
                   "」（标于「结论」）写 二号"}));
}

}  // namespace
}  // namespace dvn::gui
