/*
 * Turns a template into its profile's JSON text for the stream or a file: run does the work and
 * lets failures escape, while main wraps it to report them.
 */
#include "dvn/core/format_profile/cli.hpp"

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_profile/extract.hpp"

namespace dvn::format_profile {

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (base::asks_for_help(args)) {
    out << USAGE << "\n";
    return 0;
  }
  const std::optional<base::InputOutputArgs> parsed = base::input_output_args(args, "template");
  if (!parsed) {
    out << USAGE << "\n";
    return 1;
  }
  // The whole text exists before anything is written, so a failing extraction leaves no partial
  // output.
  const std::string text = extract(parsed->input).dump();
  if (!parsed->output.empty()) {
    // Written before the confirmation, so that a write that throws leaves `out` empty.
    base::write_output_file(base::utf8_path(parsed->output), base::text_mode(text));
    out << WRITTEN_PREFIX << parsed->output << "\n";
  } else {
    out << text << "\n";
  }
  return 0;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "format-profile", [&] { return run(args, out); });
}

}  // namespace dvn::format_profile
