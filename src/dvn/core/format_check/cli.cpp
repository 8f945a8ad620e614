/*
 * Turns one command line into one comparison: the arguments are split, the report path is held
 * against both inputs, the profile is read and its value kinds tested, then the thesis is checked
 * and the findings rendered. Every failure travels as an exception out of `run` to
 * base::run_command, which `main` puts around it. The report is printed before the file is
 * written, so a failed write still leaves it on `out`.
 */
#include "dvn/core/format_check/cli.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_check/check.hpp"
#include "dvn/core/format_check/profile_values.hpp"
#include "dvn/core/format_check/report.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/profile_file.hpp"

namespace dvn::format_check {

namespace {

struct Arguments {
  std::string thesis;
  std::string profile;
  std::optional<std::string> report;
};

// Reads args[1] and args[2] untested, so the caller must first make sure that there are at least
// three arguments.
Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments parsed{args[1], args[2], std::nullopt};
  const auto o = std::find(args.begin() + 1, args.end(), "-o");
  if (o != args.end()) {
    if (o + 1 == args.end()) throw base::ArgumentError("\"-o\" needs a report file after it");
    parsed.report = *(o + 1);
  }
  return parsed;
}

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (base::asks_for_help(args)) {
    out << USAGE << "\n";
    return 0;
  }
  if (args.size() < 3) {
    out << USAGE << "\n";
    return 1;
  }
  const Arguments parsed = parse_arguments(args);
  // An empty name after "-o" counts as no report file: the report is then only printed.
  const bool write_report = parsed.report && !parsed.report->empty();
  const std::filesystem::path thesis = base::utf8_path(parsed.thesis);
  const std::filesystem::path profile_path = base::utf8_path(parsed.profile);
  const std::filesystem::path report_path = base::utf8_path(parsed.report.value_or(""));
  // Has to stand before the write below, which would otherwise replace the thesis or the profile
  // with the report.
  if (write_report) {
    base::refuse_input_as_output(report_path, "report file", thesis, "input file");
    base::refuse_input_as_output(report_path, "report file", profile_path, "input file");
  }
  const base::Json profile = read_profile(profile_path);
  const std::string report =
      render(check(thesis, profile), parsed.thesis, profile::is_manual_profile(profile));
  out << report << "\n";
  if (write_report) {
    // The line feed that `out` gets after the report is not part of `report`, so it is not handed
    // to the file.
    base::write_output_file(report_path, base::text_mode(report));
    out << "\n已写出报告 -> " << *parsed.report << "\n";
  }
  return 0;
}

}  // namespace

base::Json read_profile(const std::filesystem::path& path) {
  base::Json profile = profile::read_profile_file(path);
  try {
    // The check knows only the place inside the JSON, such as "headings.2.size"; the file's name
    // is put in front here.
    check_profile_kinds(profile);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("profile " + base::quoted(path) + ": " + e.what());
  }
  return profile;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "format-check", [&] { return run(args, out); });
}

}  // namespace dvn::format_check
