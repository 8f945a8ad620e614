/*
 * Runs the command line of the reference reformatter on small theses built in a temporary folder
 * and checks its exit status, both output streams and the files left behind. The expected report
 * comes from calling render on the same thesis, so these tests cover what the command adds:
 * argument handling, messages and writing the copy. Failures must leave the thesis as it was and
 * write no output.
 */
#include "dvn/core/ref_reformat/cli.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/ref_reformat/ref_fixtures.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/ref_reformat/report.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::ref_reformat {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;
using fixtures::run;

using Outcome = testing::EngineRun;

// The main passed on is the one in dvn::ref_reformat, not the program's own entry point, which C++
// does not allow to be used this way.
Outcome run_cli(std::vector<std::string> args) {
  return testing::run_engine(main, "/opt/dvn/ref-reformat", std::move(args));
}

class RefReformatCli : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in the order they are declared, and both
  // paths below are built from this folder. It is also destroyed last.
  TempDir dir_;
  // One heading and one entry whose spacing is wrong in two places: a blank before the comma and
  // none after the [J]. mark.
  fs::path thesis_ = DocxBuilder()
                         .body("<w:p>" + run("参考文献") + "</w:p><w:p>" +
                               run("[1] 王五 , 李四. 题名[J].学报,2019.") + "</w:p>")
                         .write(dir_ / "论文.docx");
  // Only a path. No file exists there until a test or the command writes one, which the checks for
  // its absence rely on.
  fs::path output_ = dir_ / "重排.docx";
};

TEST_F(RefReformatCli, PrintsTheReportAndWritesNothingWithoutOutput) {
  const std::string report = render(fixtures::results_of(thesis_));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{base::path_utf8(thesis_)},
        std::vector<std::string>{base::path_utf8(thesis_), "-o", ""}}) {
    const Outcome o = run_cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, report + "\n");
    EXPECT_EQ(o.err, "");
  }
  // Nothing but the thesis there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(RefReformatCli, WritesTheCopyAndSaysSo) {
  write_bytes(output_, "old");  // replaced
  // The unknown argument after the output path must not disturb the run.
  const Outcome o =
      run_cli({base::path_utf8(thesis_), "-o", base::path_utf8(output_), "--ignored"});
  // Stops the test on failure, because the lines below read the file the command should have
  // written.
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<RefResult> results = fixtures::results_of(thesis_);
  const std::vector<EntryPlan> plans = {{EntryAction::rewrite, CommentReason::none}};
  EXPECT_EQ(o.out,
            render(results, plans) + "\n\n已写出重排后文档 -> " + base::path_utf8(output_) + "\n");
  // Reads the written copy back: the blank before the comma is gone and one now follows the [J].
  // mark, while the comma before the year is left as it was.
  EXPECT_EQ(fixtures::entries_of(output_).front().raw, "王五, 李四. 题名[J]. 学报,2019.");
}

// A heading whose list holds no entry: it says so and writes nothing.
TEST_F(RefReformatCli, NoReferenceListWritesNothing) {
  // The numbered line stands under the acknowledgements title, which has already ended the list,
  // so it must not be taken for an entry.
  const fs::path plain =
      DocxBuilder()
          .body("<w:p>" + run("参考文献") + "</w:p><w:p>" + run("正文。") + "</w:p><w:p>" +
                run("致谢") + "</w:p><w:p>" + run("[1] 感谢导师.") + "</w:p>")
          .write(dir_ / "无文献.docx");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{base::path_utf8(plain)},
        std::vector<std::string>{base::path_utf8(plain), "-o", base::path_utf8(output_)}}) {
    const Outcome o = run_cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    // Finding no entries is a normal result with status 0 and a notice on standard output, even
    // when an output path was given.
    EXPECT_EQ(o.out, std::string(NO_ENTRIES) + "\n");
    EXPECT_FALSE(fs::exists(output_));
  }
}

TEST_F(RefReformatCli, UsageWithoutThesisOrWithDanglingOption) {
  testing::expect_usage(main, "/opt/dvn/ref-reformat",
                        "用法: ref-reformat 输入.docx [-o 输出.docx]",
                        {{}, {base::path_utf8(thesis_), "-o"}});
}

TEST_F(RefReformatCli, FailuresGiveOneErrorLineAndNoOutput) {
  // Taken before any case runs, so that each one can be compared with the untouched bytes.
  const std::string thesis = read_bytes(thesis_);
  struct Case {
    std::string name;
    fs::path input;
    fs::path output;
  };
  // The faulty inputs are written while this list is built. The last three use the good thesis
  // with a bad output; the path through "." names the same file in another spelling, so comparing
  // path text alone would not catch it.
  const std::vector<Case> cases = {
      {"missing thesis", dir_ / "missing.docx", output_},
      {"no archive", write_bytes(dir_ / "plain.docx", "PK no archive"), output_},
      {"no main part", DocxBuilder().without("word/document.xml").write(dir_ / "nodoc.docx"),
       output_},
      {"broken main part", DocxBuilder().document("<w:document><w:body>").write(dir_ / "b.docx"),
       output_},
      {"broken comments part",
       DocxBuilder()
           .body("<w:p>" + run("参考文献") + "</w:p><w:p>" + run("[1] 王五. 题名[J].") + "</w:p>")
           .comments_part("<w:comments")
           .write(dir_ / "c.docx"),
       output_},
      {"output over the thesis", thesis_, thesis_},
      {"output over the thesis by another name", thesis_,
       dir_ / "." / base::utf8_path("论文.docx")},
      {"output in a missing folder", thesis_, dir_ / "no" / "such" / "x.docx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = run_cli({base::path_utf8(c.input), "-o", base::path_utf8(c.output)});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with("ref-reformat: ")) << o.err;
    // The first newline is also the last character, which proves that the message is exactly one
    // line.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_FALSE(fs::exists(output_));
    EXPECT_EQ(read_bytes(thesis_), thesis);
  }
  // The refusal to overwrite has to say which file is at stake, not just fail.
  EXPECT_NE(run_cli({base::path_utf8(thesis_), "-o", base::path_utf8(thesis_)}).err.find("thesis"),
            std::string::npos);
}

}  // namespace
}  // namespace dvn::ref_reformat
