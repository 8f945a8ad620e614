// Which bundled Tcl/Tk library folders the packaged program points Tcl and
// Tk at: only those beside the program that are folders.
#include "dvn/gui/tcl_library.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// Each row lays out a program folder on disk, then compares the whole result with the row's
// variables, position by position.
TEST(BundledTclLibraries, NamesOnlyTheFoldersThatExist) {
  struct Case {
    std::string label;
    std::vector<std::string> folders, files;
    std::vector<std::string> set;  // the variables, in order
  };
  const Case cases[] = {
      {"both", {"tcl", "tk"}, {}, {"TCL_LIBRARY", "TK_LIBRARY"}},
      {"only tcl", {"tcl"}, {}, {"TCL_LIBRARY"}},
      {"only tk", {"tk"}, {}, {"TK_LIBRARY"}},
      {"none", {}, {}, {}},
      {"a file named tk is no library", {"tcl"}, {"tk"}, {"TCL_LIBRARY"}},
      {"other names are not looked for", {"tcl8.6", "tcl8", "tk8.6"}, {}, {}},
#ifdef _WIN32
      {"the letter case is the file system's", {"Tk"}, {}, {"TK_LIBRARY"}},
#else
      {"the letter case is the file system's", {"Tk"}, {}, {}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made anew for each row, so that folders of one case cannot satisfy the next.
    const dvn::testing::TempDir dir;
    // The space and the Chinese characters put every row through a path that is not plain ASCII.
    const fs::path program_dir = dir / "程序 目录";
    fs::create_directories(program_dir);
    for (const auto& folder : c.folders) fs::create_directories(program_dir / folder);
    for (const auto& file : c.files) base::write_file_atomic(program_dir / file, "x");
    const auto found = bundled_tcl_libraries(program_dir);
    // Stops the test on a mismatch, since the loop below indexes `c.set` by the size of `found`.
    ASSERT_EQ(found.size(), c.set.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].first, c.set[i]);
      // The expected path is always spelled in lower case, even for the Windows row whose folder
      // is made as "Tk".
      EXPECT_EQ(found[i].second, program_dir / (c.set[i] == "TCL_LIBRARY" ? "tcl" : "tk"));
    }
  }
  // An empty path joined with "tcl" gives the relative path "tcl", which would be looked up in the
  // working folder.
  EXPECT_TRUE(bundled_tcl_libraries({}).empty())
      << "no program folder: the working folder is not it";
}

}  // namespace
}  // namespace dvn::gui
