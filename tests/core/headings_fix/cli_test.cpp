/*
 * Drives the heading fix's command line end to end and checks exit status, printed list, error
 * text and the files left on disk. The fixture gives a test its own folder with a sample thesis
 * and an output path that does not exist yet. Most tests go through main by way of fix_cli, while
 * the one on manual items calls run directly so that it can pass in its own collector. The later
 * tests concern what must stay untouched: inputs after a refusal, and an older copy when the
 * report fails.
 */
#include "dvn/core/headings_fix/cli.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/profile/summary.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace fs = std::filesystem;
using dvn::testing::EngineRun;
using dvn::testing::read_bytes;
using dvn::testing::run_engine;
using dvn::testing::TempDir;
using format_checker::Issue;

constexpr std::string_view kListStart = "# 标题样式套用报告\n";
// Begins at the measure word, so a match does not depend on how many comments the fix wrote.
constexpr std::string_view kCommentLine = "条 Word 批注，说明每处修改";
constexpr std::string_view kTableHead = "| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |\n";
// Markdown form of the section title. The docx report carries the same words without the leading
// marks, so its test searches for the bare text instead.
constexpr std::string_view kManualSection = "## 待手动处理";

// The arguments here are what follows the program name, which run_engine gets separately. Tests
// that call run directly have to put the name first themselves.
EngineRun fix_cli(std::vector<std::string> args) {
  return run_engine(headings_fix::main, "headings-fix", std::move(args));
}

