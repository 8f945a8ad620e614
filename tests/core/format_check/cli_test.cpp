/*
 * Runs the format-check command in process on a small thesis and a template profile, and compares
 * the exit status, both output streams and the files on disk. The fixture writes the two inputs
 * into a temporary folder before each test, so a test may add or overwrite files there without
 * disturbing the next one. Calls go through run, which hands main to the shared engine runner; one
 * usage case calls main directly. A single golden report serves several tests, so a change of the
 * thesis, the profile or the report's wording shows in all of them at once.
 */
#include "dvn/core/format_check/cli.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/paths.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_check {
namespace {

using testing::DocxBuilder;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

using Outcome = testing::EngineRun;

// The arguments leave out the program name, which goes to run_engine on its own: {"t.docx"} stands
// for a thesis without a profile.
Outcome run(std::vector<std::string> args) {
  return testing::run_engine(main, "format-check", std::move(args));
}

// A small thesis: a styled heading that differs from the template, two
// unstyled numbered headings, a body paragraph of the wrong size, a table
// with vertical lines, a margin off the template, and a reference list
// with a gap, an incomplete entry and a complete one.
std::filesystem::path write_thesis(const std::filesystem::path& path) {
  // Each number here has its counterpart in the profile and the golden report. Font sizes are in
  // half-points, so 28 is 14pt and 21 is 10.5pt. Margins are in twentieths of a point: 1800 / 1440
  // * 2.54 gives the 3.17cm that the report names. The header distance differs from the profile as
  // well, 851 against 800, yet the golden report lists the left margin alone.
  return DocxBuilder()
      .body(
          "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:rPr>"
          "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"28\"/></w:rPr><w:t>第1章 绪论</w:t>"
          "</w:r></w:p>"
          "<w:p><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr><w:t>本文研究论文格式。</w:t></w:r></w:p>"
          "<w:p><w:r><w:t>1.1 研究背景</w:t></w:r></w:p>"
          "<w:p><w:pPr><w:pStyle w:val=\"BodyText\"/></w:pPr><w:r><w:t>一、引言</w:t></w:r></w:p>"
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:bottom w:val=\"single\"/>"
          "<w:insideV w:val=\"single\"/></w:tblBorders></w:tblPr><w:tr><w:tc><w:p/></w:tc>"
          "</w:tr></w:tbl>"
          "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>"
          "<w:p><w:r><w:t>[1] 张三. 论文格式研究[J]. 学报, 2020.</w:t></w:r></w:p>"
          "<w:p><w:r><w:t>[3] 李四. 排版之道. 北京: 出版社.</w:t></w:r></w:p>"
          "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" "
          "w:right=\"1800\" w:header=\"851\"/></w:sectPr>")
      // As English Word saves it: a style is known by its name.
      .styles(
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
          "<w:name w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\">"
          "<w:name w:val=\"heading 1\"/></w:style>")
      .write(path);
}

// Sizes and margins are strings in the document's own units: body size "24" is 12pt, heading size
// "32" is 16pt and the left margin "1701" is 3.0cm. Only the left margin and the header differ
// from the thesis, and "threeLine" is what the table with its vertical line is held against.
constexpr std::string_view kProfile = R"({
  "source": "模板.docx",
  "headings": {"1": {"styleId": "Heading1", "name": "heading 1", "font": "黑体", "size": "32",
                     "firstLineChars": "", "line": ""}},
  "headingStyles": {"1": {"level": 1, "styleId": "Heading1"}},
  "body": {"styleId": "Normal", "name": "Normal", "font": "宋体", "size": "24"},
  "levels": {"1": {}, "2": {}, "3": {}, "body": {}},
  "page": {"top": "1440", "bottom": "1440", "left": "1701", "right": "1800", "header": "800"},
  "tables": {"threeLine": true, "note": "模板首表判定为三线表"},
  "refExample": [],
  "spec": {},
  "comment_count": 0
})";

