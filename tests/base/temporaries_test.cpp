/*
 * Checks the registry of temporary files from three sides: direct registration and removal, the
 * file writers that use it, and signals that end the process. The registry is shared by the whole
 * process, so the tests compare counts with the one found at their start. The signal test runs in
 * a forked child, because the signal must really end a process.
 */
#include "dvn/base/temporaries.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// The window's close removes what is registered, and only that.
TEST(Temporaries, RemovingTheRegisteredOnesLeavesTheOthers) {
  TempDir dir;
  const int before = registered_temporary_count();
  std::vector<fs::path> registered;
  for (const char* name : {".a.tmp-1", ".b.tmp-2", ".c.tmp-3"}) {
    registered.push_back(write_bytes(dir / name, "x"));
    register_temporary(registered.back());
  }
  const fs::path kept = write_bytes(dir / "kept.docx", "x");
  const fs::path forgotten = write_bytes(dir / ".d.tmp-4", "x");
  register_temporary(forgotten);
  unregister_temporary(forgotten);
  // A path that was never registered is ignored: the count below stays at three more than before.
  unregister_temporary(dir / "never-registered");
  EXPECT_EQ(registered_temporary_count(), before + 3);

  // The result counts the removed files, including entries left from before this test, and the
  // registry is empty afterwards.
  EXPECT_EQ(remove_registered_temporaries(), before + 3);
  EXPECT_EQ(registered_temporary_count(), 0);
  for (const fs::path& p : registered) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(forgotten));
}

// The writers register their temporary files only while they exist.
TEST(Temporaries, WritersLeaveNothingRegistered) {
  TempDir dir;
  const int before = registered_temporary_count();
  write_file_atomic(dir / "a.txt", "new");
  // The directory does not exist, so the write fails; the count below shows that the failure
  // leaves no entry behind.
  EXPECT_THROW(write_file_atomic(dir / "missing" / "a.txt", "new"), std::runtime_error);
  // make_temp_beside registers the file it makes. The entry lasts until the path is handed to
  // commit_temp_file or discard_temp_file, so a caller must end with one of them.
  const fs::path temp = make_temp_beside(dir / "b.txt");
  EXPECT_EQ(registered_temporary_count(), before + 1);
  commit_temp_file(temp, dir / "b.txt");
  EXPECT_EQ(registered_temporary_count(), before);
  discard_temp_file(make_temp_beside(dir / "c.txt"));
  EXPECT_EQ(registered_temporary_count(), before);
}

#ifndef _WIN32

// A signal that ends the process first removes the registered files, then
// ends it as the signal would have.
TEST(Temporaries, SignalsRemoveTheRegisteredFilesAndStillEndTheProcess) {
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    // Only a path here: the child creates the file, and the parent uses the same name to see that
    // it is gone.
    const fs::path temp = dir / ".out.docx.tmp-XXXXXX";
    const fs::path other = write_bytes(dir / "other.docx", "x");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      write_bytes(temp, "partial");
      register_temporary(temp);
      ::raise(sig);
      ::_exit(0);  // not reached
    }
    int status = 0;
    // Waiting first makes sure the child has ended before its files are looked at.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // False if the child exited normally, be it through a handler that calls exit or through the
    // _exit after raise.
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), sig);
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(other));
  }
}

#endif

}  // namespace
}  // namespace dvn::base
