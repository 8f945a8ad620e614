// The Windows side of files.hpp: drive letters, both separators and any
// case name one file, and a replace goes through under each spelling.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/win32.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;

// The absolute path of `p` as it is, and spelled four other ways that
// Windows takes for the same file.
std::vector<std::string> spellings(const fs::path& p) {
  // The path is made absolute first so that the drive letter stands at index 0, where the last
  // spelling changes it.
  const std::string plain = path_utf8(fs::absolute(p));
  std::string forward = plain;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  std::string mixed = plain;
  // Only even byte offsets are visited, so the result usually holds both separators: "C:\ab\c" has
  // backslashes at 2 and 5 and becomes "C:/ab\c".
  for (std::size_t i = 0; i < mixed.size(); i += 2) {
    if (mixed[i] == '\\') mixed[i] = '/';
  }
  std::string upper = plain;
  // toupper takes only values of unsigned char, and UTF-8 bytes can be negative as plain char,
  // hence the cast. In the "C" locale only ASCII letters change, so the Chinese names stay whole.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string lower_drive = forward;
  lower_drive[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower_drive[0])));
  return {plain, forward, mixed, upper, lower_drive};
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(path_utf8(entry.path().filename()));
  }
  // directory_iterator gives entries in no set order, so they are sorted before a test compares
  // them with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsFiles, OneFileUnderEverySpellingAndThroughAHardLink) {
  dvn::testing::TempDir dir;
  const fs::path thesis = dir / "论文.docx";
  write_file_atomic(thesis, "x");
  write_file_atomic(dir / "另一篇.docx", "y");
  // The spellings need a drive path such as "C:\dir"; a network path would have no drive letter to
  // vary.
  ASSERT_EQ(path_utf8(fs::absolute(thesis)).substr(1, 2), ":\\");
  for (const std::string& spelling : spellings(thesis)) {
    SCOPED_TRACE(spelling);
    EXPECT_TRUE(same_file(thesis, utf8_path(spelling)));
  }
  // A hard link is a second name for the same file, so comparing the path text could not find
  // these two equal.
  fs::create_hard_link(thesis, dir / "链接.docx");
  EXPECT_TRUE(same_file(thesis, dir / "链接.docx"));
  EXPECT_FALSE(same_file(thesis, dir / "另一篇.docx"));
  EXPECT_FALSE(same_file(thesis, dir / "无此文件.docx"));
  // A missing file is not even the same as itself: a true answer needs a file on disk.
  EXPECT_FALSE(same_file(dir / "无此文件.docx", dir / "无此文件.docx"));
}

TEST(WindowsFiles, AnOutputThatIsTheInputIsRefusedUnderEverySpelling) {
  dvn::testing::TempDir dir;
  const fs::path thesis = dir / "论文.docx";
  write_file_atomic(thesis, "the user's own file");
  const std::string input = path_utf8(thesis);
  for (const std::string& spelling : spellings(thesis)) {
    SCOPED_TRACE(spelling);
    try {
      input_output_args({"format-checker", input, "-o", spelling}, "thesis");
      // ADD_FAILURE does not leave the test, so the remaining spellings are still tried.
      ADD_FAILURE() << "the output was not refused";
    } catch (const ArgumentError& e) {
      // The message must quote both names as they were given, not in some normalised form.
      EXPECT_EQ(std::string(e.what()), "output file \"" + spelling + "\" is the thesis \"" + input +
                                           "\"; choose another name");
    }
  }
  EXPECT_EQ(read_file(thesis), "the user's own file");
  const auto other = input_output_args({"x", input, "-o", path_utf8(dir / "新.docx")}, "thesis");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->output, path_utf8(dir / "新.docx"));
}

TEST(WindowsFiles, AtomicReplaceUnderEverySpellingLeavesOneFile) {
  dvn::testing::TempDir dir;
  const fs::path report = dir / "检查报告.md";
  write_file_atomic(report, "old");
  int round = 0;
  for (const std::string& spelling : spellings(report)) {
    SCOPED_TRACE(spelling);
    // The text differs each round, so content left from the round before cannot pass. The "\r\n"
    // must come back unchanged.
    const std::string text = "round " + std::to_string(++round) + "\r\n";
    write_file_atomic(utf8_path(spelling), text);
    EXPECT_EQ(read_file(report), text);
    const std::vector<std::string> names = names_in(dir.path());
    ASSERT_EQ(names.size(), 1u);  // no temporary file left, no second file
  }
}

TEST(WindowsFiles, AReadOnlyFileIsNotReplacedAndNothingIsLeft) {
  dvn::testing::TempDir dir;
  const fs::path target = dir / "只读.md";
  write_file_atomic(target, "keep");
  // Windows has one read-only attribute in place of separate write bits, so all three are removed
  // to set it.
  fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_THROW(write_file_atomic(target, "new"), std::runtime_error);
  EXPECT_EQ(read_file(target), "keep");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"只读.md"});
  // Windows refuses to delete a read-only file, so write permission returns before the folder goes
  // out of scope.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
}

TEST(WindowsFiles, TemporaryFilesAreNewEachTimeAndCommittedInOneStep) {
  dvn::testing::TempDir dir;
  const fs::path target = dir / "报告.docx";
  const fs::path a = make_temp_beside(target);
  const fs::path b = make_temp_beside(target);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir.path());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(path_utf8(a.filename()).rfind(".报告.docx.tmp-", 0), 0u) << path_utf8(a);
  EXPECT_EQ(fs::file_size(a), 0u);
  write_file_atomic(target, "old");
  // The temporary file is itself written by an atomic replace, and the commit then has to replace
  // a target that already exists.
  write_file_atomic(a, "new");
  commit_temp_file(a, target);
  EXPECT_EQ(read_file(target), "new");
  EXPECT_FALSE(fs::exists(a));
  discard_temp_file(b);
  EXPECT_FALSE(fs::exists(b));
}

TEST(WindowsFiles, PrivateTempDirIsDorvaneTmpInTheLocalApplicationData) {
  const fs::path dir = private_temp_dir();
  EXPECT_EQ(path_utf8(dir.filename()), "tmp");
  EXPECT_EQ(path_utf8(dir.parent_path().filename()), "Dorvane");
  const std::string local = environment_text(L"LOCALAPPDATA");
  if (!local.empty()) {
    EXPECT_TRUE(same_file(dir.parent_path().parent_path(), utf8_path(local)));
  }
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(private_temp_dir(), dir);  // an existing good folder is reused

  const fs::path sub = make_private_temp_subdir("conv-");
  EXPECT_EQ(sub.parent_path(), dir);
  EXPECT_EQ(path_utf8(sub.filename()).rfind("conv-", 0), 0u);
  // "conv-" takes 5 of the 11 bytes, which leaves 6 to tell one folder from the next.
  EXPECT_EQ(path_utf8(sub.filename()).size(), 11u);
  const fs::path second = make_private_temp_subdir("conv-");
  EXPECT_NE(second, sub);
  // These folders lie outside any TempDir, so the test has to remove them itself.
  remove_tree_quietly(sub);
  remove_tree_quietly(second);
  // A prefix with a separator could lead out of the private folder, so both kinds are refused.
  EXPECT_THROW(make_private_temp_subdir("..\\x"), std::invalid_argument);
  EXPECT_THROW(make_private_temp_subdir("../x"), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::base

#endif  // _WIN32