// Nine findings in order of severity: two high, five medium, two low. Entry [3] gives two of them,
// for its missing year and its missing type mark, besides the gap at [2]. The text ends with one
// line feed; the command adds another when it prints, so the tests compare the output with kGolden
// plus "\n" but the written file with kGolden alone.
constexpr std::string_view kGolden =
    "# 格式诊断报告（对照学校模板）\n"
    "\n"
    "论文：论文.docx\n"
    "\n"
    "共 9 项问题：\n"
    "\n"
    "**1. [高] 标题层级** — 疑似二级标题未套标题样式：「1.1 研究背景」\n"
    "   → 修正：用“一键格式修正”套用「标题 2」样式，使 Word 可一键生成目录\n"
    "\n"
    "**2. [高] 标题层级** — 疑似一级标题未套标题样式：「一、引言」（置信度 85%）\n"
    "   → 修正：用“一键格式修正”套用「标题 1」样式，使 Word 可一键生成目录\n"
    "\n"
    "**3. [中] 标题样式** — 一级标题「第1章 绪论」与模板不符：字号 四号（14pt）≠模板 "
    "三号（16pt）；中文字体 "
    "宋体≠模板 黑体\n"
    "   → 修正：按模板标题样式修正字体/字号\n"
    "\n"
    "**4. [中] 正文** — 正文段落字号 五号（10.5pt）≠模板 小四（12pt）\n"
    "   → 修正：按模板正文样式批量修正\n"
    "\n"
    "**5. [中] 页边距** — 页边距左边：实际 3.17cm ≠ 模板 3.0cm\n"
    "   → 修正：按模板页边距调整\n"
    "\n"
    "**6. [中] 表格** — 表 1 含竖线/左右边线，非标准三线表\n"
    "   → 修正：按三线表规范（仅顶/底/栏目线，无竖线）重设边框\n"
    "\n"
    "**7. [中] 参考文献** — 参考文献编号不连续，缺 [2]\n"
    "   → 修正：用“一键格式修正”按 GB/T 7714 重排并补连续编号\n"
    "\n"
    "**8. [低] 参考文献** — 条目缺出版年：「[3] 李四. 排版之道. 北京: 出版社.」\n"
    "   → 修正：用“一键格式修正”按 GB/T 7714 补全并规范\n"
    "\n"
    "**9. [低] 参考文献** — 条目缺文献类型标记 [J]/[M] 等：「[3] 李四. 排版之道. 北京: 出版社.」\n"
    "   → 修正：用“一键格式修正”按 GB/T 7714 标注类型\n";

class FormatCheckCli : public ::testing::Test {
 protected:
  // The thesis name is part of the expected output, since the report prints it below the title;
  // another name here breaks the golden text. Both names also appear in the folder listing that
  // the file-writing test compares.
  void SetUp() override {
    thesis_ = write_thesis(dir_ / "论文.docx");
    profile_ = write_bytes(dir_ / "profile.json", kProfile);
  }
  TempDir dir_;
  std::filesystem::path thesis_;
  std::filesystem::path profile_;
};

// Findings are no failure: a report with nine problems still ends with status 0 and an empty error
// stream.
TEST_F(FormatCheckCli, GoldenReport) {
  const Outcome r = run({base::path_utf8(thesis_), base::path_utf8(profile_)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kGolden) + "\n");
}

TEST_F(FormatCheckCli, WritesTheReportFileAtomically) {
  // An existing, longer file is replaced whole, no temporary file is left
  // beside it, and the thesis is not touched.
  const auto report = dir_ / "报告.md";
  // 20000 bytes are more than the report has, so a write that did not cut the old content off
  // would leave x's behind the new text and fail the comparison below.
  write_bytes(report, std::string(20000, 'x'));
  const std::string thesis_bytes = read_bytes(thesis_);
  // Of two "-o" pairs the first counts: the message and the file checked below are those of the
  // first, and "x" is ignored.
  const Outcome r = run({base::path_utf8(thesis_), base::path_utf8(profile_), "-o",
                         base::path_utf8(report), "-o", "x"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With "-o" the report is still printed in full; the message follows after an empty line.
  EXPECT_EQ(r.out, std::string(kGolden) + "\n\n已写出报告 -> " + base::path_utf8(report) + "\n");
  EXPECT_EQ(read_bytes(report), base::text_mode(std::string(kGolden)));
  EXPECT_EQ(read_bytes(thesis_), thesis_bytes);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(base::path_utf8(e.path().filename()));
  }
  // directory_iterator promises no order, so the names are sorted before the comparison. They sort
  // by their UTF-8 bytes: the ASCII name first, then 报 (E6...) before 论 (E8...).
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"profile.json", "报告.md", "论文.docx"}));

  // "-o" may stand anywhere after the two inputs; an empty name writes
  // nothing.
  const Outcome empty = run({base::path_utf8(thesis_), "-o", "", base::path_utf8(profile_)});
  EXPECT_EQ(empty.status, 1);  // "-o" is the profile path here
  const Outcome no_file = run({base::path_utf8(thesis_), base::path_utf8(profile_), "-o", ""});
  EXPECT_EQ(no_file.status, 0);
  EXPECT_EQ(no_file.out, std::string(kGolden) + "\n");
}

// The report is printed before the file is written, so a missing parent folder stops only the
// write: the output is complete, and just the status and the error line tell of the failure.
TEST_F(FormatCheckCli, AReportThatCannotBeWrittenFailsAfterPrinting) {
  const auto report = dir_ / "missing-folder" / "r.md";
  const Outcome r =
      run({base::path_utf8(thesis_), base::path_utf8(profile_), "-o", base::path_utf8(report)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kGolden) + "\n");
  EXPECT_NE(r.err.find("missing-folder"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(report));
}

// Unlike a folder that is missing, a clash with an input is found before anything is printed,
// hence the empty output.
TEST_F(FormatCheckCli, RefusesToWriteTheReportOverAnInput) {
  const std::string thesis_bytes = read_bytes(thesis_);
  // The third target is the profile spelled with an extra "." in its path, which a plain
  // comparison of the path texts would not recognise as the same file.
  for (const auto& target : {thesis_, profile_, dir_ / "." / "profile.json"}) {
    const Outcome r =
        run({base::path_utf8(thesis_), base::path_utf8(profile_), "-o", base::path_utf8(target)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("input file"), std::string::npos) << r.err;
  }
  EXPECT_EQ(read_bytes(thesis_), thesis_bytes);
  EXPECT_EQ(read_bytes(profile_), kProfile);
}

TEST_F(FormatCheckCli, UsageWithFewerThanTwoArguments) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"t.docx"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(USAGE) + "\n");
    EXPECT_EQ(r.err, "");
  }
  // An empty list lacks even a program name, so main must not read a first element before it has
  // checked the count.
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(main({}, out, err), 1);
  EXPECT_EQ(out.str(), std::string(USAGE) + "\n");
}

