// The command line of the diagnosis, "format-checker":
//
//   format-checker 论文.docx [--profile profile.json] [--json] [-o report.md]
//
// Diagnoses the thesis (against the profile when one is given) and prints
// the Markdown check report, or with "--json" the JSON summary. With "-o"
// the report goes into that file instead (atomically, UTF-8 without a
// byte-order mark, no final line end) and only a confirmation is printed.
// The thesis is only read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/profile/profile_file.hpp"

namespace dvn::format_checker {

// Printed, followed by a line end, when no thesis is named.
extern const std::string_view USAGE;

// Profile files larger than this are refused (real profiles are a few
// kilobytes).
inline constexpr std::uintmax_t MAX_PROFILE_BYTES = profile::MAX_PROFILE_BYTES;

// Reads a profile file: UTF-8 JSON whose top level is an object (a
// byte-order mark counts as invalid JSON). Throws profile::ProfileError
// naming the file when it is missing, no regular file, too large, not valid
// JSON or not an object, and std::runtime_error when it cannot be read.
base::Json read_profile(const std::filesystem::path& path);

// The profile as the diagnosis takes it from the file at `path`:
// read_profile, its heading styles normalised
// (profile::normalize_heading_styles). Throws what read_profile throws.
base::Json read_check_profile(const std::filesystem::path& path);

// The Markdown check report that the command line prints for the thesis
// it names `shown` (the argument as given), diagnosed as `result` under
// `profile` (read_check_profile's, or null): headed by the profile's
// summary block when it states anything.
std::string markdown_report(std::string_view shown, const DiagnosisResult& result,
                            const base::Json& profile);

// The entry. `args[0]` is the program's name and `args[1]` the thesis,
// whatever it holds; "--json", "--profile FILE" and "-o FILE" are
// recognised as whole arguments anywhere after the name, the value being
// the argument after the first occurrence of its flag. With "-o" the report
// (in JSON mode the JSON) goes to the file instead of `out`, which then
// says "已写入 FILE". Returns the exit status: 0 with the usage text on `out` for
// "--help" or "-h" alone (base::asks_for_help); 1 with it when
// no thesis is named; 0 after the report; 1 with one error line on `err`
// and nothing on `out` on any failure (a flag without its value, an
// unreadable profile or thesis, an output file that cannot be written or
// that is one of the inputs), in which case no output file is created or
// changed. Never exits and never throws.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `main` without its error handling, for callers that tell the input's
// errors apart (the fuzz targets): the same status and output, but a
// failure is thrown instead of written to an error stream. A fault of the
// input or of the arguments throws base::InputError or a class derived from
// it; any other exception is a failure of the program or of the machine.
int run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace dvn::format_checker
