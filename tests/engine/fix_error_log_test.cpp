#include "dvn/engine/fix_error_log.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/calendar.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

TEST(FixErrorLog, LivesInThePrivateTemporaryFolder) {
  EXPECT_EQ(fix_error_log_path(), base::private_temp_dir() / "dvn_fix_error.log");
}

TEST(FixErrorLog, AppendsToANewFileOfMode0600AndKeepsWhatWasThere) {
  TempDir dir;
  const fs::path log = dir / "dvn_fix_error.log";
  append_fix_error_log(log, "one\n");
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
  append_fix_error_log(log, "two\n");
  EXPECT_EQ(read_bytes(log), base::text_mode("one\ntwo\n"));
}

TEST(FixErrorLog, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const fs::path target = write_bytes(dir / "target", "keep");
  fs::create_directory(dir / "folder.log");
#ifdef _WIN32
  // Links need a privilege there, and pipes live outside the file system.
  const std::vector<const char*> names = {"folder.log"};
#else
  fs::create_symlink(target, dir / "link.log");
  ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
  const std::vector<const char*> names = {"link.log", "folder.log", "fifo.log"};
#endif
  for (const char* name : names) {
    SCOPED_TRACE(name);
    try {
      append_fix_error_log(dir / name, "block\n");
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(base::path_utf8(dir / name)), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(read_bytes(target), "keep");
}

TEST(FixErrorLog, LocalTimeAsYearMonthDayHoursMinutesSeconds) {
  const std::time_t t = 1740819907;
  const std::optional<std::tm> tm = base::local_calendar(t);
  ASSERT_TRUE(tm.has_value());
  char expected[32];
  ASSERT_GT(std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &*tm), 0u);
  EXPECT_EQ(local_time_text(std::chrono::system_clock::from_time_t(t)), expected);
}

TEST(FixErrorLog, TheRepresentationStaysOnOneLine) {
  EXPECT_EQ(error_repr(std::runtime_error("a\\b 'c'\r\n\td")),
            "std::runtime_error('a\\\\b \\'c\\'\\r\\n\\td')");
  EXPECT_EQ(error_repr(std::invalid_argument("")), "std::invalid_argument('')");
  EXPECT_EQ(error_trace(std::runtime_error("two\nlines")), "std::runtime_error: two lines\n");
}

}  // namespace
}  // namespace dvn::engine
