#include "dvn/core/format_checker/page_checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/format_checker/print_issue.hpp"
#include "core/format_checker/reading_fixture.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::PageMargins;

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

std::string left_msg(int count, const std::string& examples) {
  return "另有 " + std::to_string(count) +
         " 处紧邻中文的半角标点不在一键修正范围内（半角句号，英文或数字后的标点，"
         "公式、代码与网址中的标点，以及编号标题和摘要、致谢等结构页中的标点），"
         "请人工核对是否应为全角。示例：" +
         examples;
}

Issue left(int count, const std::string& examples) { return {"低", left_msg(count, examples)}; }

// A thesis whose body (after its first chapter heading) holds `body`.
ThesisReading body_of(const std::vector<std::string>& body) {
  std::vector<std::string> texts = {"第1章 绪论"};
  texts.insert(texts.end(), body.begin(), body.end());
  return fixtures::reading_of_texts(texts);
}

// The marks the fix converts, over all paragraphs (which the findings of
// its plan name with their paragraphs).
std::size_t converted(const ThesisReading& reading) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < reading.paras.size(); ++i) n += reading.plan->punctuation(i);
  return n;
}

// The marks that the fix converts are counted by the fix's rule and named
// with their paragraphs; the other marks next to Chinese text are named
// here for the user, with no step.
TEST(CheckPunct, NamesTheMarksThatTheFixLeaves) {
  struct Case {
    std::string name;
    std::vector<std::string> body;
    std::size_t converted;
    std::vector<Issue> left;
  };
  const std::vector<Case> cases = {
      {"a comma after a Chinese character", {"研究表明,结果"}, 1, {}},
      {"a bracket pair around Chinese text", {"如下(见表1)所示"}, 2, {}},
      {"a pair around Chinese text after a Latin word", {"Smith (张三)"}, 2, {}},
      {"between digits", {"约3.5倍"}, 0, {}},
      {"inside a formula", {"当x=1,y=2时成立"}, 0, {}},
      {"inside a web address", {"详见https://example.com/a,b:c页面"}, 0, {}},
      {"no Chinese at all", {"Hello, world."}, 0, {}},
      {"a full stop after Chinese text", {"结果如下."}, 0, {left(1, "结果如下.")}},
      {"a comma after a Latin word, before Chinese text",
       {"使用Python,中文"},
       0,
       {left(1, "使用Python,中文")}},
      {"a pair around Latin text next to Chinese text",
       {"网络(NN)是"},
       0,
       {left(2, "网络(NN)是 │ 网络(NN)是")}},
      {"both kinds", {"研究表明,结果."}, 1, {left(1, "研究表明,结果.")}},
      {"line breaks become blanks", {"第一\n行.第二"}, 0, {left(1, "第一 行.第二")}},
      {"window of eight before and seven after",
       {"一二三四五六七八九十.甲乙丙丁戊己庚辛壬"},
       0,
       {left(1, "三四五六七八九十.甲乙丙丁戊己庚")}},
      // The fix converts no numbered heading: its marks are the user's.
      {"a numbered heading", {"1.1 研究,现状"}, 0, {left(1, "1.1 研究,现状")}},
      // The reference heading and what follows are not read.
      {"reference list", {"正文,一", "参考文献", "[1] 张三,论文.北京:出版社,2020."}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThesisReading reading = body_of(c.body);
    EXPECT_EQ(check_punct(reading), c.left);
    EXPECT_EQ(converted(reading), c.converted);
  }
}

TEST(CheckPunct, PagesBeforeTheBodyAreTheUsers) {
  // The cover and the contents are not read; the abstract's marks are named
  // for the user, since the fix converts only the body's.
  const ThesisReading reading =
      fixtures::reading_of_texts({"东澜大学,本科毕业论文", "摘要", "本文研究,方法", "目录",
                                  "第1章 绪论……1", "第2章 方法……5", "第1章 绪论", "研究表明,结果"});
  EXPECT_EQ(check_punct(reading), (std::vector<Issue>{left(1, "本文研究,方法")}));
  EXPECT_EQ(converted(reading), 1u);
}

TEST(CheckPunct, CountsAllButShowsFiveExamples) {
  std::vector<std::string> texts;
  for (int i = 0; i < 12; ++i) texts.push_back("例" + std::to_string(i) + "句子.好");
  const std::vector<Issue> got = check_punct(body_of(texts));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], left(12, "例0句子.好 │ 例1句子.好 │ 例2句子.好 │ 例3句子.好 │ 例4句子.好"));
  EXPECT_TRUE(check_punct(fixtures::reading_of_texts({})).empty());
}

}  // namespace
}  // namespace dvn::format_checker
