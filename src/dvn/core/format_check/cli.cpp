#include "dvn/core/format_check/cli.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "dvn/base/files.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_check/check.hpp"
#include "dvn/core/format_check/report.hpp"

namespace dvn::format_check {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

struct Arguments {
  std::string thesis;
  std::string profile;
  std::optional<std::string> report;
};

Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments parsed{args[1], args[2], std::nullopt};
  const auto o = std::find(args.begin() + 1, args.end(), "-o");
  if (o != args.end()) {
    if (o + 1 == args.end()) throw std::runtime_error("\"-o\" needs a report file after it");
    parsed.report = *(o + 1);
  }
  return parsed;
}

// The report must not replace one of the inputs.
void refuse_input_as_report(const std::filesystem::path& report,
                            const std::filesystem::path& input) {
  if (base::same_file(report, input)) {
    throw std::runtime_error("report file " + quoted(report) + " is the input file " +
                             quoted(input) + "; choose another name");
  }
}

std::string text_mode(std::string text) {
#ifdef _WIN32
  return base::replace_all(text, "\n", "\r\n");
#else
  return text;
#endif
}

// One line, whatever the message holds.
std::string one_line(std::string_view message) {
  std::string line(message);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 3) {
    out << USAGE << "\n";
    return 1;
  }
  const Arguments parsed = parse_arguments(args);
  const bool write_report = parsed.report && !parsed.report->empty();
  if (write_report) {
    refuse_input_as_report(*parsed.report, parsed.thesis);
    refuse_input_as_report(*parsed.report, parsed.profile);
  }
  const base::Json profile = read_profile(parsed.profile);
  const std::string report = render(check(parsed.thesis, profile), parsed.thesis);
  out << report << "\n";
  if (write_report) {
    base::write_file_atomic(*parsed.report, text_mode(report));
    out << "\n已写出报告 -> " << *parsed.report << "\n";
  }
  return 0;
}

}  // namespace

base::Json read_profile(const std::filesystem::path& path) {
  const std::string context = "profile " + quoted(path);
  // A device or a pipe could feed text without end: only regular files
  // are read, and only up to a bound.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw std::runtime_error(context + ": not a regular file");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > MAX_PROFILE_BYTES) {
    throw std::runtime_error(context + ": " + std::to_string(size) +
                             " bytes, more than a profile can hold");
  }
  const std::string text = base::read_file(path);
  base::Json json;
  try {
    json = base::parse_json(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(context + ": " + e.what());
  }
  if (!json.is_object()) {
    throw std::runtime_error(context + ": the top level is " + std::string(json.type_name()) +
                             ", not a JSON object");
  }
  return json;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Errors are prefixed with the program's file name.
  std::string name = "format-check";
  if (!args.empty()) {
    const std::string_view program = args[0];
    const std::string_view file_name = program.substr(program.find_last_of("/\\") + 1);
    if (!file_name.empty()) name = file_name;
  }
  try {
    return run(args, out);
  } catch (const std::exception& e) {
    err << name << ": " << one_line(e.what()) << "\n";
  } catch (...) {
    err << name << ": unexpected error\n";
  }
  return 1;
}

}  // namespace dvn::format_check
