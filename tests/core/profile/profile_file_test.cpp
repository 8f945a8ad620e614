/*
 * Checks that a profile file is accepted when its content is a JSON object and that a list, a
 * missing file or a directory throws std::runtime_error.
 */
#include "dvn/core/profile/profile_file.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dvn/base/files.hpp"
#include "support/temp_dir.hpp"

namespace dvn::profile {
namespace {

TEST(ReadProfileFile, RefusesWhatIsNoProfileObject) {
  testing::TempDir dir;
  base::write_file_atomic(dir / "ok.json", R"({"source": "t.docx"})");
  // An empty object that is refused for the UTF-8 byte order mark before it.
  base::write_file_atomic(dir / "bom.json", "\xEF\xBB\xBF{}");
  base::write_file_atomic(dir / "list.json", "[]");
  EXPECT_EQ(read_profile_file(dir / "ok.json")["source"], "t.docx");
  for (const char* name : {"bom.json", "list.json", "missing.json"}) {
    EXPECT_THROW(read_profile_file(dir / name), std::runtime_error) << name;
  }
  EXPECT_THROW(read_profile_file(dir.path()), std::runtime_error);
}

}  // namespace
}  // namespace dvn::profile
