/*
 * Checks the Markdown summary built from a profile held as JSON, down to its spacing, dashes and
 * units. Most tests parse a literal profile, pass it to profile_summary_block and compare the
 * whole block, its first lines or its tail, the last through ends_with and the two warning
 * constants. Disputes are first checked as separate lines from dispute_lines and then looked for
 * inside the block. The last two tests call the size and margin formatters in detail directly.
 * Nothing is shared but constants, so the tests can run in any order.
 */
#include "dvn/core/profile/summary.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/base/json.hpp"

namespace dvn::profile {
namespace {

using base::Json;

Json parse(std::string_view text) { return base::parse_json(text); }

// The leading newline belongs to the expected text: after the newline that ends the reference line
// it leaves a blank line before the warning. The tests append this constant straight to that line,
// so a change in spacing fails them too.
const std::string kNoCommentsWarning =
    "\n⚠️ "
    "该模板**未检测到批注**：以下要素来自模板样式定义，可能与学校要求有出入。\n"
    "> 学校批注是最权威的格式要求；如学校有含批注的官方模板，请更换后重新提取。\n";
// Expected as the tail when the profile has neither a heading style nor a level with a value in
// it.
const std::string kNothingWarning =
    "\n⚠️ "
    "**该模板未提取到格式要求**（无标准标题样式，且批注未写明要求）。\n"
    "> 本次修正/检查将退化为【通用规范】，可能无法满足学校精确要求。\n"
    "> 建议：① 确认模板是 Word 文档且内含标题样式或批注；② 换用学校官方模板文件重试。\n";

// The length test has to come first: with a tail longer than the text the unsigned subtraction
// would wrap round, and substr would throw instead of the function giving false.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

TEST(ProfileSummaryBlock, ProfileWithComments) {
  // Level 3 is empty and has no heading style, yet it counts among the five groups and gets its
  // own line. Level 1 gives its size as a name, level 2 and the body as half-points, so both forms
  // are covered.
  const Json profile = parse(R"({
    "source": "模板.docx", "comment_count": 12,
    "headingStyles": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"},
                      "2": {"styleId": "Heading2", "size": "28"}},
    "levels": {"1": {"zh_font": "黑体", "size": "三号", "align": "center"}, "2": {"sz": 28},
               "3": {},
               "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2, "line_val": 20,
                        "en_font": "Times New Roman"},
               "reference": {"size": "五号"}},
    "page": {"top": "1701", "bottom": "1417", "left": "1701", "right": "1134"},
    "refExample": ["[1] a", "[2] b"]})");
  // Missing fonts and sizes show as a dash, but a missing alignment drops its whole segment, as
  // for levels 2 and 3. Numbers are converted: sz 28 becomes 14pt, 1701 twips become 3.00cm, and a
  // line_val of 20 without a line_rule reads as exactly 20 points.
  EXPECT_EQ(profile_summary_block(profile),
            "### 学校模板画像摘要（来源：`模板.docx`）\n"
            "> 批注 12 条 ｜ 标题样式 2 级 ｜ 分级要求 5 组\n"
            "- 一级标题 L1：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 — ｜ "
            "字号 三号 ｜ 对齐 居中\n"
            "- 二级标题 L2：样式 `Heading2` ｜ 中文字体 — ｜ 英文字体 — ｜ "
            "字号 14pt\n"
            "- 三级标题 L3：样式（未提取） ｜ 中文字体 — ｜ 英文字体 — ｜ "
            "字号 —\n"
            "- 正文：中文字体 宋体 ｜ 英文字体 Times New Roman ｜ 字号 12pt ｜ 首行缩进 2 字符 ｜ "
            "行距 固定值 20 磅\n"
            "- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.00cm\n"
            "- 参考文献格式：已提取（2 条例）\n");
}

TEST(ProfileSummaryBlock, NoProfileGivesTheNotice) {
  // An empty object and values that are no object at all, even a filled array, are treated alike:
  // the notice replaces the summary.
  for (const Json& profile : {Json(nullptr), Json::object(), Json::array({1}), Json("x")}) {
    EXPECT_EQ(profile_summary_block(profile),
              "⚠️ **未使用学校模板画像**：本次按【通用规范】处理。\n"
              "> 如需按学校模板驱动，请在第①步选择学校模板并重新提取。\n");
  }
}

