/*
 * Starts real programs, mostly small shell scripts, and checks what run_process captures, how it
 * ends children and their helpers, and how spawn_detached lets a program go. The scripts report
 * through exit codes, output or files: a helper's process number, for example, is written to a
 * file so that the test can look for it after the call. Sleeps of 30 s against limits of 10 s show
 * that a call did not simply wait. On Windows a single skipped test takes the place of all this.
 */
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(Process, OnWindows) {
  GTEST_SKIP() << "these cases run POSIX shell scripts as children; process_win_test.cpp has the "
                  "Windows cases";
}
#else

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/docx_builder.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dvn::testing::TempDir;

// An unset PATH counts as empty, and a tool that is not found throws with its name, so the cause
// of the failed test is plain.
std::string program(const std::string& name) {
  const char* path = std::getenv("PATH");
  const auto found = find_program(name, path != nullptr ? path : "");
  if (!found) throw std::runtime_error(name + " is not on PATH");
  return found->string();
}

// The whole script is one argument of sh -c. The 20 s default only stops a hanging test; a case
// about time-outs passes its own limit.
ProcessResult sh(const std::string& script, std::chrono::milliseconds timeout = 20s) {
  return run_process({program("sh"), "-c", script}, timeout);
}

TEST(RunProcess, CapturesBothStreamsApartAndTheExitCode) {
  const ProcessResult r = sh("echo out; echo err >&2; echo more; exit 3");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "out\nmore\n");
  EXPECT_EQ(r.err, "err\n");
}

