/*
 * Feeds the style checks with hand-made counts, tallies and border maps instead of documents, and
 * pins the thresholds at which each one speaks. Most cases compare whole issues with their
 * severity, message and fix step; long lists are searched for the part that matters. An empty
 * result means there is nothing to report, including when there was nothing to judge.
 */
#include "dvn/core/format_checker/style_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format_checker/print_issue.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::BorderMap;

// Keys enter the tally in the order written, and that order decides ties in the most-common lists,
// so reordering the items of a case can change the expected message.
Tally tally(const std::vector<std::pair<std::string, std::int64_t>>& items) {
  Tally t;
  for (const auto& [key, n] : items) t.add(key, n);
  return t;
}

// One custom-styled heading or more triggers the finding, and the total it states is the sum: 10 +
// 2 = 12. Without custom ones the check is silent, even when there are no headings at all.
TEST(CheckHeadingStyles, CustomStyledHeadings) {
  const auto run = [](std::int64_t builtin, std::int64_t custom) {
    DiagnosisStats s;
    s.heading_builtin = builtin;
    s.heading_custom = custom;
    return check_heading_styles(s);
  };
  EXPECT_EQ(
      run(10, 2),
      (std::vector<Issue>{{"中",
                           "检测到 12 处文本层级标题，其中 2 处使用「自定义样式」、仅 10 处使用 "
                           "Word 内置 Heading 样式 → "
                           "文档大概率无法直接自动生成目录，建议用 headings-fix "
                           "套标题样式。",
                           FixStep::heading_styles}}));
  const std::vector<Issue> none_builtin = run(0, 5);
  ASSERT_EQ(none_builtin.size(), 1u);
  // Pins just the part with the three counts, here with no built-in heading: total 5, custom 5,
  // built-in 0.
  EXPECT_NE(
      none_builtin[0].msg.find("检测到 5 处文本层级标题，其中 5 处使用「自定义样式」、仅 0 处"),
      std::string::npos);
  EXPECT_TRUE(run(7, 0).empty());
  EXPECT_TRUE(run(0, 0).empty());
}

// Edges left out stay unset. A name outside the six listed sets nothing, so the spelling must
// match exactly.
BorderMap borders(std::initializer_list<const char*> edges) {
  BorderMap b;
  // Each name is turned into a std::string so that == compares text; two char pointers would
  // compare addresses.
  for (const std::string e : edges) {
    if (e == "top") b.top = "single";
    if (e == "left") b.left = "single";
    if (e == "bottom") b.bottom = "single";
    if (e == "right") b.right = "single";
    if (e == "insideH") b.insideH = "single";
    if (e == "insideV") b.insideV = "single";
  }
  return b;
}

std::string three_line_msg(const std::string& count, const std::string& tables) {
  return "共 " + count + " 个表格含左右边线或竖线（非标准三线表特征，表 " + tables +
         "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。";
}

// Left, right and insideV lines are reported; top, bottom and insideH are the lines a three-line
// table may have. Tables are numbered from 1 by their place in the input.
TEST(CheckThreeLine, ReportsOnlyLinesAThreeLineTableNeverHas) {
  // The empty map cannot be judged but keeps its number.
  EXPECT_EQ(check_three_line({borders({"top", "bottom", "insideH"}), borders({}),
                              borders({"top", "left", "bottom", "right"})}),
            (std::vector<Issue>{{"中", three_line_msg("1", "3")}}));
  EXPECT_EQ(check_three_line({borders({"insideV"})}),
            (std::vector<Issue>{{"中", three_line_msg("1", "1")}}));
  EXPECT_EQ(check_three_line({borders({"right"}), borders({"left"})}),
            (std::vector<Issue>{{"中", three_line_msg("2", "1、2")}}));
  EXPECT_TRUE(
      check_three_line({borders({"top", "bottom"}), borders({"insideH"}), borders({})}).empty());
  EXPECT_TRUE(check_three_line({}).empty());
}

TEST(CheckThreeLine, ListsAtMostEightTables) {
  const docxutils::TableBorders eight(8, borders({"left"}));
  EXPECT_EQ(check_three_line(eight),
            (std::vector<Issue>{{"中", three_line_msg("8", "1、2、3、4、5、6、7、8")}}));
  docxutils::TableBorders nine = eight;
  // The good table becomes number 4 and moves the later ones up, and the one appended is number
  // 10. Nine tables are then at fault: 1 to 3 and 5 to 10. The first eight are listed, and the
  // total follows because the list was cut.
  nine.insert(nine.begin() + 3, borders({"top"}));  // a good table in between
  nine.push_back(borders({"insideV"}));
  EXPECT_EQ(check_three_line(nine),
            (std::vector<Issue>{{"中", three_line_msg("9", "1、2、3、5、6、7、8、9 等 9 个")}}));
}

