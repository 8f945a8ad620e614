/*
 * Checks the command-line helpers: making text fit for a terminal, turning exceptions into an exit
 * code and one error line, reading the input and the -o output from the arguments, and refusing an
 * output that is the input. Errors go into a string stream, so the whole line can be compared.
 * Where files are compared, real ones are written to a TempDir first.
 */
#include "dvn/base/cli.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "support/temp_dir.hpp"

namespace dvn::base {
namespace {

// A line for a terminal holds no control character a document could
// bring into it: line breaks become blanks, the others are written out.
TEST(PrintableLine, ControlCharactersAreWrittenOut) {
  // Each control character is replaced on its own, so "\r\n" gives two blanks; a tab passes
  // unchanged. The NUL case needs its length of 9, or the string would end at the NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"样式 H1", "样式 H1"},
      {"a\nb\r\nc", "a b  c"},
      {"tab\tstays", "tab\tstays"},
      {"\x1b[2J清屏", "\\x1b[2J清屏"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"del\x7f", "del\\x7f"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(printable_line(in), out) << in;
  std::ostringstream err;
  // The escape character comes in twice, through the file argument and through the exception's
  // message; neither may reach the stream raw.
  EXPECT_EQ(run_command({"prog", "a\x1b]0;title\x07.docx"}, err, "prog",
                        []() -> int { throw InputError("no \x1b[31mfile"); }),
            1);
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("no \\x1b[31mfile"), std::string::npos) << err.str();
}

TEST(RunCommand, EveryFailureIsOneLineNamedAfterTheProgram) {
  const auto fails = []() -> int { throw std::runtime_error("bad\nprofile\r\n"); };
  // The Chinese sentence first, naming the input when there is one, then
  // the error's own message.
  const std::string named = error_sentence(ErrorKind::other, "x.docx") + " 详情：bad profile  \n";
  const std::string unnamed = error_sentence(ErrorKind::other) + " 详情：bad profile  \n";
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  // Program and input are both named by the last part of their path, so the first two rows want
  // the same line. With no arguments, or a path ending in a separator, no name is left and the
  // fallback is used.
  const Case cases[] = {
      {{"/usr/bin/format-checker", "x.docx"}, "format-checker: " + named},
      {{"/usr/bin/format-checker", "/home/学生/x.docx"}, "format-checker: " + named},
#ifdef _WIN32
      // The name without the extension, as on other systems.
      {{"C:\\dvn\\format-check.exe"}, "format-check: " + unnamed},
      {{"C:\\dvn\\FORMAT-CHECK.EXE"}, "FORMAT-CHECK: " + unnamed},
#else
      {{"C:\\dvn\\format-check.exe"}, "format-check.exe: " + unnamed},
#endif
      {{}, "fallback: " + unnamed},
      {{"dir/"}, "fallback: " + unnamed},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(run_command(c.args, err, "fallback", fails), 1);
    EXPECT_EQ(err.str(), c.want);
  }
  // One stream serves both calls: had the successful one written anything, the comparison at the
  // end would fail. The thrown 42 is no std::exception, so it has no message to show.
  std::ostringstream err;
  EXPECT_EQ(run_command({"p"}, err, "p", [] { return 0; }), 0);
  EXPECT_EQ(run_command({"p"}, err, "p", []() -> int { throw 42; }), 1);
  EXPECT_EQ(err.str(), "p: " + error_sentence(ErrorKind::other) + " 详情：unexpected error\n");
}

TEST(InputOutputArgs, TheInputAndTheFileAfterTheFirstO) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::pair<std::string, std::string>> want;  // input, output
  };
  // The first -o wins and "--x" is passed over. An empty value after -o parses like no -o at all,
  // while an -o with nothing after it gives nullopt.
  const Case cases[] = {
      {{"p", "in.docx"}, {{"in.docx", ""}}},
      {{"p", "in.docx", "-o", "out.docx"}, {{"in.docx", "out.docx"}}},
      {{"p", "in.docx", "--x", "-o", "a", "-o", "b"}, {{"in.docx", "a"}}},
      {{"p", "in.docx", "-o", ""}, {{"in.docx", ""}}},
      {{"p", "-o", "out.docx"}, {{"-o", "out.docx"}}},  // the input is whatever comes first
      {{"p", "in.docx", "-o"}, std::nullopt},
      {{"p"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::optional<InputOutputArgs> parsed = input_output_args(c.args, "input");
    ASSERT_EQ(parsed.has_value(), c.want.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->input, c.want->first);
    EXPECT_EQ(parsed->output, c.want->second);
  }
  testing::TempDir dir;
  write_file_atomic(dir / "t.docx", "x");
  const std::string same = base::path_utf8((dir / "t.docx"));
  EXPECT_THROW(input_output_args({"p", same, "-o", same}, "input"), std::runtime_error);
}

TEST(RefuseInputAsOutput, ComparesFilesNotPathTexts) {
  testing::TempDir dir;
  write_file_atomic(dir / "t.docx", "x");
  // The "." makes the two path texts differ although they lead to one file.
  EXPECT_THROW(refuse_input_as_output(dir.path() / "." / "t.docx", "output file", dir / "t.docx",
                                      "template"),
               std::runtime_error);
  EXPECT_NO_THROW(
      refuse_input_as_output(dir / "new.json", "output file", dir / "t.docx", "template"));
}

}  // namespace
}  // namespace dvn::base
