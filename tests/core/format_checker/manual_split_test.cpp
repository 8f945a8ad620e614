/*
 * Checks how findings are divided into those that a fix step corrects and those left to the user.
 * The decision rests on the FixStep that a finding carries, and is_manual and split_issues must
 * agree on it. The split keeps the relative order of its input, so the order test sorts by
 * severity first and then splits.
 */
#include "dvn/core/format_checker/manual_split.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format_checker/print_issue.hpp"
#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {
namespace {

// Leaving out the step gives FixStep::none, which makes the finding a manual one.
Issue issue(std::string_view sev, std::string msg, FixStep fix = FixStep::none) {
  return {std::string(sev), std::move(msg), fix};
}

// A finding is automatic exactly when a fix step corrects it: the words of
// its message do not decide (a body finding that quotes 「附录」 or
// 「原创性声明」 is the fix's; a caption count that names no keyword is the
// user's).
TEST(SplitIssues, ByTheFixStep) {
  struct Case {
    Issue issue;
    bool manual;
  };
  // The first three rows carry no step and are manual; the last has an empty message and is still
  // automatic, because its step is set.
  const std::vector<Case> cases = {
      {issue("中", "共 1 个表格含左右边线或竖线（非标准三线表特征，表 2）"), true},
      {issue("低", "检测到 3 个表格，但仅 2 处\"表X-X\"题注，部分表可能缺题注或未按章编号。"),
       true},
      {issue("中", "参考文献编号不连续，缺 [n]：[3]"), true},
      {issue("中", "正文「附录中的说明文字…」未设置首行缩进，模板要求首行缩进 2 字符。",
             FixStep::body_text),
       false},
      {issue("低", "一级标题「原创性声明」字号应为 小三（sz=30，模板），实为 sz=32。",
             FixStep::headings),
       false},
      {issue("中", "中文正文检测到 1 处半角标点（应为全角 ，。；：！？（））。示例：甲,乙",
             FixStep::punctuation),
       false},
      {issue("中", "页边距上边应为 2.5cm（批注），当前约 3.17cm，不符。", FixStep::margins), false},
      {issue("中", "", FixStep::heading_styles), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.issue.msg);
    EXPECT_EQ(is_manual(c.issue), c.manual);
    const IssueSplit split = split_issues({c.issue});
    // Both lists are compared, so a finding that lands in the wrong list, in both or in neither
    // fails.
    EXPECT_EQ(split.manual, c.manual ? std::vector<Issue>{c.issue} : std::vector<Issue>{});
    EXPECT_EQ(split.automatic, c.manual ? std::vector<Issue>{} : std::vector<Issue>{c.issue});
  }
}

TEST(SplitIssues, KeepsOrderOfSortedInput) {
  std::vector<Issue> all = {
      issue(thesis::SEV_LOW, "a"),
      issue(thesis::SEV_MEDIUM, "b", FixStep::body_text),
      issue("其他", "c"),
      issue(thesis::SEV_HIGH, "d", FixStep::headings),
      issue(thesis::SEV_MEDIUM, "e"),
      issue(thesis::SEV_LOW, "f", FixStep::punctuation),
      issue(thesis::SEV_INFO, "g", FixStep::margins),
  };
  sort_by_severity(all);
  // Copied after the sort, which works in place. The order is now d, b, e, a, f, c, g: c ranks
  // with g as an unknown severity and stays ahead of it because it came first.
  const std::vector<Issue> before = all;
  const IssueSplit split = split_issues(all);
  EXPECT_EQ(all, before);  // the argument is left alone
  EXPECT_EQ(split.automatic, (std::vector<Issue>{issue(thesis::SEV_HIGH, "d", FixStep::headings),
                                                 issue(thesis::SEV_MEDIUM, "b", FixStep::body_text),
                                                 issue(thesis::SEV_LOW, "f", FixStep::punctuation),
                                                 issue(thesis::SEV_INFO, "g", FixStep::margins)}));
  EXPECT_EQ(split.manual, (std::vector<Issue>{issue(thesis::SEV_MEDIUM, "e"),
                                              issue(thesis::SEV_LOW, "a"), issue("其他", "c")}));
}

TEST(SplitIssues, EmptyListGivesTwoEmptyLists) { EXPECT_EQ(split_issues({}), IssueSplit{}); }

}  // namespace
}  // namespace dvn::format_checker
