/*
 * Checks the file helpers against a real disk: reading, replacing a file through a temporary one,
 * the private temporary folder, outputs reached through links, removing trees and telling whether
 * two paths are one file. The tests work in a TempDir of their own, and names_in lists it
 * afterwards to show that nothing was left behind. Tests of the private folder point $TMPDIR at
 * that TempDir first, since the folder is made under it. Tests that rest on POSIX modes or links
 * are skipped on Windows.
 */
#include "dvn/base/files.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;

// Lists direct entries only, sorted because directory_iterator promises no order.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(path_utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

#ifndef _WIN32
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  // lstat looks at a link itself rather than at what it leads to. The mask drops the file type, so
  // a folder's 040700 comes back as 0700.
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}
#endif

// Why a test of POSIX's permission bits, owners or links is skipped.
constexpr const char* POSIX_ONLY = "permission bits, owners and $TMPDIR are POSIX's";

// Gives an empty text when f does not throw, so a search in the result fails the test in that case
// too.
std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Points $TMPDIR at a folder for the life of the object.
using dvn::testing::ScopedTmpdir;

TEST(ReadFile, ReadsBytesAndNamesTheMissingPath) {
  dvn::testing::TempDir dir;
  // The length of 6 is needed, or the string would end at the NUL. The bytes also include a line
  // break that a text mode could change and 0xff, which is never valid in UTF-8.
  const std::string data("a\0b\r\n\xff", 6);
  write_file_atomic(dir / "f.bin", data);
  EXPECT_EQ(read_file(dir / "f.bin"), data);
  const std::string msg = message_of([&] { read_file(dir / "missing.txt"); });
  EXPECT_NE(msg.find("missing.txt"), std::string::npos) << msg;
  EXPECT_THROW(read_file(dir.path()), std::runtime_error);  // a folder
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporaryFile) {
  dvn::testing::TempDir dir;
  const fs::path target = dir / "out.json";
  write_file_atomic(target, "old");
  write_file_atomic(target, "new text");
  EXPECT_EQ(read_file(target), "new text");
  // A temporary file left beside the target would show up as a second name.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.json"});
  write_file_atomic(target, "");
  EXPECT_EQ(read_file(target), "");
}

TEST(WriteFileAtomic, KeepsTheModeOfTheReplacedFile) {
#ifdef _WIN32
  GTEST_SKIP() << POSIX_ONLY;
#else
  dvn::testing::TempDir dir;
  const fs::path target = dir / "m.txt";
  write_file_atomic(target, "1");
  // make_temp_beside creates files with mode 0600, which a new output must not keep. The exact
  // mode depends on the umask, so only this one is ruled out.
  EXPECT_NE(mode_of(target), 0600u);  // not the mode of a bare temporary file
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  write_file_atomic(target, "2");
  EXPECT_EQ(mode_of(target), 0640u);
#endif
}

