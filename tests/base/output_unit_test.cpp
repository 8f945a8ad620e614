// Outputs written as one unit: all complete before any is in place, none
// left when one fails.
#include "dvn/base/output_unit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/temporaries.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(path_utf8(e.path().filename()));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OutputUnit, PutsEveryOutputInPlaceOnlyAtTheCommit) {
  TempDir dir;
  write_bytes(dir / "copy.docx", "older copy");
  write_bytes(dir / "report.docx", "older report");
  fs::permissions(dir / "report.docx", fs::perms::owner_read | fs::perms::owner_write);
  const int registered = registered_temporary_count();
  {
    OutputUnit unit;
    write_file_atomic(unit.stage(dir / "copy.docx"), "new copy");
    write_file_atomic(unit.stage(dir / "report.docx"), "new report");
    EXPECT_EQ(registered_temporary_count(), registered + 2);
    EXPECT_EQ(read_bytes(dir / "copy.docx"), "older copy");
    EXPECT_EQ(read_bytes(dir / "report.docx"), "older report");
    unit.commit();
  }
  EXPECT_EQ(read_bytes(dir / "copy.docx"), "new copy");
  EXPECT_EQ(read_bytes(dir / "report.docx"), "new report");
#ifndef _WIN32
  EXPECT_EQ(fs::status(dir / "report.docx").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_EQ(registered_temporary_count(), registered);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"copy.docx", "report.docx"}));
}

TEST(OutputUnit, AUnitThatEndsWithoutItsCommitLeavesNothing) {
  TempDir dir;
  write_bytes(dir / "copy.docx", "older copy");
  const int registered = registered_temporary_count();
  {
    OutputUnit unit;
    write_file_atomic(unit.stage(dir / "copy.docx"), "new copy");
    (void)unit.stage(dir / "report.docx");
  }
  EXPECT_EQ(read_bytes(dir / "copy.docx"), "older copy");
  EXPECT_EQ(registered_temporary_count(), registered);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"copy.docx"});
}

// An output that cannot be staged (its folder missing) is refused before
// anything is written; one that cannot be put in place takes the outputs
// already placed with it.
TEST(OutputUnit, AFailureLeavesNoneOfTheOutputs) {
  TempDir dir;
  {
    OutputUnit unit;
    (void)unit.stage(dir / "copy.docx");
    EXPECT_THROW((void)unit.stage(dir / "missing" / "report.docx"), OutputError);
  }
  EXPECT_TRUE(names_in(dir.path()).empty());

  OutputUnit unit;
  write_file_atomic(unit.stage(dir / "copy.docx"), "new copy");
  write_file_atomic(unit.stage(dir / "report.docx"), "new report");
  // A folder that is not empty now stands where the report goes.
  fs::create_directory(dir / "report.docx");
  write_bytes(dir / "report.docx" / "inside", "x");
  EXPECT_THROW(unit.commit(), OutputError);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"report.docx"});
  EXPECT_TRUE(fs::is_directory(dir / "report.docx"));
}

}  // namespace
}  // namespace dvn::base
