/*
 * Runs an engine's entry or a command body, reads its arguments and prepares text for output.
 * run_command takes a program name from args[0], runs the body and, on an exception, sends the
 * text from user_error_text through printable_line, which builds on one_line. The argument readers
 * work on the same vector, with the program's name at index 0. input_output_args calls
 * refuse_input_as_output itself, so a result with an output has passed that check.
 */
#include "dvn/base/cli.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"

namespace dvn::base {

EngineRun call_entry(const EngineMain& entry, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = entry(args, out, err);
  // The streams are read only after the entry returns, so an exception from it discards whatever
  // it had written.
  return {status, std::move(out).str(), std::move(err).str()};
}

int run_command(const std::vector<std::string>& args, std::ostream& err,
                std::string_view fallback_name, const std::function<int()>& body) {
  std::string name(fallback_name);
  if (!args.empty()) {
    const std::string_view program = args[0];
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text: "bin/tool" gives "tool", and "tool" stays.
    std::string_view file_name = program.substr(program.find_last_of("/\\") + 1);
#ifdef _WIN32
    // The program's name, as on other systems, without the extension that
    // Windows may show in its command line.
    if (file_name.size() > 4 && lower(file_name.substr(file_name.size() - 4)) == ".exe") {
      file_name.remove_suffix(4);
    }
#endif
    // A path that ends in a separator, such as "bin/", leaves nothing here, and the fallback name
    // stands.
    if (!file_name.empty()) name = file_name;
  }
  // The file that a sentence names: the input, the first argument.
  const std::string_view subject = args.size() > 1 ? std::string_view(args[1]) : std::string_view();
  try {
    return body();
  } catch (const std::exception& e) {
    err << name << ": " << printable_line(user_error_text(e, subject, DETAIL_LINE_MARK)) << "\n";
  } catch (...) {
    // The thrown object has an unknown type and no readable message, so a fixed one goes with the
    // general kind.
    err << name << ": "
        << printable_line(
               user_error_text(ErrorKind::other, "unexpected error", subject, DETAIL_LINE_MARK))
        << "\n";
  }
  return 1;
}

bool asks_for_help(const std::vector<std::string>& args) noexcept {
  return args.size() == 2 && (args[1] == "--help" || args[1] == "-h");
}

std::optional<InputOutputArgs> input_output_args(const std::vector<std::string>& args,
                                                 std::string_view input_what) {
  if (args.size() < 2) return std::nullopt;
  InputOutputArgs parsed{utf8_path(args[1]), {}};
  const auto o = std::find(args.begin() + 1, args.end(), "-o");
  if (o != args.end()) {
    // A trailing "-o" gives nullopt here, whereas flag_value throws for a flag in that place.
    if (o + 1 == args.end()) return std::nullopt;
    parsed.output = *(o + 1);
  }
  // Writing over the input would destroy the user's own file.
  if (!parsed.output.empty()) {
    refuse_input_as_output(utf8_path(parsed.output), "output file", parsed.input, input_what);
  }
  return parsed;
}

std::optional<std::string> flag_value(const std::vector<std::string>& args, std::string_view flag) {
  // An empty vector has no program name to skip, and begin() + 1 would step past its end.
  const auto it = std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), flag);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) {
    throw ArgumentError("\"" + std::string(flag) + "\" needs a file name after it");
  }
  return *(it + 1);
}

std::string printable_line(std::string_view message) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(message.size());
  for (const char ch : one_line(message)) {
    // With a signed char, UTF-8 bytes from 0x80 up would be negative, pass the test for control
    // characters and be escaped.
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string one_line(std::string_view message) {
  std::string line(message);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

std::string text_mode(std::string text) {
#ifdef _WIN32
  return replace_all(text, "\n", "\r\n");
#else
  return text;
#endif
}

std::string quoted(const std::filesystem::path& path) { return "\"" + path_utf8(path) + "\""; }

void refuse_input_as_output(const std::filesystem::path& output, std::string_view output_what,
                            const std::filesystem::path& input, std::string_view input_what) {
  if (same_file(output, input)) {
    throw ArgumentError(std::string(output_what) + " " + quoted(output) + " is the " +
                            std::string(input_what) + " " + quoted(input) + "; choose another name",
                        ErrorKind::output_is_input);
  }
}

}  // namespace dvn::base
