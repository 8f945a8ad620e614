/*
 * Runs outside programs for tests and watches the processes they leave. Conversions go through
 * run_with_timeout, which folds failures into negative return codes, so callers assert on an int
 * and read the log for the reason. The two pid helpers poll files, since another process decides
 * when those change.
 */
#include "support/process.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"

namespace dvn::testing {

int run_with_timeout(const std::vector<std::string>& args, int seconds,
                     const std::filesystem::path& log) {
  if (args.empty()) return -2;
  const auto program = base::find_program(args[0], base::search_path());
  // Checked before anything runs, so the log file is not created in this case.
  if (!program) return -2;
  std::vector<std::string> argv = args;
  argv[0] = base::path_utf8(*program);
  try {
    const base::ProcessResult result = base::run_process(argv, std::chrono::seconds(seconds));
    // Reached only when the process finished in time; after a time-out or a failed start no log is
    // written.
    std::ofstream(log, std::ios::binary) << result.out << result.err;
    return result.status;
  } catch (const base::ProcessTimeout&) {
    return -1;
  } catch (const base::ProcessError&) {
    return -2;
  }
}

int soffice_convert(const std::filesystem::path& src, const std::string& format,
                    const std::filesystem::path& work, int seconds) {
  // The profile is given as a URL, so work must be an absolute path. A separate profile keeps the
  // run apart from a LibreOffice already open.
  const std::string profile = "file://" + base::path_utf8(work / "lo-profile");
  return run_with_timeout(
      {"soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
       format, "--outdir", base::path_utf8(work / "out"), base::path_utf8(src)},
      seconds, work / "soffice.log");
}

std::string soffice_log(const std::filesystem::path& work) {
  std::ifstream in(work / "soffice.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_pid(const std::filesystem::path& file) {
  std::string pid;
  // 100 tries, 50 ms apart, make up the five seconds.
  for (int i = 0; i < 100 && pid.empty(); ++i) {
    std::ifstream(file) >> pid;
    if (pid.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return pid;
}

bool process_ended(const std::string& pid) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    // No readable stat file means the process is gone.
    if (!std::getline(stat, line)) return true;
    // The state follows the command name in parentheses.
    const std::size_t close = line.rfind(')');
    // The last parenthesis is sought because a command name may contain some itself. In "123 (sh)
    // Z 1" it is at 7 and the state at 9.
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool on_path(const std::string& program) {
  return base::find_program(program, base::search_path()).has_value();
}

}  // namespace dvn::testing
