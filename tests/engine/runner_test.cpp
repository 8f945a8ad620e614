// The fix's attempts in this process: each failure logged, the next one
// run, the last failure raised in words the window reads back.
#include "dvn/engine/runner.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/engine/fix_error_log.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// A fixed moment for the log's time lines.
std::chrono::system_clock::time_point moment() {
  return std::chrono::system_clock::from_time_t(1740819907);  // 2025-03-01 09:05:07 UTC
}

class Attempts : public ::testing::Test {
 protected:
  FixErrorLog log_at(fs::path path) {
    return FixErrorLog{[path] { return path; }, [] { return moment(); }};
  }
  void run(const std::vector<Try>& tries, const FixErrorLog& log) {
    run_tries(tries, "/in/论文.docx", log, diagnostics_);
  }
  // The attempts of the fix: with its report, then without it.
  std::vector<Try> two(std::function<void()> with_report, std::function<void()> without) {
    return {{"模板+修改报告", std::move(with_report)}, {"模板（无修改报告）", std::move(without)}};
  }

  TempDir dir_;
  fs::path log_ = dir_ / "dvn_fix_error.log";
  std::ostringstream diagnostics_;
  std::string out_;
};

void cannot_read() { throw std::runtime_error("cannot read 'x.docx'"); }
void broken() { throw std::runtime_error("it's\nbroken"); }

std::string expected_block(const std::string& label, const std::string& repr,
                           const std::string& trace) {
  return std::string(60, '=') + "\n时间: " + local_time_text(moment()) +
         "\n输入: /in/论文.docx\n尝试模式: " + label + "\n异常: " + repr + "\n" + trace + "\n";
}

// The log's text with line feeds: it is written in the platform's text
// mode.
std::string log_text(const fs::path& log) {
  std::string text = read_bytes(log);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  }
  return out;
}

TEST_F(Attempts, AFailedAttemptIsLoggedAndTheNextRuns) {
  run(two(cannot_read, [this] { out_ = "change list"; }), log_at(log_));
  EXPECT_EQ(out_, "change list");
  EXPECT_EQ(log_text(log_),
            expected_block("模板+修改报告", "std::runtime_error('cannot read \\'x.docx\\'')",
                           "std::runtime_error: cannot read 'x.docx'\n"));
  const std::string notice = "[一键修正异常·已记录到 " + base::path_utf8(log_) + "]\n";
  EXPECT_NE(diagnostics_.str().find(notice), std::string::npos) << diagnostics_.str();
}

// Every failure leaves its block after what the log held, in attempt order,
// and the last error is raised.
TEST_F(Attempts, WhenAllFailTheLastErrorIsRaisedAndEachIsLogged) {
  write_bytes(log_, "earlier block\n\n");
  try {
    run(two(cannot_read, broken), log_at(log_));
    FAIL() << "no error";
  } catch (const AttemptsFailed& e) {
    EXPECT_EQ(std::string(e.what()), "it's\nbroken");
    EXPECT_TRUE(e.logged());
    EXPECT_EQ(e.log_path(), log_);
  }
  const std::string first =
      expected_block("模板+修改报告", "std::runtime_error('cannot read \\'x.docx\\'')",
                     "std::runtime_error: cannot read 'x.docx'\n");
  const std::string second =
      expected_block("模板（无修改报告）", "std::runtime_error('it\\'s\\nbroken')",
                     "std::runtime_error: it's broken\n");
  EXPECT_EQ(log_text(log_), "earlier block\n\n" + first + second);
}

// A try that names its program raises its failure as that command line's
// error line, so that the window reads its sentence back from it.
TEST_F(Attempts, ANamedProgramSaysTheFailureAsItsCommandLine) {
  const auto missing = [] {
    throw base::InputError("cannot open x.docx", base::ErrorKind::missing_file);
  };
  try {
    run_tries({{"模板（无修改报告）", missing, "headings-fix"}}, "/in/论文.docx", log_at(log_),
              diagnostics_);
    FAIL() << "no error";
  } catch (const AttemptsFailed& e) {
    const base::InputError cause("cannot open x.docx", base::ErrorKind::missing_file);
    EXPECT_EQ(std::string(e.what()),
              "headings-fix: " + base::one_line(base::user_error_text(cause, "/in/论文.docx",
                                                                      base::DETAIL_LINE_MARK)));
    EXPECT_EQ(base::user_error_text(e, "/in/论文.docx"),
              base::user_error_text(cause, "/in/论文.docx"));
  }
}

TEST_F(Attempts, OneAttemptOneBlock) {
  EXPECT_THROW(run({{"模板（无修改报告）", cannot_read}}, log_at(log_)), AttemptsFailed);
  const std::string log = log_text(log_);
  EXPECT_EQ(log.find(std::string(60, '=')), 0u);
  EXPECT_EQ(log.find(std::string(60, '='), 1), std::string::npos);
  EXPECT_NE(log.find("尝试模式: 模板（无修改报告）\n"), std::string::npos);
}

// A log that cannot be written changes nothing in the outcome, writes no
// notice, and is reported so that nobody is pointed to a missing file.
TEST_F(Attempts, AnUnwritableLogIsReportedNotFatal) {
  const FixErrorLog missing_folder = log_at(dir_ / "no-such-folder" / "dvn_fix_error.log");
  const FixErrorLog refused = {[]() -> fs::path { throw std::runtime_error("refused"); },
                               [] { return moment(); }};
  for (const FixErrorLog* log : {&missing_folder, &refused}) {
    diagnostics_.str("");
    out_.clear();
    run(two(cannot_read, [this] { out_ = "change list"; }), *log);
    EXPECT_EQ(out_, "change list");
    try {
      run(two(cannot_read, cannot_read), *log);
      ADD_FAILURE() << "no error";
    } catch (const AttemptsFailed& e) {
      EXPECT_EQ(std::string(e.what()), "cannot read 'x.docx'");
      EXPECT_FALSE(e.logged());
      EXPECT_FALSE(e.log_problem().empty());
      EXPECT_TRUE(e.log_path().empty());
    }
    EXPECT_EQ(diagnostics_.str().find("[一键修正异常"), std::string::npos) << diagnostics_.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(Attempts, WhatIsNoStandardExceptionIsNeitherCaughtNorLogged) {
  EXPECT_THROW(run(two([] { throw 42; }, [] {}), log_at(log_)), int);
  EXPECT_FALSE(fs::exists(log_));
  EXPECT_THROW(run({}, log_at(log_)), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::engine
