#include "dvn/core/format_profile/cli.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_profile/extract.hpp"

namespace dvn::format_profile {

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 2) {
    out << USAGE << "\n";
    return 1;
  }
  const std::filesystem::path template_path = args[1];
  std::optional<std::string> output;
  const auto o = std::find(args.begin() + 1, args.end(), "-o");
  if (o != args.end()) {
    if (o + 1 == args.end()) {
      out << USAGE << "\n";
      return 1;
    }
    output = *(o + 1);
  }
  const bool write_output = output && !output->empty();
  // Writing the profile over the template would destroy the user's file.
  if (write_output) base::refuse_input_as_output(*output, "output file", template_path, "template");

  const std::string text = extract(template_path).dump();
  if (write_output) {
    base::write_file_atomic(*output, base::text_mode(text));
    out << WRITTEN_PREFIX << *output << "\n";
  } else {
    out << text << "\n";
  }
  return 0;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "format-profile", [&] { return run(args, out); });
}

}  // namespace dvn::format_profile