TEST(ProfileSummaryBlock, ProfileWithoutComments) {
  // One heading style is enough to count as something extracted, although both levels are empty.
  // So the tail is the warning about comments and not the one about nothing found.
  Json profile = parse(R"({"source": "", "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1"}}, "levels": {"1": {}, "body": {}}})");
  const std::string block = profile_summary_block(profile);
  EXPECT_EQ(block.substr(0, block.find('\n')), "### 学校模板画像摘要（来源：`（未知）`）");
  EXPECT_TRUE(ends_with(block, "- 参考文献格式：未提取\n" + kNoCommentsWarning)) << block;
  EXPECT_NE(block.find("- 正文：中文字体 — ｜ 英文字体 — ｜ "
                       "字号 — ｜ 首行缩进 — ｜ 行距 —\n"),
            std::string::npos);
  // No page: no margin line.
  EXPECT_EQ(block.find("页边距"), std::string::npos);

  // The same profile is changed in steps. With three comments the warning goes and the reference
  // line ends the block; with the key erased the count prints as 0.
  profile["comment_count"] = 3;
  EXPECT_TRUE(ends_with(profile_summary_block(profile), "- 参考文献格式：未提取\n"));
  profile.erase("comment_count");
  EXPECT_NE(profile_summary_block(profile).find("> 批注 0 条 ｜ 标题样式 1 级"), std::string::npos);
}

TEST(ProfileSummaryBlock, NothingExtracted) {
  // What the extraction writes for a template without heading styles and
  // without requirement comments: the levels entries are all empty.
  const Json extracted = parse(R"({"source": "t.docx", "headings": {}, "headingStyles": {},
    "body": null, "levels": {"1": {}, "2": {}, "3": {}, "body": {}}, "page": {"top": "1440"},
    "refExample": [], "spec": {"reference": null}, "comment_count": 2})");
  // Neither the page margin nor the two comments count as a format requirement, so the stronger
  // warning still ends the block.
  const std::string block = profile_summary_block(extracted);
  EXPECT_TRUE(ends_with(block, "- 参考文献格式：未提取\n" + kNothingWarning)) << block;
  // A page that states one side gets the margin line with dashes for the other three, whereas a
  // profile without a page gets no such line.
  EXPECT_NE(block.find("- 页边距：上 2.54cm ｜ 下 — ｜ 左 — ｜ 右 —\n"), std::string::npos);

  // Works on a copy. A single value in a single level is enough to take the warning away.
  Json with_body = extracted;
  with_body["levels"]["body"]["sz"] = 24;
  EXPECT_FALSE(ends_with(profile_summary_block(with_body), kNothingWarning));
}

TEST(ProfileSummaryBlock, ManualProfile) {
  const Json manual = parse(R"({"source": "手动填写格式", "manual": true, "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                      "2": {"styleId": "Heading2", "name": "标题 2"},
                      "3": {"styleId": "Heading3", "name": "标题 3"}},
    "levels": {"1": {"zh_font": "黑体", "sz": "32", "size": "三号"},
               "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2.0, "line_val": "20"},
               "reference": {}},
    "spec": {"page": {"top_cm": 2.5}}})");
  // The manual flag changes the title, drops the comment count and marks an unstated Western font
  // as the default. The empty reference level still counts, which makes three groups. Calling
  // rfind with position 0 can match at the very start only, so it serves as a prefix test.
  const std::string block = profile_summary_block(manual);
  // The source is the form the student filled in: no template, no comments.
  EXPECT_EQ(block.rfind("### 手动填写格式摘要（本报告依据您手动填写的格式要求）\n"
                        "> 标题样式 3 级 ｜ 分级要求 3 组\n",
                        0),
            0u)
      << block;
  EXPECT_NE(block.find("- 一级标题 L1：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 Times New "
                       "Roman（默认，未填写） ｜ 字号 三号\n"),
            std::string::npos);
  EXPECT_NE(block.find("- 正文：中文字体 宋体 ｜ 英文字体 Times New Roman（默认，未填写） ｜ "
                       "字号 12pt ｜ 首行缩进 2 字符 ｜ 行距 固定值 20 磅\n"),
            std::string::npos)
      << block;
  EXPECT_TRUE(ends_with(block, "- 参考文献格式：未提取\n")) << block;
  // Searches the whole block, since wording about templates or comments could slip in through any
  // line, the warnings included.
  for (const char* about_a_template : {"模板", "批注"}) {
    EXPECT_EQ(block.find(about_a_template), std::string::npos) << about_a_template << "\n" << block;
  }
}

