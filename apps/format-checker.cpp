// format-checker: diagnoses the formatting of a thesis.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/base/program.hpp"
#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/format_checker/cli.hpp"

int main(int argc, char** argv) {
  dvn::base::use_utf8_console();
  // Set before the arguments are gathered and the checker runs, so that the policy already holds
  // for the memory both of them take.
  dvn::docxutils::use_program_memory_policy();
  const std::vector<std::string> args = dvn::base::program_arguments(argc, argv);
  return dvn::format_checker::main(args, std::cout, std::cerr);
}