TEST(RunProcess, ArgumentsReachTheProgramAsTheyAreWithNoShell) {
  // A shell would split, expand, run or unquote most of these. printf repeats its format for each
  // argument, so every one comes back followed by a bar.
  const std::vector<std::string> args = {"a b", "$HOME", "-x", ";echo no", "'\"", "第一章"};
  std::vector<std::string> argv = {program("printf"), "%s|"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessResult r = run_process(argv, 20s);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a b|$HOME|-x|;echo no|'\"|第一章|");
}

TEST(RunProcess, StandardInputIsEmpty) {
  // cat ends only when its input ends, so if the input stayed open this would run into the
  // time-out.
  const ProcessResult r = run_process({program("cat")}, 20s);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(RunProcess, ASignalGivesOneHundredTwentyEightPlusItsNumber) {
  // $$ is the shell's own process number, so the shell kills itself and the status is 137.
  EXPECT_EQ(sh("kill -9 $$").status, 128 + 9);
}

// Both pipes full at once: a child that fills one pipe while we wait on the
// other would hang without the drain.
TEST(RunProcess, LargeOutputOnBothStreamsIsDrainedAndCapped) {
  // The 3,000,000 bytes are cut at MAX_CAPTURED_OUTPUT, while the 300,000 are kept whole. Bytes
  // past the cap must still be taken off the pipe, or the child would block before it wrote to its
  // second stream.
  const ProcessResult r =
      sh("head -c 3000000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), MAX_CAPTURED_OUTPUT);
  EXPECT_EQ(r.out.find_first_not_of('a'), std::string::npos);
  EXPECT_EQ(r.err, std::string(300000, 'b'));
}

using dvn::testing::process_ended;
using dvn::testing::read_pid;

TEST(RunProcess, TimeOutKillsTheWholeGroup) {
  TempDir dir;
  const fs::path pid_file = dir / "helper.pid";
  const auto start = std::chrono::steady_clock::now();
  try {
    // The first sleep runs in the background and its number, $!, goes to the file; the second
    // keeps the shell busy past the 500 ms. Killing the shell alone would leave the first one
    // running.
    sh("sleep 30 & echo $! > '" + base::path_utf8(pid_file) + "'; sleep 30", 500ms);
    FAIL() << "no time-out";
  } catch (const ProcessTimeout& e) {
    EXPECT_NE(std::string(e.what()).find("500 ms"), std::string::npos) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  const std::string helper = read_pid(pid_file);
  // An empty number would make the check below meaningless, so the test stops here.
  ASSERT_FALSE(helper.empty());
  EXPECT_TRUE(process_ended(helper)) << helper;
}

// A helper left running would keep the pipes open, so the call could not
// return before it ended.
TEST(RunProcess, HelpersLeftBehindAreKilledWhenTheChildEnds) {
  TempDir dir;
  const fs::path pid_file = dir / "helper.pid";
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = sh("sleep 30 & echo $! > '" + base::path_utf8(pid_file) + "'; echo done");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  // The status is that of the shell, which ended by itself; killing the helper does not change it.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "done\n");
  const std::string helper = read_pid(pid_file);
  ASSERT_FALSE(helper.empty());
  EXPECT_TRUE(process_ended(helper)) << helper;
}

TEST(RunProcess, AProgramThatCannotStartIsAProcessErrorNotATimeOut) {
  TempDir dir;
  const fs::path plain = dir / "plain";
  std::ofstream(plain) << "#!/bin/sh\necho hi\n";  // not executable
  for (const std::string& path : {base::path_utf8((dir / "missing")), base::path_utf8(plain)}) {
    SCOPED_TRACE(path);
    // ProcessTimeout has its own handler ahead of ProcessError, so a time-out fails the test and
    // is not taken for the expected error.
    try {
      run_process({path}, 20s);
      FAIL() << "started";
    } catch (const ProcessTimeout&) {
      FAIL() << "reported as a time-out";
    } catch (const ProcessError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // An empty argument list is a mistake of the caller, so it gives invalid_argument and not a
  // ProcessError.
  EXPECT_THROW(run_process({}, 20s), std::invalid_argument);
}

// Waits up to 10 s for `file` to appear (a detached program wrote it).
std::string wait_for_file(const fs::path& file) {
  // 200 waits of 50 ms make the 10 s. If the file never appears, the stream does not open and the
  // result is empty text, which fails the caller's checks.
  for (int i = 0; i < 200 && !fs::exists(file); ++i) std::this_thread::sleep_for(50ms);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SpawnDetached, StartsTheProgramInASessionOfItsOwnWithNothingOfOurs) {
  TempDir dir;
  const fs::path out = dir / "out.txt";
  // The script's output goes to the file; its input and its error stream
  // show where the program's streams lead. A descriptor of ours that is not
  // closed at exec must not reach the program.
  const int leak = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  // Below 3 it would be one of the standard streams, and the leak check would prove nothing.
  ASSERT_GE(leak, 3);
  // The script writes one line of arguments, one with the parent and session numbers (fields 4 and
  // 6 of /proc/PID/stat), then where descriptors 0 and 2 lead, and "leaked" only if our descriptor
  // is open. It writes to a .part file and renames it at the end, so the waiting test cannot read
  // half a result.
  const std::string script =
      "{ printf '%s|' \"$@\"; echo; read -r _ _ _ ppid _ sid _ < /proc/$$/stat; "
      "echo \"$ppid $sid\"; readlink /proc/$$/fd/0 /proc/$$/fd/2; "
      "test -e /proc/$$/fd/" +
      std::to_string(leak) + " && echo leaked; } > '" + base::path_utf8(out) + ".part'; mv '" +
      base::path_utf8(out) + ".part' '" + base::path_utf8(out) + "'";
  // The "sh" after the script becomes $0, so "$@" starts at "a b".
  spawn_detached({"sh", "-c", script, "sh", "a b", "$HOME", "'\";x", "第一章"});
  ::close(leak);
  std::istringstream lines(wait_for_file(out));
  std::string args, ids, in, err_target, rest;
  std::getline(lines, args);
  std::getline(lines, ids);
  std::getline(lines, in);
  std::getline(lines, err_target);
  // With NUL as the delimiter this reads all that is left, not just one line.
  std::getline(lines, rest, '\0');
  EXPECT_EQ(args, "a b|$HOME|'\";x|第一章|");
  std::istringstream id_words(ids);
  long ppid = 0, sid = 0;
  id_words >> ppid >> sid;
  EXPECT_NE(ppid, static_cast<long>(::getpid())) << "the program is not our child";
  EXPECT_NE(sid, static_cast<long>(::getsid(0))) << "the program has a session of its own";
  EXPECT_EQ(in, "/dev/null");
  EXPECT_EQ(err_target, "/dev/null");
  EXPECT_EQ(rest, "") << "a descriptor of ours reached the program";
  // The intermediate child has been reaped: no child of ours is left.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(SpawnDetached, AProgramThatCannotStartIsAnErrorThatNamesIt) {
  TempDir dir;
  const fs::path plain = dir / "plain";
  std::ofstream(plain) << "#!/bin/sh\necho hi\n";  // not executable
  // Two names are paths and the third is a bare name to be looked up; in each case the failure
  // must come back to the caller although the program was to run detached.
  for (const std::string& name : {base::path_utf8((dir / "missing")), base::path_utf8(plain),
                                  std::string("dvn-no-such-program")}) {
    SCOPED_TRACE(name);
    try {
      spawn_detached({name, "x"});
      FAIL() << "started";
    } catch (const ProcessError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(spawn_detached({}), std::invalid_argument);
  // A relative path with a slash would depend on the current folder, so it is refused as a bad
  // argument.
  EXPECT_THROW(spawn_detached({"bin/sh"}), std::invalid_argument);
}

TEST(FindProgram, TakesTheFirstExecutableFileInAnAbsoluteFolder) {
  TempDir dir;
  for (const char* sub : {"a", "b", "c", "d"}) fs::create_directory(dir / sub);
  auto make = [](const fs::path& p, fs::perms perms) {
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, perms);
  };
  make(dir / "a" / "tool", fs::perms::owner_read | fs::perms::owner_write);  // not executable
  fs::create_directory(dir / "b" / "tool");                                  // a folder
  make(dir / "c" / "tool", fs::perms::owner_all);
  make(dir / "d" / "tool", fs::perms::owner_all);
  // The same folder reached by a relative entry must not count.
  const std::string relative_d = base::path_utf8(fs::relative(dir / "d", fs::current_path()));
  // Were this path absolute, the cases for relative entries would test nothing.
  ASSERT_NE(relative_d.front(), '/');

  struct Case {
    std::string search_path;
    std::optional<fs::path> found;
  };
  const std::string a = base::path_utf8((dir / "a")), b = base::path_utf8((dir / "b")),
                    c = base::path_utf8((dir / "c")), d = base::path_utf8((dir / "d"));
  // In the first case "a" holds a file that is not executable and "b" a folder, so "c" wins over
  // the later "d". An empty entry, which a shell reads as the current folder, is skipped like a
  // relative one. The last case needs the "/./" removed, because paths are compared part by part.
  const std::vector<Case> cases = {
      {a + ":" + b + ":" + c + ":" + d, dir / "c" / "tool"},
      {d + ":" + c, dir / "d" / "tool"},
      {relative_d + "::" + c, dir / "c" / "tool"},
      {relative_d + ":" + a, std::nullopt},
      {"", std::nullopt},
      {c + "/./:", dir / "c" / "tool"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.search_path);
    EXPECT_EQ(find_program("tool", k.search_path), k.found);
  }
  // The file c/tool does exist under this folder, but a name with a slash is not searched for.
  EXPECT_EQ(find_program("c/tool", base::path_utf8(dir.path())), std::nullopt);
  EXPECT_EQ(find_program("", c), std::nullopt);
}

// The test helper runs its programs through run_process.
TEST(RunWithTimeout, WritesBothStreamsToTheLogAndMapsFailures) {
  TempDir dir;
  const fs::path log = dir / "log";
  EXPECT_EQ(dvn::testing::run_with_timeout({"sh", "-c", "echo o; echo e >&2; exit 4"}, 20, log), 4);
  EXPECT_EQ(dvn::testing::read_bytes(log), "o\ne\n");
  // A time-out gives -1 and a program that cannot start gives -2, so neither can be mistaken for
  // an exit code.
  EXPECT_EQ(dvn::testing::run_with_timeout({"sh", "-c", "sleep 30"}, 1, log), -1);
  EXPECT_EQ(dvn::testing::run_with_timeout({"no-such-program-here"}, 1, log), -2);
  EXPECT_TRUE(dvn::testing::on_path("sh"));
  EXPECT_FALSE(dvn::testing::on_path("no-such-program-here"));
}

}  // namespace
}  // namespace dvn::base

#endif  // _WIN32
