#include "dvn/core/format_checker/page_checks.hpp"

#include <gtest/gtest.h>

#include "support/paragraph_records.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/format_checker/print_issue.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::PageMargins;
using docxutils::ParagraphRecord;

std::string top_bottom(const std::string& top, const std::string& bottom) {
  return "页边距上下不对称（上 " + top + "cm / 下 " + bottom +
         "cm），多数学校要求上下一致（常见 2.5–3cm）。";
}
std::string left_right(const std::string& left, const std::string& right) {
  return "页边距左右不对称（左 " + left + "cm / 右 " + right + "cm），通常要求左右一致。";
}

PageMargins page(std::optional<std::string> top, std::optional<std::string> bottom,
                 std::optional<std::string> left = std::nullopt,
                 std::optional<std::string> right = std::nullopt) {
  PageMargins m;
  m.top = std::move(top);
  m.bottom = std::move(bottom);
  m.left = std::move(left);
  m.right = std::move(right);
  return m;
}

TEST(CheckMargins, InAndOutOfTolerance) {
  struct Case {
    std::string name;
    std::optional<PageMargins> margins;
    std::vector<Issue> expected;
  };
  const std::vector<Case> cases = {
      {"none", std::nullopt, {}},
      {"empty", PageMargins{}, {}},
      {"0.46 apart", page("1440", "1701"), {}},
      {"0.5 apart counts", page("1418", "1701"), {{"中", top_bottom("2.5", "3.0")}}},
      {"2.54 and 3.04", page("1440", "1723"), {{"中", top_bottom("2.54", "3.04")}}},
      {"white space and signs", page(" 1440\n", "+1723"), {{"中", top_bottom("2.54", "3.04")}}},
      {"unreadable disables the pair",
       page("abc", "1701", "1701", "1418"),
       {{"中", left_right("3.0", "2.5")}}},
      {"not whole", page("1440.5", "2000"), {}},
      {"empty value", page("", "2000"), {}},
      {"missing key", page(std::nullopt, "2000"), {}},
      {"only top and bottom", page("1440", "1440"), {}},
      {"both pairs, top first",
       page("1800", "1000", "1000", "1800"),
       {{"中", top_bottom("3.17", "1.76")}, {"中", left_right("1.76", "3.17")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_margins(c.margins), c.expected);
  }
}

TEST(MarginCm, RoundsToTwoDecimals) {
  EXPECT_EQ(detail::margin_cm("1440"), 2.54);
  EXPECT_EQ(detail::margin_cm("1701"), 3.0);
  EXPECT_EQ(detail::margin_cm("-1440"), -2.54);
  EXPECT_EQ(detail::margin_cm("１４４０"), 2.54);  // int() reads any decimal digits
  EXPECT_EQ(detail::margin_cm(std::nullopt), std::nullopt);
  EXPECT_EQ(detail::margin_cm("12pt"), std::nullopt);
}

using testing::records;

std::string punct_msg(int count, const std::string& examples) {
  return "中文正文检测到 " + std::to_string(count) +
         " 处半角标点（应为全角 ，。；：！？（））。示例：" + examples;
}

TEST(CheckPunct, HalfWidthMarksNextToChineseText) {
  const docxutils::StyleMap styles;
  struct Case {
    std::string name;
    std::vector<std::string> texts;
    std::vector<Issue> expected;
  };
  const std::vector<Case> cases = {
      {"after a Chinese character", {"研究表明,结果"}, {{"中", punct_msg(1, "研究表明,结果")}}},
      {"either side",
       {"如下(见表1)所示"},
       {{"中", punct_msg(2, "如下(见表1)所示 │ 如下(见表1)所示")}}},
      {"between digits", {"约3.5倍"}, {}},
      {"no Chinese neighbour", {"使用abc."}, {}},
      {"no Chinese at all", {"Hello, world."}, {}},
      {"line breaks become blanks", {"第一\n行,第二"}, {{"中", punct_msg(1, "第一 行,第二")}}},
      {"window of eight before and seven after",
       {"一二三四五六七八九十,甲乙丙丁戊己庚辛壬"},
       {{"中", punct_msg(1, "三四五六七八九十,甲乙丙丁戊己庚")}}},
      // The body only: the reference heading and what follows are skipped.
      {"reference list skipped",
       {"正文,一", "参考文献", "[1] 张三,论文.北京:出版社,2020."},
       {{"中", punct_msg(1, "正文,一")}}},
      // A contents line listing the reference heading does not end the body.
      {"contents list before the body",
       {"目录", "参考文献……45", "第一章 绪论", "研究表明,结果", "参考文献", "[1] 李四,文章."},
       {{"中", punct_msg(1, "研究表明,结果")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_punct(records(c.texts), styles), c.expected);
  }
}

TEST(CheckPunct, CountsAllButShowsFiveExamples) {
  std::vector<std::string> texts;
  for (int i = 0; i < 12; ++i) texts.push_back("例" + std::to_string(i) + "句,好");
  const std::vector<Issue> got = check_punct(records(texts), docxutils::StyleMap{});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, punct_msg(12, "例0句,好 │ 例1句,好 │ 例2句,好 │ 例3句,好 │ 例4句,好"));
  EXPECT_TRUE(check_punct({}, docxutils::StyleMap{}).empty());
}

TEST(CheckPunct, WithAKnownReferenceStart) {
  const std::vector<ParagraphRecord> paras = records({"甲,乙", "丙,丁", "戊,己"});
  EXPECT_EQ(check_punct(paras, std::size_t{1}),
            (std::vector<Issue>{{"中", punct_msg(1, "甲,乙")}}));
  EXPECT_EQ(check_punct(paras, std::size_t{0}), std::vector<Issue>{});
  EXPECT_EQ(check_punct(paras, std::size_t{99}), check_punct(paras, std::nullopt));
  EXPECT_EQ(check_punct(paras, std::nullopt)[0].msg.substr(0, 25), punct_msg(3, "").substr(0, 25));
}

}  // namespace
}  // namespace dvn::format_checker
