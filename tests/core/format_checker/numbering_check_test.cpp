/*
 * Runs check_headings over small theses given as lists of paragraph texts and compares the
 * complete list of findings, order included. Chapters are checked as one sequence that starts at
 * 1; dotted section numbers are grouped by their parent and checked within each group. The tables
 * of cases go through run, while fmt_nums and chapter_number are also tested directly.
 */
#include "dvn/core/format_checker/numbering_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format_checker/print_issue.hpp"
#include "core/format_checker/reading_fixture.hpp"

namespace dvn::format_checker {
namespace {

using fixtures::reading_of_texts;

// The form expected when one or two chapters are missing: one finding for each, where maxc is the
// highest chapter found.
Issue high_missing(int c, const std::string& maxc) {
  return {"高", "缺少第" + std::to_string(c) + "章标题（检测到章节跨度 1–" + maxc + " 但有缺）"};
}

struct Case {
  std::string name;
  std::vector<std::string> texts;
  std::vector<Issue> expected;
};

void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_headings(reading_of_texts(c.texts)), c.expected);
  }
}

TEST(CheckHeadings, Chapters) {
  // The span starts at 1 even if the lowest chapter found is higher. Chapters 1 and 6 leave four
  // missing, which gives a single medium finding in place of four high ones. Its list stops after
  // five numbers, so chapters 1 and 9 name only 2 to 6 of the seven missing. In the contents case
  // chapter 2 stands only in a line that ends in a page number, so it counts as missing.
  run({
      {"missing chapter 3",
       {"第1章 绪论", "正文", "第2章 方法", "第4章 结论"},
       {high_missing(3, "4")}},
      {"two missing, ascending",
       {"第五章 总结", "第一章 绪论", "第二章 方法"},
       {high_missing(3, "5"), high_missing(4, "5")}},
      {"four missing",
       {"第1章", "第6章"},
       {{"中", "章节编号疑似不连续：1–6 中缺 4 章（2、3、4、5等），请人工核对目录。"}}},
      {"seven missing lists five",
       {"第1章", "第9章"},
       {{"中", "章节编号疑似不连续：1–9 中缺 7 章（2、3、4、5、6等），请人工核对目录。"}}},
      {"complete, any order, repeats", {"第3章 c", "第1章 a", "第2章 b", "第2章 b"}, {}},
      {"lone third chapter", {"第三章 实验"}, {high_missing(1, "3"), high_missing(2, "3")}},
      {"lone tenth chapter",
       {"第十章"},
       {{"中", "章节编号疑似不连续：1–10 中缺 9 章（1、2、3、4、5等），请人工核对目录。"}}},
      {"numerals",
       {"第十二章", "第1十章", "第二十章"},
       {{"中", "章节编号疑似不连续：1–20 中缺 17 章（1、2、3、4、5等），请人工核对目录。"}}},
      {"not chapters", {"第 3 章", "第一百章", "第零章", "第３章"}, {}},
      {"chapter zero and leading zeros", {"第0章", "第001章", "第02章", "第3章"}, {}},
      // Only headings count: a short line that reads as one does, a
      // sentence that begins with a chapter number does not.
      {"a short line", {"第1章 绪论", "第3章中我们讨论……"}, {high_missing(2, "3")}},
      {"a sentence",
       {"第1章 绪论", "第3章介绍了本文方法的实验设计、数据集与评价指标，并给出分析。"},
       {}},
      {"contents residue skipped",
       {"第1章 绪论 1", "第2章 方法 5", "第3章 结论 9", "第1章 绪论", "第3章 结论"},
       {high_missing(2, "3")}},
      {"nothing", {}, {}},
      {"only empty", {"", "  ", "\u3000"}, {}},
  });
}

TEST(CheckHeadings, HugeChapterNumbersAreExact) {
  const std::string big = "123456789012345678901234567890";
  // The count is the highest number less the distinct chapters present: ten to the twentieth
  // without 1, 2, 3, 5 and itself leaves 99999999999999999995. That does not fit in 64 bits, and
  // walking the range would take far too long.
  run({
      {"thirty digits",
       {"第1章", "第" + big + "章"},
       {{"中", "章节编号疑似不连续：1–" + big + " 中缺 " + "123456789012345678901234567888" +
                   " 章（2、3、4、5、6等），请人工核对目录。"}}},
      {"ten to the twentieth, first chapters present",
       {"第1章", "第2章", "第3章", "第5章", "第100000000000000000000章"},
       {{"中",
         "章节编号疑似不连续：1–100000000000000000000 中缺 99999999999999999995 "
         "章（4、6、7、8、9等），请人工核对目录。"}}},
      // Just past 64 bits: the count is 2^64, computed without the range.
      {"past 64 bits",
       {"第18446744073709551617章"},
       {{"中",
         "章节编号疑似不连续：1–18446744073709551617 中缺 18446744073709551616 "
         "章（1、2、3、4、5等），请人工核对目录。"}}},
  });
}

