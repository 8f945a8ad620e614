/*
 * Runs the format-checker command on a thesis with known faults and checks its report, its JSON
 * form, the output file and its failures. Expected file contents come from a run that prints the
 * same thing, less the final line feed, so no full report is spelled out here. Calls go mostly
 * through run_cli, which passes main to the shared engine runner; the failure test also calls run,
 * which throws where main returns a status, to see which kind of error was raised.
 */
#include "dvn/core/format_checker/cli.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

using CliRun = testing::EngineRun;

CliRun run_cli(std::vector<std::string> args, std::string program = "format-checker") {
  return testing::run_engine(main, std::move(program), std::move(args));
}

// The file name is printed in the report's title, so the default is part of what the tests expect.
fs::path faulty_thesis(const TempDir& dir, std::string_view name = "论文.docx") {
  return DocxBuilder().body(fixtures::faulty_body()).styles(fixtures::STYLES).write(dir / name);
}

TEST(FormatCheckerCli, UsageWithoutAThesis) {
  // The first element is the program name, so a list of one has no thesis; the empty list must be
  // handled as well.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"format-checker"}, std::vector<std::string>{}}) {
    std::ostringstream out, err;
    EXPECT_EQ(main(args, out, err), 1);
    EXPECT_EQ(out.str(), std::string(USAGE) + "\n");
    EXPECT_EQ(err.str(), "");
  }
  // USAGE begins and ends with a line feed, so the split yields an empty first and last piece: 26
  // line feeds make 27 pieces.
  const std::vector<std::string_view> lines = base::split(USAGE, "\n");
  // Stops the test before the fixed indexes below, up to 25, could run past the end.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[3], "用法：");
  EXPECT_EQ(lines[9],
            "  注意：通用检查只能覆盖\"各校普遍要求\"的规则（全角标点、标题层级、目录能力、");
  EXPECT_EQ(lines[13], "  规则\"存在漏报可能，建议补传模板复检。");
  EXPECT_EQ(lines[25], " 10. 图/表题编号与表格数匹配");
}

TEST(FormatCheckerCli, ReportOnStandardOutput) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  const CliRun r = run_cli({base::path_utf8(thesis)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The checks on the last two bytes need at least two.
  ASSERT_GE(r.out.size(), 2u);
  EXPECT_TRUE(r.out.starts_with("# 论文格式校验报告：论文.docx\n\n"));
  EXPECT_EQ(r.out.back(), '\n');
  // Together with the line above this asks for exactly one line feed at the end: the report has
  // none of its own and the command adds one.
  EXPECT_NE(r.out[r.out.size() - 2], '\n');
}

TEST(FormatCheckerCli, OutputFileHoldsTheReportWithoutAFinalLineEnd) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  // The printed report serves as the expected content of the file.
  const std::string report = run_cli({base::path_utf8(thesis)}).out;
  const std::string target = base::path_utf8((dir / "report.md"));
  const CliRun r = run_cli({base::path_utf8(thesis), "-o", target});
  EXPECT_EQ(r.status, 0);
  // With "-o" the output holds only this message; the report itself goes to the file.
  EXPECT_EQ(r.out, "已写入 " + target + "\n");
  // Takes off the line feed that is added only in printing; text_mode then gives the text the form
  // it has in a written file.
  EXPECT_EQ(read_bytes(target), base::text_mode(report.substr(0, report.size() - 1)));

  // An existing file is replaced.
  write_bytes(target, "old");
  EXPECT_EQ(run_cli({"-o", target}).status, 1);  // "-o" is the thesis here
  // The run that failed on its thesis has left the old file as it was.
  EXPECT_EQ(read_bytes(target), "old");
  EXPECT_EQ(run_cli({base::path_utf8(thesis), "-o", target}).status, 0);
  EXPECT_EQ(read_bytes(target), base::text_mode(report.substr(0, report.size() - 1)));
}

