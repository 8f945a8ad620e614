// The in-process runner and the fix's attempts, over fake engine entries.
#include "dvn/engine/runner.hpp"
#include "dvn/base/paths.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/engine/errors.hpp"
#include "dvn/engine/fix_error_log.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

int prints_two_lines(const Args&, std::ostream& out, std::ostream& err) {
  out << "first\nsecond\n";
  err << "[图片归一化跳过] notice\n";
  return 0;
}

// Prints, then fails with an error line, as an engine does on bad input.
int prints_then_fails(const Args& args, std::ostream& out, std::ostream& err) {
  out << "partial\n";
  err << args[0] << ": cannot read 'x.docx'\n";
  return 1;
}

int fails_silently(const Args&, std::ostream&, std::ostream&) { return 2; }

int throws(const Args&, std::ostream& out, std::ostream&) {
  out << "partial\n";
  throw std::runtime_error("it's\nbroken");
}

TEST(RunEngine, ReturnsTheOutputAndPassesTheNoticesOn) {
  std::ostringstream diagnostics;
  EXPECT_EQ(run_engine(prints_two_lines, {"engine", "a.docx"}, diagnostics), "first\nsecond\n");
  EXPECT_EQ(diagnostics.str(), "[图片归一化跳过] notice\n");
}

TEST(RunEngine, ANonZeroStatusIsAnErrorWithTheErrorText) {
  struct Case {
    base::EngineMain entry;
    int status;
    std::string err_text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {prints_then_fails, 1, "format-profile: cannot read 'x.docx'\n",
       "format-profile: cannot read 'x.docx'"},
      {fails_silently, 2, "", "format-profile 以状态 2 结束"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::ostringstream diagnostics;
    try {
      run_engine(c.entry, {"format-profile", "x.docx"}, diagnostics);
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.status(), c.status);
      EXPECT_EQ(e.err_text(), c.err_text);
      EXPECT_EQ(e.program(), "format-profile");
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(diagnostics.str(), c.err_text);
  }
}

TEST(RunEngine, WhatTheEntryThrowsPassesThroughUnchanged) {
  std::ostringstream diagnostics;
  try {
    run_engine(throws, {"engine"}, diagnostics);
    FAIL() << "no error";
  } catch (const EngineError&) {
    FAIL() << "wrapped";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "it's\nbroken");
  }
  EXPECT_THROW(run_engine(throws, {}, diagnostics), std::invalid_argument);
}

// A fixed moment for the log's time lines.
std::chrono::system_clock::time_point moment() {
  return std::chrono::system_clock::from_time_t(1740819907);  // 2025-03-01 09:05:07 UTC
}

class Attempts : public ::testing::Test {
 protected:
  FixErrorLog log_at(fs::path path) {
    return FixErrorLog{[path] { return path; }, [] { return moment(); }};
  }
  std::string run(const base::EngineMain& entry, const std::vector<Attempt>& attempts,
                  const FixErrorLog& log) {
    return run_attempts(entry, attempts, "/in/论文.docx", log, diagnostics_);
  }

  TempDir dir_;
  fs::path log_ = dir_ / "dvn_fix_error.log";
  std::ostringstream diagnostics_;
  const std::vector<Attempt> two_ = {
      {{"headings-fix", "in.docx", "out.docx", "--report", "r.docx"}, "模板+修改报告"},
      {{"headings-fix", "in.docx", "out.docx"}, "模板（无修改报告）"},
  };
};

// The second attempt succeeds where the first failed.
int fails_with_report(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 3 && args[3] == "--report") return prints_then_fails(args, out, err);
  out << "change list\n";
  return 0;
}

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
  EXPECT_EQ(run(fails_with_report, two_, log_at(log_)), "change list\n");
  EXPECT_EQ(
      log_text(log_),
      expected_block("模板+修改报告",
                     "dvn::engine::EngineError(1, 'headings-fix: cannot read \\'x.docx\\'\\n')",
                     "headings-fix: cannot read 'x.docx'\n"
                     "dvn::engine::EngineError: headings-fix: cannot read 'x.docx'\n"));
  const std::string notice = "[一键修正异常·已记录到 " + base::path_utf8(log_) + "]\n";
  EXPECT_NE(diagnostics_.str().find(notice), std::string::npos) << diagnostics_.str();
}

// Every failure leaves its block after what the log held, in attempt order,
// and the last error is raised.
int fails_then_throws(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 3) return prints_then_fails(args, out, err);
  return throws(args, out, err);
}

TEST_F(Attempts, WhenAllFailTheLastErrorIsRaisedAndEachIsLogged) {
  write_bytes(log_, "earlier block\n\n");
  try {
    run(fails_then_throws, two_, log_at(log_));
    FAIL() << "no error";
  } catch (const AttemptsFailed& e) {
    EXPECT_EQ(std::string(e.what()), "it's\nbroken");
    EXPECT_TRUE(e.logged());
    EXPECT_EQ(e.log_path(), log_);
  }
  const std::string first = expected_block(
      "模板+修改报告", "dvn::engine::EngineError(1, 'headings-fix: cannot read \\'x.docx\\'\\n')",
      "headings-fix: cannot read 'x.docx'\n"
      "dvn::engine::EngineError: headings-fix: cannot read 'x.docx'\n");
  const std::string second =
      expected_block("模板（无修改报告）", "std::runtime_error('it\\'s\\nbroken')",
                     "std::runtime_error: it's broken\n");
  EXPECT_EQ(log_text(log_), "earlier block\n\n" + first + second);
}

TEST_F(Attempts, OneAttemptOneBlock) {
  EXPECT_THROW(run(prints_then_fails, {two_[1]}, log_at(log_)), AttemptsFailed);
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
    EXPECT_EQ(run(fails_with_report, two_, *log), "change list\n");
    try {
      run(prints_then_fails, two_, *log);
      ADD_FAILURE() << "no error";
    } catch (const AttemptsFailed& e) {
      EXPECT_EQ(std::string(e.what()), "headings-fix: cannot read 'x.docx'");
      EXPECT_FALSE(e.logged());
      EXPECT_FALSE(e.log_problem().empty());
      EXPECT_TRUE(e.log_path().empty());
    }
    EXPECT_EQ(diagnostics_.str().find("[一键修正异常"), std::string::npos) << diagnostics_.str();
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

int throws_no_exception(const Args&, std::ostream&, std::ostream&) { throw 42; }

TEST_F(Attempts, WhatIsNoStandardExceptionIsNeitherCaughtNorLogged) {
  EXPECT_THROW(run(throws_no_exception, two_, log_at(log_)), int);
  EXPECT_FALSE(fs::exists(log_));
  EXPECT_THROW(run(prints_two_lines, {}, log_at(log_)), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::engine