TEST(CheckHeadings, TwoMissingFarAwayAreListedExactly) {
  // Chapters 1..N-1 except two, then N: only the two are missing.
  std::vector<std::string> texts;
  // Chapters 7 and 31 are left out of 1 to 40. Two missing chapters get a finding each, however
  // far into the span they lie.
  for (int i = 1; i <= 40; ++i) {
    if (i != 7 && i != 31) texts.push_back("第" + std::to_string(i) + "章");
  }
  EXPECT_EQ(check_headings(reading_of_texts(texts)),
            (std::vector<Issue>{high_missing(7, "40"), high_missing(31, "40")}));
}

TEST(CheckHeadings, Sections) {
  // p is the parent number, first and last are the lowest and highest child found, and g lists the
  // missing children.
  const auto gap = [](const std::string& p, int first, int last, const std::string& g) {
    return Issue{"低", "编号疑似跳号：" + p + " 下从 " + p + "." + std::to_string(first) + " 到 " +
                           p + "." + std::to_string(last) + "，未见 " + g +
                           "（若该层本就如此请忽略）。"};
  };
  // Two siblings are too few to report a gap. Children 1, 2 and 5 report 3 and 4, while 1, 2 and 6
  // leave three missing and stay silent. Unlike chapters, sections count from the lowest child
  // found, so 2, 3 and 5 miss only 4.
  run({
      {"gap 2.1 to 2.3", {"2.1 背景", "2.2 方法", "2.4 结果"}, {gap("2", 1, 4, "2.3")}},
      {"gap two deep", {"3.1.1 a", "3.1.2 b", "3.1.5 c"}, {gap("3.1", 1, 5, "3.1.3、3.1.4")}},
      {"two siblings", {"2.1 a", "2.4 b"}, {}},
      {"three missing", {"2.1 a", "2.2 b", "2.6 c"}, {}},
      {"span 40", {"1.1 a", "1.2 b", "1.40 c"}, {}},
      {"no gap, repeats", {"1.1 a", "1.2 b", "1.3 c", "1.3 c"}, {}},
      {"below the first is never missing", {"1.2 a", "1.3 b", "1.5 c"}, {gap("1", 2, 5, "1.4")}},
      {"separators", {"1.1、绪论", "1.2．绪论", "1.4.绪论", "1.5绪论"}, {gap("1", 1, 4, "1.3")}},
      {"depth one never grouped",
       {"1 绪论", "2. 方法", "4 结论", "1．1 a", "1．2 b", "1．4 c"},
       {}},
      {"full-width digits", {"２.１ 方法", "２.２ b", "２.４ c"}, {gap("2", 1, 4, "2.3")}},
      {"contents lines skipped, body gap found",
       {"2.1 背景 3", "2.2 方法 5", "2.3 结果 8", "2.1 背景", "2.2 方法", "2.4 讨论"},
       {gap("2", 1, 4, "2.3")}},
      {"groups in order of first appearance",
       {"3.1 a", "1.1 a", "1.2 b", "3.2 b", "3.4 c", "1.4 c"},
       {gap("3", 1, 4, "3.3"), gap("1", 1, 4, "1.3")}},
  });
}

TEST(CheckHeadings, ChapterFindingsComeFirst) {
  // The gap at 1.3 stands in the text before 第3章 reveals that chapter 2 is missing, yet the
  // chapter finding must come first.
  const std::vector<Issue> got =
      check_headings(reading_of_texts({"第1章", "1.1 a", "1.2 b", "1.4 c", "第3章"}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].severity, "高");
  EXPECT_EQ(got[1].severity, "低");
}

TEST(FmtNums, JoinsWithTheIdeographicComma) {
  EXPECT_EQ(detail::fmt_nums({}), "");
  EXPECT_EQ(detail::fmt_nums({2}), "2");
  EXPECT_EQ(detail::fmt_nums({2, 3, 10}), "2、3、10");
}

TEST(ChapterNumber, DigitsOfAnyLengthAndNumerals) {
  EXPECT_EQ(detail::chapter_number("12"), "12");
  EXPECT_EQ(detail::chapter_number("007"), "7");
  EXPECT_EQ(detail::chapter_number("000"), "0");
  EXPECT_EQ(detail::chapter_number("99999999999999999999999"), "99999999999999999999999");
  EXPECT_EQ(detail::chapter_number("十"), "10");
  EXPECT_EQ(detail::chapter_number("十五"), "15");
  EXPECT_EQ(detail::chapter_number("九十九"), "99");
  EXPECT_EQ(detail::chapter_number("十十"), "10");
  EXPECT_EQ(detail::chapter_number("1十"), "10");
  // A numeral that cannot be read gives 0, the same result as a written zero.
  EXPECT_EQ(detail::chapter_number("一二"), "0");
}

}  // namespace
}  // namespace dvn::format_checker