// The JSON goes to the file that "-o" names, as the report does, and the
// file holds what the JSON mode prints without it.
TEST(FormatCheckerCli, JsonModeWritesTheOutputFile) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  const CliRun printed = run_cli({base::path_utf8(thesis), "--json"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const base::Json j = base::parse_json(printed.out);
  // The JSON carries the whole path as given, while the report's title shows just the file name.
  EXPECT_EQ(j["file"], base::path_utf8(thesis));
  EXPECT_EQ(j["template_driven"], false);
  // Parsing the output and dumping it again must give the same bytes, so the JSON is printed in
  // the layout of dump_json, followed by one line feed.
  EXPECT_EQ(printed.out, base::dump_json(j) + "\n");

  const fs::path target = dir / "report.json";
  const CliRun r = run_cli({base::path_utf8(thesis), "-o", base::path_utf8(target), "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "已写入 " + base::path_utf8(target) + "\n");
  EXPECT_EQ(read_bytes(target), base::text_mode(printed.out.substr(0, printed.out.size() - 1)));
}

TEST(FormatCheckerCli, FlagsAnywhereAndTheFirstValueCounts) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  const std::string profile = base::path_utf8(write_bytes(dir / "p.json", fixtures::FULL_PROFILE));
  const std::string other =
      base::path_utf8(write_bytes(dir / "q.json", "{\"source\": \"另一个\"}"));
  // The second profile holds nothing but a source, so if it were used, the values checked below
  // would be missing.
  const CliRun a =
      run_cli({base::path_utf8(thesis), "--json", "--profile", profile, "--profile", other});
  const CliRun b = run_cli({base::path_utf8(thesis), "--profile", profile, "--json"});
  ASSERT_EQ(a.status, 0) << a.err;
  // One comparison covers two rules: the second "--profile" changes nothing, and neither does the
  // place of "--json".
  EXPECT_EQ(a.out, b.out);
  const base::Json j = base::parse_json(a.out);
  EXPECT_EQ(j["template_driven"], true);
  EXPECT_EQ(j["spec_comment_count"], 21);
  EXPECT_EQ(j["spec_headings"]["1"]["outline"], 1);
}

TEST(FormatCheckerCli, AThesisWithADamagedStylesPartGetsItsReport) {
  TempDir dir;
  // The styles part breaks off inside a tag and so cannot be parsed, while the body is intact.
  const fs::path thesis = DocxBuilder()
                              .body(fixtures::faulty_body())
                              .styles_part("<w:styles><w:style")
                              .write(dir / "论文.docx");
  const CliRun r = run_cli({base::path_utf8(thesis)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with("# 论文格式校验报告：论文.docx\n\n")) << r.out;
  // The finding on the table shows that the checks ran on the body and that the report is more
  // than its title.
  EXPECT_NE(r.out.find("三线表"), std::string::npos) << r.out;
}

TEST(FormatCheckerCli, ProfileWithPlainStyleIds) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  const std::string profile =
      base::path_utf8(write_bytes(dir / "p.json", fixtures::PLAIN_ID_PROFILE));
  const CliRun r = run_cli({base::path_utf8(thesis), "--profile", profile});
  ASSERT_EQ(r.status, 0) << r.err;
  // The custom-styled chapter is measured against the plain id "Heading1".
  EXPECT_NE(r.out.find("未使用学校指定样式（应为 Heading1 / Heading1），当前样式 a1"),
            std::string::npos)
      << r.out;
}

// Every failure: status 1, one line on the error stream, nothing on the
// output stream, and no output file created or changed.
TEST(FormatCheckerCli, FailuresLeaveNoOutput) {
  TempDir dir;
  const fs::path thesis = faulty_thesis(dir);
  const std::string good = base::path_utf8(thesis);
  const std::string profile = base::path_utf8(write_bytes(dir / "p.json", fixtures::FULL_PROFILE));
  // Half of these bytes make the truncated case below: a zip archive keeps its directory at the
  // end, so the first half has lost it.
  const std::string docx_bytes = read_bytes(thesis);
  fs::create_directory(dir / "folder.docx");

  const auto file = [&](const char* name, std::string_view bytes) {
    return base::path_utf8(write_bytes(dir / name, bytes));
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "-o" and the output file are appended
    // False only for the output into a missing folder, where thesis and arguments are in order and
    // the write is what fails.
    bool input_error = true;        // a fault of the input or of the arguments
  };
  // Building this list already writes the damaged files into the folder. Each case starts with its
  // thesis, which the insertion of the "-o" pair below relies on.
  const std::vector<Case> cases = {
      {"missing thesis", {base::path_utf8((dir / "missing.docx"))}},
      {"no zip", {file("text.docx", "just some text")}},
      {"truncated", {file("cut.docx", docx_bytes.substr(0, docx_bytes.size() / 2))}},
      {"no main part",
       {base::path_utf8(DocxBuilder().without("word/document.xml").write(dir / "nomain.docx"))}},
      {"bad xml",
       {base::path_utf8(
           DocxBuilder().document("<w:document><w:body><w:p>").write(dir / "badxml.docx"))}},
      {"folder as thesis", {base::path_utf8((dir / "folder.docx"))}},
      {"missing profile", {good, "--profile", base::path_utf8((dir / "missing.json"))}},
      {"invalid json", {good, "--profile", file("bad.json", "{\"source\": ")}},
      {"byte-order mark", {good, "--profile", file("bom.json", "\xEF\xBB\xBF{}")}},
      {"not utf-8", {good, "--profile", file("latin.json", "{\"source\": \"\xE9\"}")}},
      {"list profile", {good, "--profile", file("list.json", "[1, 2]")}},
      {"folder as profile", {good, "--profile", base::path_utf8(dir.path())}},
      {"profile flag last", {good, "-o", base::path_utf8((dir / "x.md")), "--profile"}},
      {"output flag last", {good, "--profile", profile, "-o"}},
      {"output into a missing folder",
       {good, "-o", base::path_utf8((dir / "no" / "such" / "r.md"))},
       false},
      {"output is the thesis", {good, "-o", good}},
      {"output is the profile", {good, "--profile", profile, "-o", profile}},
  };
  // Counts the direct entries of the folder, folder.docx among them, without going into
  // subfolders.
  const auto entries = [&] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
    return n;
  };
  // Must be taken after the case list is built, because its files count too, and before the loop,
  // so that report.md is not included.
  const std::size_t files_before = entries();
  const std::string thesis_before = read_bytes(thesis);
  const std::string profile_before = read_bytes(profile);
  for (const Case& c : cases) {
    // Each case runs once without an output file, to see that none is created, and once with one,
    // to see that it is left alone.
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", existing output" : ", new output"));
      const fs::path target = dir / "report.md";
      // Clears what the round before put there; remove does not throw when the file does not
      // exist.
      fs::remove(target);
      if (existing) write_bytes(target, "previous report");
      std::vector<std::string> args = c.args;
      // Inserts behind the thesis: {good, "--profile", p} becomes {good, "-o", report.md,
      // "--profile", p}. At the end the pair would follow a bare "--profile", which would then
      // take "-o" as its value.
      args.insert(args.begin() + 1, {"-o", base::path_utf8(target)});
      // Put the flag pair after the thesis; a later "-o" in the case
      // itself is then ignored, so add those cases as they are.
      if (std::count(c.args.begin(), c.args.end(), "-o") > 0) args = c.args;
      // Without main's error handling the failure tells whether the input
      // caused it.
      std::vector<std::string> command = {"format-checker"};
      command.insert(command.end(), args.begin(), args.end());
      std::ostringstream sink;
      // Handlers are tried in order, so the one for InputError has to stand before the one for
      // std::exception, or the two kinds could not be told apart.
      try {
        (void)run(command, sink);
        ADD_FAILURE() << "run did not throw";
      } catch (const base::InputError&) {
        EXPECT_TRUE(c.input_error) << "an input error for a failure of the machine";
      } catch (const std::exception& e) {
        EXPECT_FALSE(c.input_error) << "no input error: " << e.what();
      }
      // The program is given with its full path, yet the error line must begin with the bare name.
      const CliRun r = run_cli(args, "/usr/local/bin/format-checker");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      // Has to end the test here, since back() on an empty string is undefined.
      ASSERT_FALSE(r.err.empty());
      EXPECT_TRUE(r.err.starts_with("format-checker: ")) << r.err;
      // One line feed in all, and the next check finds it at the end: the message is a single
      // line.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.err.back(), '\n');
      if (existing) {
        EXPECT_EQ(read_bytes(target), "previous report");
      } else {
        EXPECT_FALSE(fs::exists(target));
      }
      // Matters most for the cases that name the thesis or the profile as output: the refusal must
      // come before the file is opened for writing.
      EXPECT_EQ(read_bytes(thesis), thesis_before);
      EXPECT_EQ(read_bytes(profile), profile_before);
      // No temporary file is left behind either.
      EXPECT_EQ(entries(), files_before + (existing ? 1 : 0));
    }
  }
}

}  // namespace
}  // namespace dvn::format_checker