TEST(ProfileSummaryBlock, ValuesOfTheWrongKindDoNotFail) {
  // Each value has a kind the summary does not expect. A numeric source and a count given as text
  // are still used, and a heading style that is a bare string serves as the style id. The style
  // that is a number shows as not extracted but is counted among the two levels.
  const Json odd = parse(R"({"source": 7, "comment_count": "5", "headingStyles": {"1": "标题1",
    "2": 3}, "levels": {"1": {"size": "12pt", "align": ["x"]}, "body": "x"}, "page": [1],
    "refExample": "[1] a", "spec": []})");
  const std::string block = profile_summary_block(odd);
  EXPECT_NE(block.find("（来源：`7`）\n> 批注 5 条 ｜ 标题样式 2 级"), std::string::npos);
  EXPECT_NE(block.find("- 一级标题 L1：样式 `标题1` ｜ 中文字体 — ｜ 英文字体 — ｜ "
                       "字号 12pt ｜ 对齐 ['x']\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("- 二级标题 L2：样式（未提取）"), std::string::npos);
  EXPECT_EQ(block.find("页边距"), std::string::npos);
  EXPECT_NE(block.find("- 参考文献格式：未提取\n"), std::string::npos);
}

TEST(DisputeLines, NameTheValueTakenAndTheCommentsNotFollowed) {
  // Thirty characters exceed the twenty that a quoted comment keeps, so the line must show the cut
  // and the ellipsis. The text is ASCII, so the byte-wise substr below cuts at the same place as a
  // count of characters.
  const std::string long_text(30, 'x');
  // Two disputes are well formed. The three items after them are a number, one without an aspect
  // and one whose comments are an object, and each must be skipped without losing the others.
  const Json profile = parse(R"({"spec": {"disputes": [
    {"category": "body", "aspect": "line", "rule": "majority",
     "taken": {"line_rule": "auto", "line_val": 360},
     "comments": [
       {"id": "1", "text": "1.5倍行距", "paragraph": null,
        "value": {"line_rule": "auto", "line_val": 360}, "taken": true},
       {"id": "2", "text": "1.5倍行距", "paragraph": "正文示例", "value": {}, "taken": true},
       {"id": "3", "text": ")" +
                             long_text + R"(", "paragraph": null,
        "value": {"line_rule": "exact", "line_val": 20}, "taken": false}]},
    {"category": "reference_heading", "aspect": "before", "rule": "nearest",
     "taken": {"before_lines": 1},
     "comments": [{"text": "段前12磅", "paragraph": "参考文献", "value": {"before_pt": 12}}]},
    7, {"category": "h1"}, {"category": "h1", "aspect": "size", "comments": {}}]}})");
  const std::vector<std::string> lines = dispute_lines(profile);
  ASSERT_EQ(lines.size(), 2u);
  // A line_val of 360 under the auto rule is in 240ths of a line: 360 / 240 = 1.5. Two of the
  // three comments are marked taken, hence 2/3, and only the third is listed as not followed.
  EXPECT_EQ(lines[0], "批注不一致：正文的行距按多数批注取 1.5倍行距（2/3 条）；未采用：批注「" +
                          long_text.substr(0, 20) + "…」写 固定值 20 磅");
  EXPECT_EQ(
      lines[1],
      "批注不一致：参考文献标题的段前间距各批注所写不一，取离首个参考文献标题最近的批注所写 1 "
      "行；未采用：批注「段前12磅」（标于「参考文献」）写 12 磅");
  // The block lists them after the reference line; a profile without
  // disputes has none.
  EXPECT_NE(profile_summary_block(profile).find("\n- " + lines[1] + "\n"), std::string::npos);
  EXPECT_TRUE(dispute_lines(parse(R"({"spec": {"disputes": "x"}})")).empty());
  EXPECT_TRUE(dispute_lines(Json()).empty());
}

TEST(SummaryPt, HalfPointsAndPoints) {
  struct Case {
    Json value;
    std::string expected;
  };
  // Numbers from 21 up are read as half-points and halved, so 21 gives 10.5, while 20 and below
  // are taken as points already. Numeric text follows the same rule, and other text passes through
  // unchanged.
  const Case cases[] = {
      {24, "12"},     {"24", "12"}, {" 24 ", "12"},   {21, "10.5"},     {25, "12.5"},
      {32, "16"},     {200, "100"}, {20, "20"},       {18, "18"},       {10.5, "10.5"},
      {"16.0", "16"}, {16.0, "16"}, {"小四", "小四"}, {"12pt", "12pt"}, {true, "True"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::summary_pt(c.value), c.expected) << base::dump_json(c.value, -1);
  }
}

TEST(SummaryCm, TwipsAsCentimetres) {
  // The two arrays are paired by index and the loop is bounded by the first, so a value added here
  // needs its result at the same place below. Zero is a real margin and prints as 0.00cm, not as a
  // dash.
  const Json values[] = {"1701", "1417", "1440", "0", 1134, "abc", ""};
  const char* expected[] = {"3.00cm", "2.50cm", "2.54cm", "0.00cm", "2.00cm", "abc", ""};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(detail::summary_cm(&values[i]), expected[i]);
  }
  const Json null;
  // A JSON null and a null pointer both give the dash, so a caller can pass on a failed lookup as
  // it is.
  EXPECT_EQ(detail::summary_cm(&null), "—");
  EXPECT_EQ(detail::summary_cm(nullptr), "—");
}

}  // namespace
}  // namespace dvn::profile
