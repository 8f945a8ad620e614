// format-profile: extracts the format profile of a school's template.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/base/program.hpp"
#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/format_profile/cli.hpp"

int main(int argc, char** argv) {
  dvn::base::use_utf8_console();
  // Set before the arguments are gathered and the extraction runs, so that the policy already
  // holds for the memory both of them take.
  dvn::docxutils::use_program_memory_policy();
  const std::vector<std::string> args = dvn::base::program_arguments(argc, argv);
  return dvn::format_profile::main(args, std::cout, std::cerr);
}
