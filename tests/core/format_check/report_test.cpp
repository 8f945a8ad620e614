/*
 * Checks the text that render makes of a list of findings: title, file name of the thesis, then a
 * numbered list or a closing line.
 */
#include "dvn/core/format_check/report.hpp"

#include <gtest/gtest.h>

namespace dvn::format_check {
namespace {

// Both kinds of separator cut the path, even mixed: "a/b\\c/d.docx" leaves d.docx.
TEST(FormatCheckReport, WithoutFindingsEndsWithoutALineFeed) {
  EXPECT_EQ(render({}, "C:\\论文\\张三.docx"),
            "# 格式诊断报告（对照学校模板）\n\n论文：张三.docx\n\n✅ 未发现明显格式规范问题。");
  EXPECT_EQ(render({}, "a/b\\c/d.docx"),
            "# 格式诊断报告（对照学校模板）\n\n论文：d.docx\n\n✅ 未发现明显格式规范问题。");
}

// The unknown severity "？" is kept and ranks after "低"; m1 stays before m2, as given.
TEST(FormatCheckReport, SortsStablyBySeverityAndNumbersTheFindings) {
  const std::vector<TemplateCheckIssue> issues = {
      {"低", "参考文献", "l", "fl"}, {"中", "页边距", "m1", "fm1"}, {"？", "其他", "x", "fx"},
      {"高", "标题层级", "h", "fh"}, {"中", "表格", "m2", "fm2"},
  };
  EXPECT_EQ(render(issues, "t.docx"),
            "# 格式诊断报告（对照学校模板）\n\n论文：t.docx\n\n共 5 项问题：\n\n"
            "**1. [高] 标题层级** — h\n   → 修正：fh\n\n"
            "**2. [中] 页边距** — m1\n   → 修正：fm1\n\n"
            "**3. [中] 表格** — m2\n   → 修正：fm2\n\n"
            "**4. [低] 参考文献** — l\n   → 修正：fl\n\n"
            "**5. [？] 其他** — x\n   → 修正：fx\n");
}

}  // namespace
}  // namespace dvn::format_check