// Every failure: status 1, nothing on `out`, one line on `err` that names
// what failed.
TEST_F(FormatCheckCli, Failures) {
  struct Case {
    const char* name;
    std::string profile_bytes;  // written to bad.json unless empty
    std::vector<std::string> args;
    std::string mentions;
  };
  const std::string bad = base::path_utf8((dir_ / "bad.json"));
  const std::string t = base::path_utf8(thesis_);
  // Cases without profile bytes name some other file as the profile, so none of them reads the
  // bad.json that an earlier case left behind. InvalidJson and NotUtf8 look only for the file
  // name, which leaves the parser's wording free. In NotUtf8 the byte C3 opens a two-byte
  // character that 28, a plain "(", cannot complete.
  const std::vector<Case> cases = {
      {"MissingProfile", "", {t, base::path_utf8((dir_ / "none.json"))}, "none.json"},
      {"ByteOrderMark", "\xEF\xBB\xBF{}", {t, bad}, "byte-order mark"},
      {"InvalidJson", "{\"headings\": {", {t, bad}, "bad.json"},
      {"NotUtf8", "{\"source\": \"\xC3\x28\"}", {t, bad}, "bad.json"},
      {"List", "[{\"headings\": {}}]", {t, bad}, "not a JSON object"},
      {"Text", "\"profile\"", {t, bad}, "not a JSON object"},
      // A value of the wrong kind is a broken profile, not an empty one.
      {"HeadingsNotAMap",
       "{\"headings\": [\"Heading1\"]}",
       {t, bad},
       "bad.json\": the profile value \"headings\" is a list, where a map belongs"},
      {"SizeIsAMap", "{\"body\": {\"size\": {\"sz\": 24}}}", {t, bad}, "\"body.size\" is a map"},
      {"ProfileIsAFolder", "", {t, base::path_utf8(dir_.path())}, "not a regular file"},
      {"MissingThesis",
       "",
       {base::path_utf8((dir_ / "none.docx")), base::path_utf8(profile_)},
       "none.docx"},
      {"ThesisNotAPackage",
       "",
       {base::path_utf8(profile_), base::path_utf8(profile_)},
       "profile.json"},
      // "-o" first: it is taken as the thesis, and the thesis after it as
      // both the profile and the report file, which is refused.
      {"OptionBeforeThesis", "", {"-o", t, base::path_utf8(profile_)}, "is the input file"},
      {"OptionWithoutFile", "", {t, base::path_utf8(profile_), "-o"}, "-o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.profile_bytes.empty()) write_bytes(bad, c.profile_bytes);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // This has to stop the test on an empty string: there size() - 1 wraps round to npos, which
    // equals the result of a failed find, and the one-line check below would pass.
    ASSERT_FALSE(r.err.empty());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("format-check: ", 0), 0u) << r.err;
    // The first line feed must also be the last byte: a second line would put it earlier, and a
    // missing one would give npos.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
}

// Of the nine golden findings the two on heading levels and the three on references remain. Those
// on heading style, body text, margins and the table are gone.
TEST_F(FormatCheckCli, AManualProfileGivesHeadingAndReferenceFindingsOnly) {
  // The form asks for a body size of 24 and a top margin of 2.5cm, where the thesis has 21 and
  // 1440, that is 2.54cm; neither difference may give a finding.
  const auto manual = write_bytes(dir_ / "manual.json",
                                  R"({"source": "手动填写格式", "manual": true, "comment_count": 0,
          "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"}},
          "levels": {"body": {"sz": 24}}, "spec": {"page": {"top_cm": 2.5}}})");
  const Outcome r = run({base::path_utf8(thesis_), base::path_utf8(manual)});
  ASSERT_EQ(r.status, 0) << r.err;
  // The title names the form as what the thesis was compared with.
  EXPECT_EQ(r.out.rfind("# 格式诊断报告（对照手动填写的格式要求）\n\n论文：论文.docx\n", 0), 0u)
      << r.out;
  // The word for template stands in the golden title and in several findings, so its absence
  // covers the whole text, including the corrections proposed.
  EXPECT_EQ(r.out.find("模板"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("共 5 项问题："), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[中] 正文"), std::string::npos);
  EXPECT_EQ(r.out.find("页边距"), std::string::npos);
  EXPECT_EQ(r.out.find("[中] 标题样式"), std::string::npos);
}

}  // namespace
}  // namespace dvn::format_check