// Binary mode keeps the bytes exactly as given, without newline translation on Windows. The
// temporary stream closes at the end of its statement, so the file is complete before the path is
// returned. An existing file is truncated, which the tests with an older copy use to reset it.
// Parent folders are not created, so they must exist beforehand.
fs::path write_file(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. Members are
// initialised in the order they are declared: dir has to stay first, because src is written into
// it and dst is a path below it.
struct FixCli : ::testing::Test {
  TempDir dir;
  fs::path src = fixture::write_thesis(dir / "thesis.docx");
  fs::path dst = dir / "fixed.docx";
};

TEST_F(FixCli, TooFewArgumentsPrintTheUsage) {
  // Runs with no argument and with the thesis alone, both short of the two paths the command
  // needs.
  dvn::testing::expect_usage(headings_fix::main, "headings-fix", USAGE,
                             {{}, {base::path_utf8(src)}});
  EXPECT_FALSE(fs::exists(dst));
}

// The change list, with and without comments; without a profile, or with
// an empty one, there is no summary block.
TEST_F(FixCli, PrintsTheChangeList) {
  // A valid JSON object with nothing in it. The list must then open with its title, just as it
  // does when no profile is passed.
  const fs::path empty_profile = write_file(dir / "empty.json", "{}");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool comments;
  };
  const std::vector<Case> cases = {
      {"defaults", {}, true},
      {"--no-comments", {"--no-comments"}, false},
      {"an empty profile", {"--profile", base::path_utf8(empty_profile)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {base::path_utf8(src), base::path_utf8(dst)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const EngineRun o = fix_cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    // rfind from position 0 can match at the very start and nowhere else, so this is a prefix
    // test: any text ahead of the title gives npos and fails.
    EXPECT_EQ(o.out.rfind(kListStart, 0), 0u) << o.out;
    // Compares presence with the expected flag, so the line about comments is required in two rows
    // and forbidden with --no-comments.
    EXPECT_EQ(o.out.find(kCommentLine) != std::string::npos, c.comments) << o.out;
    EXPECT_NE(o.out.find(kTableHead), std::string::npos) << o.out;
    EXPECT_TRUE(fs::exists(dst));
    // Without this the next row would find the copy of this one, and its exists check would pass
    // even if nothing was written.
    fs::remove(dst);
  }
}

TEST_F(FixCli, AProfileHeadsTheListWithItsSummaryAndTheReportIsConfirmed) {
  // In the raw string both backslashes reach the JSON, where each pair is an escape for one, so
  // the parsed source is a Windows path with single separators.
  const fs::path profile = write_file(dir / "p.json", R"({"source": "C:\\学校\\模板.docx"})");
  const fs::path report = dir / "reports" / "changes.docx";
  // The report's folder is made by hand because the command refuses to save into a missing one, as
  // AFailingReportLeavesNeitherOutput shows.
  fs::create_directory(dir / "reports");
  const EngineRun o = fix_cli({base::path_utf8(src), base::path_utf8(dst), "--report",
                               base::path_utf8(report), "--profile", base::path_utf8(profile)});
  ASSERT_EQ(o.status, 0) << o.err;
  // The expected block comes from the same profile through the library's own function, so this
  // test fixes where the summary stands and leaves its wording open.
  const std::string block = profile::profile_summary_block(base::parse_json(read_bytes(profile)));
  EXPECT_EQ(o.out.rfind(block + std::string(kListStart), 0), 0u) << o.out;
  // The confirmation is the last thing printed, set off by a blank line, and repeats the report
  // path in UTF-8 as it was passed.
  EXPECT_TRUE(o.out.ends_with("\n\n[已生成修改明细报告] " + base::path_utf8(report) + "\n"))
      << o.out;
  EXPECT_TRUE(fs::exists(report));
}

// After the manual form, neither the change list nor the change report
// speaks of a template: a body record shows what the paragraph showed and
// what the student asked for, and the manual items (a table with vertical
// lines) point to the school's rules.
TEST_F(FixCli, AfterTheManualFormNeitherListNorReportSpeaksOfATemplate) {
  // A chapter heading, one body paragraph and a one-column table. The insideV border is the
  // vertical line that should produce a manual item.
  const fs::path thesis =
      dvn::testing::DocxBuilder()
          .body(fixture::para("第一章 绪论") + fixture::para("本文研究毕业论文的格式问题。") +
                "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/>"
                "<w:insideV w:val=\"single\"/></w:tblBorders></w:tblPr><w:tblGrid>"
                "<w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" +
                fixture::para("数据") + "</w:tc></w:tr></w:tbl>" + fixture::kSection)
          .write(dir / "manual_thesis.docx");
  // The profile's own source text avoids the word for template, so a hit in the searches below can
  // come only from the program's wording. The body entry asks for justified text, which gives the
  // body row its new value.
  const fs::path profile = write_file(dir / "manual.json", R"({"source": "手动填写格式",
    "manual": true, "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                      "2": {"styleId": "Heading2", "name": "标题 2"},
                      "3": {"styleId": "Heading3", "name": "标题 3"}},
    "levels": {"1": {"zh_font": "黑体", "sz": "32", "size": "三号"},
               "body": {"align": "both"}}})");
  const fs::path report = dir / "changes.docx";
  const EngineRun o = fix_cli({base::path_utf8(thesis), base::path_utf8(dst), "--report",
                               base::path_utf8(report), "--profile", base::path_utf8(profile)});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("模式：【按手动填写的格式要求】\n"), std::string::npos) << o.out;
  // The body row has to state both sides, left alignment before and justified after, where a
  // comment would speak of the template instead.
  EXPECT_NE(o.out.find("| 正文 | 左对齐 | 两端对齐 |"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(kManualSection), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("模板"), std::string::npos) << o.out;
  const std::string report_text =
      dvn::testing::all_text(dvn::testing::read_part(report, "word/document.xml").root());
  // Reads the report's main part and joins its text, so a phrase is found even if it is split over
  // several runs.
  EXPECT_NE(report_text.find("待手动处理"), std::string::npos) << report_text;
  EXPECT_EQ(report_text.find("模板"), std::string::npos) << report_text;
}

TEST_F(FixCli, ManualItemsEndTheListAndAFailingCollectionDropsThem) {
  // run takes the program name as its first argument, so it is spelled out here.
  const std::vector<std::string> args = {"headings-fix", base::path_utf8(src),
                                         base::path_utf8(dst)};
  std::ostringstream out, err;
  // The last parameter replaces the step that collects manual items. Returning one fixed issue
  // makes the end of the list predictable: severity in bold brackets, then the text.
  ASSERT_EQ(run(args, out, err,
                [](const docxutils::Package&, const base::Json&) {
                  return std::vector<Issue>{{"中", "表格需三线化"}};
                }),
            0);
  EXPECT_TRUE(out.str().ends_with("- **[中]** 表格需三线化\n")) << out.str();

  std::ostringstream out2, err2;
  // The collection may fail without failing the fix: status stays 0 and the section is left out.
  // The output of the first run is still there, so this run also replaces an existing copy. Fresh
  // streams keep the earlier text out of the checks.
  ASSERT_EQ(run(args, out2, err2,
                [](const docxutils::Package&, const base::Json&) -> std::vector<Issue> {
                  throw std::runtime_error("diagnosis failed");
                }),
            0);
  EXPECT_EQ(out2.str().find(kManualSection), std::string::npos) << out2.str();
  // A failure that is no input error is said as the program's own.
  EXPECT_EQ(err2.str(), "内部错误（已跳过此步）std::runtime_error: diagnosis failed\n");

  std::ostringstream out3, err3;
  // An InputError from the collector is dropped silently, unlike the runtime_error above, which
  // leaves a line on the error stream.
  ASSERT_EQ(run(args, out3, err3,
                [](const docxutils::Package&, const base::Json&) -> std::vector<Issue> {
                  throw base::InputError("the copy does not read");
                }),
            0);
  EXPECT_EQ(out3.str().find(kManualSection), std::string::npos) << out3.str();
  EXPECT_EQ(err3.str(), "");
}

// Failures found before the fix runs write nothing; each is one error line.
TEST_F(FixCli, RefusesBeforeWritingAnything) {
  const fs::path profile = write_file(dir / "p.json", "{}");
  const fs::path report = dir / "r.docx";
  // Taken before the loop, since several rows name the thesis itself as output or report and a
  // late refusal would show as changed bytes.
  const std::string bytes = read_bytes(src);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // The first two arguments are thesis and output by position, even if they look like options. In
  // the second row --profile therefore stands for the thesis, and the file after it is both the
  // output and the profile, which gives the message. The row for the corrected copy spells the
  // same path with an extra dot folder while the file does not exist yet, so comparing the raw
  // strings would miss it.
  const std::vector<Case> cases = {
      {"an option before the paths is the thesis",
       {"--no-comments", base::path_utf8(dst), base::path_utf8(src)},
       "--no-comments"},
      {"options before the paths make the profile the output",
       {"--profile", base::path_utf8(profile), base::path_utf8(src), base::path_utf8(dst)},
       "is the profile"},
      {"output is the thesis", {base::path_utf8(src), base::path_utf8(src)}, "is the thesis"},
      {"output is the profile",
       {base::path_utf8(src), base::path_utf8(profile), "--profile", base::path_utf8(profile)},
       "is the profile"},
      {"report is the thesis",
       {base::path_utf8(src), base::path_utf8(dst), "--report", base::path_utf8(src)},
       "is the thesis"},
      {"report is the corrected copy",
       {base::path_utf8(src), base::path_utf8(dst), "--report",
        base::path_utf8((dir / "." / "fixed.docx"))},
       "is the corrected copy"},
      {"report is the profile",
       {base::path_utf8(src), base::path_utf8(dst), "--profile", base::path_utf8(profile),
        "--report", base::path_utf8(profile)},
       "is the profile"},
      {"--report without a value",
       {base::path_utf8(src), base::path_utf8(dst), "--report"},
       "needs a file name"},
      {"a profile that is no JSON object",
       {base::path_utf8(src), base::path_utf8(dst), "--profile",
        base::path_utf8(write_file(dir / "bad.json", "[1]"))},
       "bad.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EngineRun o = fix_cli(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("headings-fix: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // Together with the prefix check above, one newline means exactly one message and no usage
    // text or trace after it.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_EQ(read_bytes(src), bytes);
    EXPECT_EQ(read_bytes(profile), "{}");
  }
  EXPECT_FALSE(fs::exists(report));
}

// The copy and its report are one unit: a report that cannot be written
// (its folder missing, or a file where its folder should be) leaves no new
// copy either, an older copy as it was, and prints only the error line.
TEST_F(FixCli, AFailingReportLeavesNeitherOutput) {
  // A regular file that the second row uses as if it were a folder, so the report cannot be
  // created below it.
  write_file(dir / "file", "x");
  struct Case {
    const char* name;
    fs::path report;
    const char* message;
  };
  // The second row asks only for the program's prefix and leaves the reason's wording open.
  const Case cases[] = {
      {"a missing folder", dir / "reports" / "r.docx", "要保存到的文件夹不存在"},
      {"a file for its folder", dir / "file" / "r.docx", "headings-fix: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew in each pass, so the check below shows for each failure that the old copy was
    // neither replaced nor truncated.
    write_file(dst, "an older copy");
    const EngineRun o = fix_cli(
        {base::path_utf8(src), base::path_utf8(dst), "--report", base::path_utf8(c.report)});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(read_bytes(dst), "an older copy");
    EXPECT_FALSE(fs::exists(c.report));
  }
  EXPECT_FALSE(fs::exists(dir / "reports"));
  // Lists the folder after both failures. Exactly three names may remain, so a leftover temporary
  // file of the copy or the report would be caught here too.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    left.push_back(base::path_utf8(e.path().filename()));
  }
  // directory_iterator gives no particular order, so the names are sorted to match the expected
  // list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"file", base::path_utf8(dst.filename()),
                                            base::path_utf8(src.filename())}));
}

// An older report at the report's path goes before the new copy is put in
// place, and the new report takes its place.
TEST_F(FixCli, ANewCopyNeverStandsBesideAnOlderReport) {
  const fs::path report = dir / "r.docx";
  write_file(dst, "an older copy");
  write_file(report, "an older report");
  const EngineRun o =
      fix_cli({base::path_utf8(src), base::path_utf8(dst), "--report", base::path_utf8(report)});
  ASSERT_EQ(o.status, 0) << o.err;
  // A docx is a ZIP archive and starts with these two letters. The older texts do not, so the
  // prefix proves that both files were replaced.
  EXPECT_TRUE(read_bytes(dst).starts_with("PK"));
  EXPECT_TRUE(read_bytes(report).starts_with("PK"));
}

}  // namespace
}  // namespace dvn::headings_fix
