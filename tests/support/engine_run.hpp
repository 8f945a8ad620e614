// Running an engine's command-line entry in-process, as the window does,
// with what it prints captured.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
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

// Expects `entry` to answer each of `arg_lists` (after `program`), and an
// argument list without even a program name, with status 1, the line
// `usage` on its output and nothing on its error stream.
inline void expect_usage(const base::EngineMain& entry, const std::string& program,
                         std::string_view usage,
                         const std::vector<std::vector<std::string>>& arg_lists) {
  const std::string want = std::string(usage) + "\n";
  for (const std::vector<std::string>& args : arg_lists) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const EngineRun o = run_engine(entry, program, args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, want);
    EXPECT_EQ(o.err, "");
  }
  std::ostringstream out, err;
  EXPECT_EQ(entry({}, out, err), 1);
  EXPECT_EQ(out.str(), want);
  EXPECT_EQ(err.str(), "");
}

}  // namespace dvn::testing
