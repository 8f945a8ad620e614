#include "dvn/core/format_profile/cli.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "dvn/base/files.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_profile/extract.hpp"

namespace dvn::format_profile {

namespace {

std::string in_quotes(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Files are written with the platform's line ends.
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
  if (write_output && base::same_file(*output, template_path)) {
    throw std::runtime_error("output file " + in_quotes(*output) + " is the template " +
                             in_quotes(template_path) + "; choose another name");
  }

  const std::string text = extract(template_path).dump();
  if (write_output) {
    base::write_file_atomic(*output, text_mode(text));
    out << WRITTEN_PREFIX << *output << "\n";
  } else {
    out << text << "\n";
  }
  return 0;
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Errors are prefixed with the program's file name.
  std::string name = "format-profile";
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

}  // namespace dvn::format_profile
