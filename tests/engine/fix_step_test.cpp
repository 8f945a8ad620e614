// The window's fix step through the engines' typed entries: the thesis is
// read once and written once, and what it writes and says is what the
// command lines write and say for the same files.
#include "dvn/engine/fix_step.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/engine/runner.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;

constexpr std::time_t kNow = 1717171717;

std::string para(const char* style, const std::string& text) {
  return std::string("<w:p>") +
         (style != nullptr ? std::string("<w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr>"
                           : std::string()) +
         "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A thesis whose headings, body and reference list each give the fix work.
std::string thesis_body() {
  return para("Heading1", "第1章 绪论") + para(nullptr, "茶叶是重要的经济作物,病害会降低产量。") +
         para(nullptr, "1.1 研究背景") + para(nullptr, "已有研究使用卷积网络识别叶片病害。") +
         para("Heading1", "参考文献") +
         para(nullptr, "[1] 张三.茶叶病害识别研究[J].农业学报,2020,12(3):1-9.") +
         para(nullptr, "[2] Smith J, Doe K. Deep learning[M].Cambridge: MIT Press, 2016.");
}

class FixStep : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path thesis_ = DocxBuilder().body(thesis_body()).write(dir_ / "论文.docx");
  fs::path log_path_ = dir_ / "fix_errors.log";
  FixErrorLog log_{[this] { return log_path_; }, [] { return std::chrono::system_clock::now(); }};
  std::ostringstream diagnostics_;

  FixStepFiles files(const fs::path& folder) const {
    return {folder / "论文_已修正.docx", folder / "论文_修改报告.docx",
            folder / "论文_检查报告.docx"};
  }
};

// The profiles the step is run with: none (the general rules) and a
// school's.
const std::vector<std::pair<const char*, const char*>> kProfiles = {
    {"general rules", nullptr},
    {"a school's profile",
     R"({"source": "学校模板.docx", "comment_count": 0,
         "levels": {"body": {"zh_font": "宋体", "sz": 24, "firstLineChars": 200},
                    "reference": {"zh_font": "宋体", "sz": 21}}})"},
};

TEST_F(FixStep, ReadsTheThesisOnceAndSaysWhatTheCommandLinesSay) {
  for (const auto& [name, json] : kProfiles) {
    SCOPED_TRACE(name);
    const fs::path profile =
        json == nullptr ? fs::path() : testing::write_bytes(dir_ / "profile.json", json);
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    const FixStepFiles out = files(folder);
    const std::string before = read_bytes(thesis_);

    // The command lines first, on the same paths: the fix with its report,
    // then the references of its copy, put in its place.
    std::vector<std::string> fix_args = {base::path_utf8(thesis_), base::path_utf8(out.copy),
                                         "--report", base::path_utf8(out.change_report)};
    if (!profile.empty()) fix_args.insert(fix_args.end(), {"--profile", base::path_utf8(profile)});
    const testing::EngineRun fixed =
        testing::run_engine(headings_fix::main, "headings-fix", fix_args);
    ASSERT_EQ(fixed.status, 0) << fixed.err;

    const std::uint64_t parses = docxutils::main_part_parses();
    const FixStepResult step = run_fix_step(thesis_, profile, out, diagnostics_, kNow, log_);
    EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);

    EXPECT_EQ(step.change_list, fixed.out + std::string(REFERENCES_RESET_NOTE));
    EXPECT_TRUE(step.change_report_written);
    EXPECT_TRUE(step.check_report_written);
    EXPECT_FALSE(step.references_note) << *step.references_note;
    EXPECT_FALSE(step.check_note) << *step.check_note;
    EXPECT_TRUE(read_bytes(out.change_report).starts_with("PK"));
    EXPECT_TRUE(read_bytes(out.check_report).starts_with("PK"));
    EXPECT_EQ(read_bytes(thesis_), before);

    // The references of the copy are re-set: ref-reformat finds nothing
    // more to change there.
    const std::string copy_text =
        testing::all_text(testing::read_part(out.copy, "word/document.xml").root());
    EXPECT_NE(copy_text.find("[J]. 农业学报"), std::string::npos) << copy_text;

    // The check of the tree in memory is the check of the saved copy.
    std::vector<std::string> check_args = {base::path_utf8(out.copy)};
    if (!profile.empty())
      check_args.insert(check_args.end(), {"--profile", base::path_utf8(profile)});
    const testing::EngineRun checked =
        testing::run_engine(format_checker::main, "format-checker", check_args);
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(step.check_report, checked.out);
  }
}

