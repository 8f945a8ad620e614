#include "dvn/core/thesis/list_items.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::thesis {
namespace {

using Kind = OutlineLine::Kind;

TEST(ListItems, ChapterAndSectionNumbersOfTexts) {
  const struct {
    std::string text;
    std::optional<std::int64_t> chapter;
    std::optional<std::int64_t> section;
  } cases[] = {
      {"第十二章 总结", 12, std::nullopt},
      {"第3章 方法", 3, std::nullopt},
      {" 1. 数据导入", 1, std::nullopt},
      {"１ 绪论", 1, std::nullopt},
      {"二、研究展望", 2, std::nullopt},
      {"4.3 平台", 4, 4},
      {"12．1 全角点", 12, 12},
      {"1000.1 不是节", 1000, std::nullopt},
      {"绪论", std::nullopt, std::nullopt},
      {std::string(40, '9') + " 很长的数", INT64_MAX, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<LeadingNumber> number = leading_number(c.text);
    EXPECT_EQ(number ? std::optional(number->value) : std::nullopt, c.chapter);
    EXPECT_EQ(section_chapter(c.text), c.section);
  }
}

TEST(ListItems, ATitleEndsWhatTheSectionsBeforeItSay) {
  // 3.2, then 参考文献 and 附录: a "1 ……" after the title is no item of
  // chapter 3, but one right after 3.2 is.
  const std::vector<OutlineLine> lines = {
      {Kind::boundary, 3},  {Kind::section, 3}, {Kind::candidate, 1}, {Kind::title, {}},
      {Kind::candidate, 1}, {Kind::other, {}},  {Kind::candidate, 2}, {Kind::candidate, INT64_MAX}};
  EXPECT_EQ(numbered_list_items(lines, 0),
            (std::vector<bool>{false, false, true, false, false, false, false, false}));
  // Nothing before the first chapter is read, and the first chapter is
  // never an item.
  EXPECT_EQ(numbered_list_items(lines, 2), std::vector<bool>(lines.size(), false));
  EXPECT_EQ(numbered_list_items(lines, lines.size()), std::vector<bool>(lines.size(), false));
}

TEST(ListItems, TheNumbersOfTextsAreWrittenInForms) {
  const auto form = [](std::string_view text) { return leading_number(text).value().form; };
  EXPECT_EQ(form("1. 数据导入"), U'.');
  EXPECT_EQ(form("12、结论"), U'、');
  EXPECT_EQ(form("１\u3000绪论"), U' ');
  EXPECT_EQ(form("二、展望"), U'一');
  EXPECT_EQ(form("第2章 方法"), 0);
  EXPECT_EQ(form("123"), 0);
}

TEST(ListItems, AListGoesOnPastItsChaptersNumberInTheSameForm) {
  const auto cand = [](std::int64_t n, char32_t form) {
    return OutlineLine{Kind::candidate, n, form};
  };
  // Chapters "2 平台" and "3 结论" typed in the text, chapter 2 ending in a
  // list "1." to "4.": 3. and 4. go on the list; "3 结论", written
  // otherwise, is the next chapter; so is a "3." whose sections follow.
  const OutlineLine other{Kind::other, {}};
  std::vector<OutlineLine> lines = {cand(2, U' '), {Kind::section, 2}, cand(1, U'.'),
                                    other,         cand(2, U'.'),      other,
                                    cand(3, U'.'), cand(4, U'.'),      cand(3, U' ')};
  EXPECT_EQ(numbered_list_items(lines, 0),
            (std::vector<bool>{false, false, true, false, true, false, true, true, false}));
  lines.back() = cand(5, U'.');
  lines.push_back({Kind::section, 5});
  EXPECT_FALSE(numbered_list_items(lines, 0)[8]);
}

}  // namespace
}  // namespace dvn::thesis
