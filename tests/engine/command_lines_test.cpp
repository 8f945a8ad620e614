// What the five command lines do alike.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_check/cli.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "support/docx_builder.hpp"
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

// A style id from a profile that holds control characters reaches the
// error stream written out, never as the characters themselves.
TEST(CommandLines, ControlCharactersFromAProfileAreWrittenOut) {
  testing::TempDir dir;
  const std::string thesis =
      base::path_utf8(testing::DocxBuilder()
                          .body("<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>")
                          .styles("")
                          .write(dir / "论文.docx"));
  const std::string profile = base::path_utf8(testing::write_bytes(dir / "profile.json", R"({
      "source": "学校模板.docx",
      "headingStyles": {"1": {"styleId": "H\u001b[2J", "outline_level": "12",
          "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"H\u001b[2J\"><w:name w:val=\"heading 1\"/></w:style>"}}})"));
  const testing::EngineRun fixed =
      run_engine(headings_fix::main, "headings-fix",
                 {thesis, base::path_utf8(dir / "out.docx"), "--profile", profile});
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_EQ(fixed.err, "[样式定义注入跳过] H\\x1b[2J\n");
}

}  // namespace
}  // namespace dvn::engine
