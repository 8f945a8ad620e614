// The command line on which a Windows program gets its arguments back as
// they were given.
#include "dvn/engine/hidden_console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dvn::engine {
namespace {

TEST(WindowsCommandLine, EveryArgumentComesBackWhole) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{R"(C:\Windows\system32\cscript.exe)", "//nologo"},
       R"(C:\Windows\system32\cscript.exe //nologo)"},
      {{"a", "", "b"}, R"(a "" b)"},
      {{R"(C:\Users\张 三\论文 初稿.doc)"}, R"("C:\Users\张 三\论文 初稿.doc")"},
      {{"tab\there", "line\nfeed", "v\vt"}, "\"tab\there\" \"line\nfeed\" \"v\vt\""},
      // Backslashes count only before a quote.
      {{R"(C:\dir\)"}, R"(C:\dir\)"},
      {{R"(C:\my dir\)"}, R"("C:\my dir\\")"},
      {{R"(say "hi")"}, R"("say \"hi\"")"},
      {{R"(a\"b)"}, R"("a\\\"b")"},
      {{R"(a\\b c)"}, R"("a\\b c")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(windows_command_line(c.args), c.line);
  }
}

}  // namespace
}  // namespace dvn::engine
