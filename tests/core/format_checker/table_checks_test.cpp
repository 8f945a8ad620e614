/*
 * Pins how check_three_line judges tables by their borders alone: vertical or side lines are
 * reported, horizontal ones are accepted, and a table without border data is passed over. Each
 * case builds border maps by hand and compares the full message.
 */
#include "dvn/core/format_checker/table_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format_checker/print_issue.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::BorderMap;

// Named edges become "single" and the others stay unset; an unknown name has no effect.
BorderMap borders(std::initializer_list<const char*> edges) {
  BorderMap b;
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

// Numbers count from 1 over all tables given, so the faulty third table is named 3 although it is
// the first one reported.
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
  // The insertion at index 3 makes the good table number 4. The faulty ones are then 1 to 3 and 5
  // to 10; the message lists eight and gives the total of nine.
  nine.insert(nine.begin() + 3, borders({"top"}));  // a good table in between
  nine.push_back(borders({"insideV"}));
  EXPECT_EQ(check_three_line(nine),
            (std::vector<Issue>{{"中", three_line_msg("9", "1、2、3、5、6、7、8、9 等 9 个")}}));
}

}  // namespace
}  // namespace dvn::format_checker
