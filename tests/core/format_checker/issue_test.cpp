/*
 * Pins the order of findings by severity, the rank and icon of a severity, and the JSON form of a
 * list of findings.
 */
#include "dvn/core/format_checker/issue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::format_checker {
namespace {

TEST(SeveritySort, OrdersByRankAndKeepsTheOrderWithinARank) {
  // The messages tell findings of equal severity apart: b stands before f here and must still do
  // so afterwards, which an unstable sort would not guarantee.
  const std::vector<Issue> issues = {
      {"低", "a"}, {"高", "b"}, {"中", "c"}, {"info", "i1"}, {"严重", "x"},
      {"中", "d"}, {"", "e"},   {"高", "f"}, {"info", "i2"},
  };
  const std::vector<Issue> expected = {
      {"高", "b"},
      {"高", "f"},
      {"中", "c"},
      {"中", "d"},
      {"低", "a"},
      // A severity outside the table ranks with "info", in produced order.
      {"info", "i1"},
      {"严重", "x"},
      {"", "e"},
      {"info", "i2"},
  };
  EXPECT_EQ(sorted_by_severity(issues), expected);
  EXPECT_TRUE(sorted_by_severity({}).empty());
}

TEST(SeveritySort, RanksAndIcons) {
  EXPECT_EQ(thesis::sev_rank("高"), 0);
  EXPECT_EQ(thesis::sev_rank("中"), 1);
  EXPECT_EQ(thesis::sev_rank("低"), 2);
  EXPECT_EQ(thesis::sev_rank("info"), 3);
  EXPECT_EQ(thesis::sev_rank("INFO"), 3);
  EXPECT_EQ(sev_icon("高"), "\xF0\x9F\x94\xB4");
  EXPECT_EQ(sev_icon("中"), "\xF0\x9F\x9F\xA1");
  EXPECT_EQ(sev_icon("低"), "\xF0\x9F\x9F\xA2");
  EXPECT_EQ(sev_icon("info"), "\xE2\x84\xB9\xEF\xB8\x8F");
  // An unknown severity shares rank 3 with info but not its icon: it gets an empty string.
  EXPECT_EQ(sev_icon("其他"), "");
}

TEST(IssueJson, SeverityThenMessage) {
  const std::vector<Issue> issues = {{"中", "消息"}, {"低", "x"}};
  // The fix step of a finding does not appear in the objects.
  EXPECT_EQ(base::dump_json(to_json(issues), -1),
            R"([{"severity": "中", "msg": "消息"}, {"severity": "低", "msg": "x"}])");
}

}  // namespace
}  // namespace dvn::format_checker
