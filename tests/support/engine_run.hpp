// Running an engine's command-line entry in-process, as the window does,
// with what it prints captured.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dvn::testing {

struct EngineRun {
  int status;
  std::string out;
  std::string err;
};

using EngineMain = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// Calls `entry` with `program` as args[0] followed by `args`.
inline EngineRun run_engine(EngineMain entry, std::string program, std::vector<std::string> args) {
  args.insert(args.begin(), std::move(program));
  std::ostringstream out;
  std::ostringstream err;
  const int status = entry(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace dvn::testing
