/*
 * Builds a child process's command line by quoting each argument and joining the results with
 * blanks.
 */
#include "dvn/base/windows_args.hpp"

namespace dvn::base {

std::string quote_windows_argument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string windows_command_line(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    // Even an empty argument yields two quotes, so `line` is empty only before the first.
    if (!line.empty()) line += ' ';
    line += quote_windows_argument(arg);
  }
  return line;
}

}  // namespace dvn::base