// A change report that cannot be written costs only that report: the
// attempt is logged, and the copy comes from the tree already corrected.
TEST_F(FixStep, AFailedChangeReportCostsOnlyTheReport) {
  FixStepFiles out = files(dir_.path());
  out.change_report = dir_ / "论文_修改报告.docx";
  fs::create_directory(out.change_report);  // a folder where the report goes
  const std::uint64_t parses = docxutils::main_part_parses();
  const FixStepResult step = run_fix_step(thesis_, {}, out, diagnostics_, kNow, log_);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
  EXPECT_FALSE(step.change_report_written);
  EXPECT_TRUE(fs::is_empty(out.change_report));
  EXPECT_EQ(step.change_list.find(headings_fix::REPORT_WRITTEN_PREFIX), std::string::npos);
  EXPECT_TRUE(read_bytes(out.copy).starts_with("PK"));
  EXPECT_TRUE(step.check_report_written);
  const std::string log = read_bytes(log_path_);
  EXPECT_NE(log.find(ATTEMPT_WITH_REPORT), std::string::npos) << log;
  EXPECT_EQ(log.find(ATTEMPT_WITHOUT_REPORT), std::string::npos) << log;
  EXPECT_NE(diagnostics_.str().find("[一键修正异常·已记录到 "), std::string::npos);
}

// A thesis that cannot be fixed fails the step with the sentence of its
// cause, after both attempts were logged; nothing is written.
TEST_F(FixStep, AThesisThatCannotBeFixedFailsTheStepAndWritesNothing) {
  const fs::path broken = testing::write_bytes(dir_ / "坏.docx", "not a zip archive");
  const FixStepFiles out = files(dir_.path());
  try {
    (void)run_fix_step(broken, {}, out, diagnostics_, kNow, log_);
    FAIL() << "the step went on";
  } catch (const AttemptsFailed& e) {
    EXPECT_TRUE(e.logged());
    EXPECT_NE(base::user_error_text(e, base::path_utf8(broken)).find("不是有效的 Word 文档"),
              std::string::npos)
        << e.what();
  }
  const std::string log = read_bytes(log_path_);
  EXPECT_NE(log.find(ATTEMPT_WITH_REPORT), std::string::npos) << log;
  EXPECT_NE(log.find(ATTEMPT_WITHOUT_REPORT), std::string::npos) << log;
  for (const fs::path& p : {out.copy, out.change_report, out.check_report}) {
    EXPECT_FALSE(fs::exists(p)) << p;
  }
}

TEST_F(FixStep, AnOutputThatIsTheThesisIsRefusedBeforeAnythingIsRead) {
  FixStepFiles out = files(dir_.path());
  out.copy = thesis_;
  const std::string before = read_bytes(thesis_);
  EXPECT_THROW((void)run_fix_step(thesis_, {}, out, diagnostics_, kNow, log_), std::runtime_error);
  EXPECT_EQ(read_bytes(thesis_), before);
  EXPECT_FALSE(fs::exists(log_path_));
}

// The check step reads as format-checker does.
TEST_F(FixStep, TheCheckStepReportsAsTheCommandLine) {
  const testing::EngineRun checked =
      testing::run_engine(format_checker::main, "format-checker",
                          {base::path_utf8(fs::absolute(thesis_).lexically_normal())});
  ASSERT_EQ(checked.status, 0) << checked.err;
  const std::uint64_t parses = docxutils::main_part_parses();
  EXPECT_EQ(check_thesis(thesis_, {}), checked.out);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
}

}  // namespace
}  // namespace dvn::engine
