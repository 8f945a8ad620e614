// Running an engine's command-line entry in-process, as the window does,
// with what it prints captured.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"

namespace dvn::testing {

using EngineRun = base::EngineRun;

// Calls `entry` with `program` as args[0] followed by `args`.
inline EngineRun run_engine(const base::EngineMain& entry, std::string program,
                            std::vector<std::string> args) {
  args.insert(args.begin(), std::move(program));
  return base::call_entry(entry, args);
}

}  // namespace dvn::testing
