#include "dvn/base/windows_args.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include "dvn/base/win32.hpp"
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace dvn::base {
namespace {

struct QuoteCase {
  std::string arg;
  std::string quoted;
};

const std::vector<QuoteCase>& quote_cases() {
  static const std::vector<QuoteCase> cases = {
      {"plain", "plain"},
      {"C:\\Program Files\\a.exe", "\"C:\\Program Files\\a.exe\""},
      {"", "\"\""},
      {"a\\b\\", "a\\b\\"},                            // backslashes alone are literal
      {"dir with space\\", "\"dir with space\\\\\""},  // doubled before the closing quote
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},  // a backslash before a quote: both escaped
      {"tab\there", "\"tab\there\""},
      {"论文 初稿.docx", "\"论文 初稿.docx\""},
      {"-env:UserInstallation=file:///C:/x", "-env:UserInstallation=file:///C:/x"},
  };
  return cases;
}

TEST(WindowsArgs, QuotesByTheRulesTheChildSplitsBy) {
  for (const QuoteCase& c : quote_cases()) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(quote_windows_argument(c.arg), c.quoted);
  }
  EXPECT_EQ(windows_command_line({"C:\\p q\\soffice.exe", "--headless", ""}),
            "\"C:\\p q\\soffice.exe\" --headless \"\"");
}

#ifdef _WIN32
// The system's own splitter gives every argument back as it was.
TEST(WindowsArgs, CommandLineToArgvWSplitsItBack) {
  std::vector<std::string> args = {"C:\\prog.exe"};
  for (const QuoteCase& c : quote_cases()) args.push_back(c.arg);
  int count = 0;
  wchar_t** split = ::CommandLineToArgvW(widen(windows_command_line(args)).c_str(), &count);
  ASSERT_NE(split, nullptr);
  std::vector<std::string> back;
  for (int i = 0; i < count; ++i) back.push_back(narrow(split[i]));
  ::LocalFree(split);
  EXPECT_EQ(back, args);
}
#endif

}  // namespace
}  // namespace dvn::base
