// The Windows side of process.hpp, with the system's own command
// interpreter as the child.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/win32.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The call returns the length without the terminator, which is why the string is built from n
// characters. A failed call returns 0 and leaves the bare name cmd.exe.
std::string cmd() {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
  return path_utf8(fs::path(std::wstring(folder, n)) / "cmd.exe");
}

TEST(WindowsProcess, CapturesBothStreamsAndTheExitCode) {
  // A blank before a redirection belongs to the echoed text, so the second stream holds "err "
  // with its blank, while out stands directly before & and has none.
  const ProcessResult r = run_process({cmd(), "/c", "echo out& echo err 1>&2& exit 3"}, 60s);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "out\r\n");
  EXPECT_EQ(r.err, "err \r\n");
}

TEST(WindowsProcess, ArgumentsWithBlanksAndQuotesArriveWhole) {
  dvn::testing::TempDir dir;
  // No blank in its name: the interpreter strips the outer quotes of a
  // quoted first word that is followed by more quotes.
  const fs::path script = dir / "参数.cmd";
  write_file_atomic(script, "@echo [%~1][%~2]\r\n");
  // %~1 strips the quotes around an argument, so the brackets show the bare text. Unquoted, a b
  // would arrive as two arguments and print [a][b].
  const ProcessResult r = run_process({cmd(), "/c", path_utf8(script), "a b", "c\\d"}, 60s);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[a b][c\\d]\r\n");
}

TEST(WindowsProcess, AProgramThatCannotStartIsAProcessError) {
  dvn::testing::TempDir dir;
  EXPECT_THROW(run_process({path_utf8(dir / "missing.exe")}, 10s), ProcessError);
  EXPECT_THROW(run_process({}, 10s), std::invalid_argument);
}

TEST(WindowsProcess, TheTimeOutStopsTheChild) {
  const auto start = std::chrono::steady_clock::now();
  try {
    // Thirty pings take about 29 seconds, longer than the 20 second bound below, so merely waiting
    // for the child to end would fail as well.
    run_process({cmd(), "/c", "ping -n 30 127.0.0.1 >NUL"}, 1500ms);
    ADD_FAILURE() << "no time-out";
  } catch (const ProcessTimeout& e) {
    EXPECT_NE(std::string(e.what()).find("did not finish within 1500 ms"), std::string::npos)
        << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST(WindowsProcess, FindProgramTriesTheExtensionsOfPathext) {
  dvn::testing::TempDir dir;
  write_file_atomic(dir / "tool.exe", "");
  write_file_atomic(dir / "other.txt", "");
  // The relative folder and the empty last entry must not spoil the hit in the absolute folder
  // between them.
  const std::string folders = "relative;" + path_utf8(dir.path()) + ";";
  EXPECT_EQ(find_program("tool", folders), dir / "tool.exe");
  EXPECT_EQ(find_program("tool.exe", folders), dir / "tool.exe");
  // The file is there as other.txt, but .txt is not among the usual PATHEXT extensions.
  EXPECT_EQ(find_program("other", folders), std::nullopt);
  EXPECT_EQ(find_program("sub\\tool", folders), std::nullopt);
  EXPECT_EQ(find_program("tool", "relative"), std::nullopt);
}

}  // namespace
}  // namespace dvn::base

#endif  // _WIN32