// The number of different names decides, not how often each occurs: two fonts pass, and a third
// with 5 runs is enough.
TEST(CheckFonts, FromThreeNames) {
  EXPECT_TRUE(check_fonts(tally({{"宋体", 40}, {"黑体", 5}})).empty());
  EXPECT_EQ(check_fonts(tally({{"宋体", 40}, {"黑体", 5}, {"楷体", 5}})),
            (std::vector<Issue>{{"中",
                                 "中文字体疑似随意混用：检测到 3 种（宋体(40)、黑体(5)、楷体(5)）。"
                                 "中文正文通常应统一（如正文宋体、英文 Times New Roman），"
                                 "标题可用黑体。"}}));
  // Eight names: six listed, most common first, ties in first-counted order.
  const std::vector<Issue> eight = check_fonts(
      tally({{"A", 1}, {"B", 3}, {"C", 2}, {"D", 3}, {"E", 1}, {"F", 9}, {"G", 2}, {"H", 1}}));
  // After F, B, D, C and G one place is left for the three names counted once. A takes it as the
  // first counted; E and H drop out.
  ASSERT_EQ(eight.size(), 1u);
  EXPECT_NE(eight[0].msg.find("检测到 8 种（F(9)、B(3)、D(3)、C(2)、G(2)、A(1)）。"),
            std::string::npos);
}

// The keys are half-points, so 24 shows as 12pt. Halving drops the remainder: 21 shows as 10pt.
TEST(CheckSizes, FromFourSizes) {
  EXPECT_TRUE(check_sizes(tally({{"24", 9}, {"30", 2}, {"36", 1}})).empty());
  EXPECT_EQ(
      check_sizes(tally({{"24", 50}, {"30", 8}, {"36", 2}, {"21", 1}})),
      (std::vector<Issue>{{"低",
                           "字号种类较多（4 种：12pt、15pt、18pt、10pt），正文与标题应明显分层"
                           "（如正文小四/12pt、一级标题小二/18pt）。"}}));
  // Seven sizes: six listed, without counts.
  const std::vector<Issue> seven = check_sizes(
      tally({{"24", 7}, {"21", 6}, {"32", 5}, {"28", 4}, {"36", 3}, {"44", 2}, {"18", 1}}));
  ASSERT_EQ(seven.size(), 1u);
  // The least common size, 18 half-points, is the seventh and falls off the list, but still counts
  // in the total of 7.
  EXPECT_NE(seven[0].msg.find("（7 种：12pt、10pt、16pt、14pt、18pt、22pt），"), std::string::npos);
}

// The first tally has four keys but three whole numbers, which is below the limit of four. In the
// second, "10.5", "abc" and a number too large for 64 bits are skipped, and the four sizes left
// are reported.
TEST(CheckSizes, PassesOverSizesThatAreNoWholeNumber) {
  // "12pt" is a size form the file format allows; it is neither counted nor
  // listed, and it does not end the check.
  EXPECT_TRUE(check_sizes(tally({{"24", 5}, {"12pt", 4}, {"30", 2}, {"36", 1}})).empty());
  EXPECT_EQ(
      check_sizes(tally({{"10.5", 9},
                         {"24", 5},
                         {"abc", 4},
                         {"30", 3},
                         {"36", 2},
                         {"21", 1},
                         {"99999999999999999999", 1}})),
      (std::vector<Issue>{{"低",
                           "字号种类较多（4 种：12pt、15pt、18pt、10pt），正文与标题应明显分层"
                           "（如正文小四/12pt、一级标题小二/18pt）。"}}));
}

// The arguments are the number of body paragraphs and how many of them lack an indent. If all lack
// it, five paragraphs are needed for a finding. Otherwise more than nine tenths must lack it: 19
// of 20 exceeds 18, while 8 of 9 stays below 8.1.
TEST(CheckIndent, AllOrNearlyAllWithoutIndent) {
  const std::string all12 =
      "正文段落（共 12 段）均未设置首行缩进，中文正文通常需首行缩进 2 字符（firstLineChars=200）。";
  EXPECT_EQ(check_indent(12, 12), (std::vector<Issue>{{"中", all12, FixStep::body_text}}));
  EXPECT_EQ(check_indent(5, 5).size(), 1u);
  EXPECT_TRUE(check_indent(4, 4).empty());
  EXPECT_TRUE(check_indent(10, 9).empty());  // 9 is not more than 9.0
  EXPECT_EQ(check_indent(20, 19),
            (std::vector<Issue>{
                {"中", "绝大多数正文段落（19/20）未设置首行缩进，中文正文通常需首行缩进 2 字符。",
                 FixStep::body_text}}));
  EXPECT_TRUE(check_indent(9, 8).empty());
  EXPECT_TRUE(check_indent(0, 0).empty());
}

}  // namespace
}  // namespace dvn::format_checker
