#include "dvn/core/format_checker/manual_split.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {
namespace {

Issue issue(std::string_view sev, std::string msg) { return {std::string(sev), std::move(msg)}; }

TEST(SplitIssues, MessagesByKeyword) {
  struct Case {
    std::string msg;
    bool manual;
  };
  const std::vector<Case> cases = {
      {"第 2 个表格含竖线，非三线表（表 2）", true},
      {"表格线不符合要求", true},
      {"封面区域可能缺少：日期", true},
      {"结构页请对照模板", true},
      {"标题「原创性声明」字号不符", true},
      {"标题「学术诚信声明」字号不符", true},  // quoted heading text counts
      {"标题「附录A」未使用标题样式", true},
      {"参考文献编号不连续，缺 [n]：[3]", false},
      {"检测到 3 个表格，但仅 2 处\"表X-X\"题注，部分表可能缺题注或未按章编号。", false},
      {"三 线表", false},  // literal match: a blank breaks the keyword
      {"附 录", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    EXPECT_EQ(is_manual_message(c.msg), c.manual);
    const IssueSplit split = split_issues({issue(thesis::SEV_MEDIUM, c.msg)});
    EXPECT_EQ(split.manual.size(), c.manual ? 1u : 0u);
    EXPECT_EQ(split.automatic.size(), c.manual ? 0u : 1u);
  }
}

TEST(SplitIssues, KeepsOrderOfSortedInput) {
  std::vector<Issue> all = {
      issue(thesis::SEV_LOW, "a 附录"),
      issue(thesis::SEV_MEDIUM, "b"),
      issue("其他", "c 封面"),
      issue(thesis::SEV_HIGH, "d"),
      issue(thesis::SEV_MEDIUM, "e 三线表"),
      issue(thesis::SEV_LOW, "f"),
      issue(thesis::SEV_INFO, "g"),
  };
  sort_by_severity(all);
  const std::vector<Issue> before = all;
  const IssueSplit split = split_issues(all);
  EXPECT_EQ(all, before);  // the argument is left alone
  EXPECT_EQ(split.automatic,
            (std::vector<Issue>{issue(thesis::SEV_HIGH, "d"), issue(thesis::SEV_MEDIUM, "b"),
                                issue(thesis::SEV_LOW, "f"), issue(thesis::SEV_INFO, "g")}));
  EXPECT_EQ(split.manual,
            (std::vector<Issue>{issue(thesis::SEV_MEDIUM, "e 三线表"),
                                issue(thesis::SEV_LOW, "a 附录"), issue("其他", "c 封面")}));
}

TEST(SplitIssues, EmptyListGivesTwoEmptyLists) { EXPECT_EQ(split_issues({}), IssueSplit{}); }

}  // namespace
}  // namespace dvn::format_checker
