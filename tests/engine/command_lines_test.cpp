// What the five command lines do alike.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/core/format_check/cli.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

using dvn::testing::run_engine;

struct Program {
  const char* name;
  base::EngineMain entry;
  std::string_view usage;
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"format-check", format_check::main, format_check::USAGE},
      {"format-checker", format_checker::main, format_checker::USAGE},
      {"format-profile", format_profile::main, format_profile::USAGE},
      {"headings-fix", headings_fix::main, headings_fix::USAGE},
      {"ref-reformat", ref_reformat::main, ref_reformat::USAGE},
  };
  return all;
}

// "--help" or "-h" alone asks for the usage, which is no failure; beside
// other arguments either is a file name, and a missing file is refused.
TEST(CommandLines, HelpAloneGivesTheUsageAndSucceeds) {
  testing::TempDir dir;
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    for (const char* flag : {"--help", "-h"}) {
      SCOPED_TRACE(flag);
      const testing::EngineRun asked = run_engine(p.entry, p.name, {flag});
      EXPECT_EQ(asked.status, 0);
      EXPECT_EQ(asked.out, std::string(p.usage) + "\n");
      EXPECT_EQ(asked.err, "");
    }
    const std::string other = (dir.path() / "other.docx").string();
    const testing::EngineRun named = run_engine(p.entry, p.name, {"--help", other, "-o", other});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "");
    EXPECT_FALSE(named.err.empty());
  }
}

}  // namespace
}  // namespace dvn::engine