TEST(WriteFileAtomic, MissingFolderIsNamedInTheError) {
  dvn::testing::TempDir dir;
  const fs::path target = dir / "no-such-folder" / "out.txt";
  const std::string msg = message_of([&] { write_file_atomic(target, "x"); });
  EXPECT_NE(msg.find("no-such-folder"), std::string::npos) << msg;
  EXPECT_NE(msg.find("does not exist"), std::string::npos) << msg;
  // Neither the missing folder nor a temporary file may have been created on the way to the error.
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(WriteFileAtomic, FailedRenameLeavesOldContentAndNoTemporaryFile) {
  dvn::testing::TempDir dir;
  // The destination is a non-empty folder: the rename fails after the
  // temporary file has been written.
  const fs::path target = dir / "taken";
  fs::create_directory(target);
  write_file_atomic(target / "inner.txt", "keep me");
  EXPECT_THROW(write_file_atomic(target, "x"), std::runtime_error);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(read_file(target / "inner.txt"), "keep me");
}

TEST(WriteFileAtomic, HandlesLongFileNames) {
  dvn::testing::TempDir dir;
  // 240 bytes of a three-byte character: the temporary name must be cut
  // on a character boundary and stay within the file name limit.
  std::string name;
  // Where a name may have 255 bytes, as on most file systems, these 240 leave 15 for whatever the
  // temporary name adds.
  for (int i = 0; i < 80; ++i) name += "论";
  write_file_atomic(dir / name, "x");
  EXPECT_EQ(read_file(dir / name), "x");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
}

TEST(MakeTempBeside, CreatesAnEmptyPrivateFileInTheSameFolder) {
  dvn::testing::TempDir dir;
  const fs::path a = make_temp_beside(dir / "report.docx");
  const fs::path b = make_temp_beside(dir / "report.docx");
  // Two calls for one target must not share a file, or two writers would mix their output.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir.path());
  EXPECT_TRUE(fs::is_regular_file(a));
  EXPECT_EQ(fs::file_size(a), 0u);
#ifndef _WIN32
  EXPECT_EQ(mode_of(a), 0600u);
#endif
  // Only the temporary file is made; the target's own name is still free.
  EXPECT_FALSE(fs::exists(dir / "report.docx"));
  EXPECT_THROW(make_temp_beside(dir / "missing" / "x"), std::runtime_error);
  // The files belong to the caller, who has to rename or discard them.
  discard_temp_file(a);
  discard_temp_file(b);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
}

TEST(PrivateTempDir, CreatesAPrivateFolderOnce) {
#ifdef _WIN32
  GTEST_SKIP() << POSIX_ONLY;
#else
  dvn::testing::TempDir dir;
  const ScopedTmpdir env(dir.path());
  const fs::path p = private_temp_dir();
  // The effective user id is part of the name, so users who share a temporary folder get one each:
  // id 1000 gives "dvn-1000".
  EXPECT_EQ(p, dir / ("dvn-" + std::to_string(::geteuid())));
  EXPECT_TRUE(fs::is_directory(p));
  EXPECT_EQ(mode_of(p), 0700u);
  EXPECT_EQ(private_temp_dir(), p);  // an existing good folder is reused

  const fs::path sub = make_private_temp_subdir("conv-");
  EXPECT_EQ(sub.parent_path(), p);
  EXPECT_EQ(base::path_utf8(sub.filename()).rfind("conv-", 0), 0u);
  // The 5 characters of "conv-" and 6 more that make the name unique.
  EXPECT_EQ(base::path_utf8(sub.filename()).size(), 11u);
  EXPECT_EQ(mode_of(sub), 0700u);
  EXPECT_NE(make_private_temp_subdir("conv-"), sub);
  // A separator in the prefix could lead out of the private folder, so it is refused as a bad
  // argument.
  EXPECT_THROW(make_private_temp_subdir("../x"), std::invalid_argument);
#endif
}

TEST(PrivateTempDir, RefusesUnsafeFolders) {
#ifdef _WIN32
  GTEST_SKIP() << POSIX_ONLY;
#else
  dvn::testing::TempDir dir;
  const ScopedTmpdir env(dir.path());
  // Built by hand to match the name private_temp_dir uses, so that each case below can put
  // something in its place first. Each case removes its own before the next one takes the name.
  const fs::path p = dir / ("dvn-" + std::to_string(::geteuid()));

  fs::create_directory(p);
  // 0755 lets others list and enter the folder, which is enough for a refusal.
  ASSERT_EQ(::chmod(p.c_str(), 0755), 0);
  EXPECT_NE(message_of([] { private_temp_dir(); }).find("other users"), std::string::npos);
  fs::remove(p);

  fs::create_directory(dir / "elsewhere");
  // The folder behind the link has the right mode, so the link itself is the only reason left to
  // refuse.
  ASSERT_EQ(::chmod((dir / "elsewhere").c_str(), 0700), 0);
  fs::create_directory_symlink(dir / "elsewhere", p);
  EXPECT_NE(message_of([] { private_temp_dir(); }).find("symbolic link"), std::string::npos);
  fs::remove(p);

  write_file_atomic(p, "not a folder");
  EXPECT_NE(message_of([] { private_temp_dir(); }).find("not a folder"), std::string::npos);
  // The subfolder is made inside the private folder, so it fails with it.
  EXPECT_THROW(make_private_temp_subdir("x"), std::runtime_error);
#endif
}

TEST(ReservedDeviceNames, AreKnownWithAnyCaseAndExtension) {
  struct Case {
    const char* name;
    bool reserved;
  };
  // What counts is the part before the first dot, without regard to case or blanks at its end:
  // "aux.tar.gz" is judged as "aux". The number must be a single digit from 1 to 9, so COM0 and
  // LPT10 are ordinary names, and ".nul" has nothing before its dot.
  const std::vector<Case> cases = {
      {"NUL", true},         {"nul", true},   {"Con.docx", true},      {"aux.tar.gz", true},
      {"PRN ", true},        {"COM1", true},  {"lpt9.md", true},       {"CONIN$", true},
      {"conout$.txt", true}, {"NUL.", true},  {"COM0", false},         {"LPT10", false},
      {"nul1", false},       {"null", false}, {"console.docx", false}, {"论文.docx", false},
      {"", false},           {".nul", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_reserved_device_name(c.name), c.reserved);
  }
}

// Outputs in the program's own temporary folder never follow a link, as the
// user's outputs do.
TEST(OutputTarget, FollowsLinksButNotInThePrivateFolder) {
#ifdef _WIN32
  GTEST_SKIP() << POSIX_ONLY;
#else
  dvn::testing::TempDir dir;
  const ScopedTmpdir env(dir.path());
  write_file_atomic(dir / "target.md", "old");
  // The link holds a relative path, which has to be resolved against the link's own folder.
  fs::create_symlink("target.md", dir / "link.md");
  EXPECT_EQ(output_target(dir / "link.md"), dir / "target.md");
  write_output_file(dir / "link.md", "new");
  EXPECT_EQ(read_file(dir / "target.md"), "new");
  // A rename onto the link's path would have put a plain file in its place; the write must go to
  // the target instead.
  EXPECT_TRUE(fs::is_symlink(dir / "link.md"));

  const fs::path own = private_temp_dir();
  const fs::path work = make_private_temp_subdir("dvn_fix_");
  // The rule holds for the private folder itself and for the work folders inside it.
  for (const fs::path& folder : {own, work}) {
    SCOPED_TRACE(path_utf8(folder));
    fs::create_symlink(dir / "target.md", folder / "profile.json");
    EXPECT_NE(message_of([&] {
                write_output_file(folder / "profile.json", "x");
              }).find("symbolic link in the program's temporary folder"),
              std::string::npos);
    EXPECT_EQ(read_file(dir / "target.md"), "new");
  }
  // A name that is no link comes back unchanged, even when no such file exists yet.
  EXPECT_EQ(output_target(own / "new.json"), own / "new.json");
#endif
}

TEST(RemoveTreeQuietly, RemovesEverythingAndIgnoresMissingPaths) {
#ifdef _WIN32
  GTEST_SKIP() << "a symbolic link needs a privilege on Windows";
#else
  dvn::testing::TempDir dir;
  const fs::path tree = dir / "tree";
  fs::create_directories(tree / "a" / "b");
  write_file_atomic(tree / "a" / "b" / "f", "x");
  fs::create_directory(dir / "kept");
  // The link leads out of the tree, so a removal that followed it would reach a folder that has to
  // stay.
  fs::create_directory_symlink(dir / "kept", tree / "link");
  remove_tree_quietly(tree);
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(dir / "kept"));  // links are removed, not followed
  // The tree is already gone, which must not raise an error.
  remove_tree_quietly(tree);
  remove_tree_quietly("");
#endif
}

TEST(SameFile, ComparesDeviceAndInode) {
#ifdef _WIN32
  GTEST_SKIP() << "a symbolic link needs a privilege on Windows; files_win_test.cpp has the "
                  "Windows cases";
#else
  dvn::testing::TempDir dir;
  // Both files hold the same byte, so comparing contents would wrongly call them one file.
  write_file_atomic(dir / "a", "x");
  write_file_atomic(dir / "b", "x");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_symlink(dir / "a", dir / "soft");
  EXPECT_TRUE(same_file(dir / "a", dir / "a"));
  EXPECT_TRUE(same_file(dir / "a", dir / "hard"));
  EXPECT_TRUE(same_file(dir / "a", dir / "soft"));
  EXPECT_TRUE(same_file(dir / "a", dir.path() / "." / "a"));
  EXPECT_FALSE(same_file(dir / "a", dir / "b"));
  EXPECT_FALSE(same_file(dir / "a", dir / "missing"));
  // One path twice, and still false: a file that does not exist has no device and inode to
  // compare.
  EXPECT_FALSE(same_file(dir / "missing", dir / "missing"));
#endif
}

}  // namespace
}  // namespace dvn::base
