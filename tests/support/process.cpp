#include "support/process.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "dvn/base/process.hpp"

namespace dvn::testing {

namespace {

std::string search_path() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

}  // namespace

int run_with_timeout(const std::vector<std::string>& args, int seconds,
                     const std::filesystem::path& log) {
  if (args.empty()) return -2;
  const auto program = base::find_program(args[0], search_path());
  if (!program) return -2;
  std::vector<std::string> argv = args;
  argv[0] = program->string();
  try {
    const base::ProcessResult result = base::run_process(argv, std::chrono::seconds(seconds));
    std::ofstream(log, std::ios::binary) << result.out << result.err;
    return result.status;
  } catch (const base::ProcessTimeout&) {
    return -1;
  } catch (const base::ProcessError&) {
    return -2;
  }
}

bool on_path(const std::string& program) {
  return base::find_program(program, search_path()).has_value();
}

}  // namespace dvn::testing
