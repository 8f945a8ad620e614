// headings-fix: corrects the formatting of a thesis into a new copy.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/base/program.hpp"
#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/headings_fix/cli.hpp"

int main(int argc, char** argv) {
  dvn::base::use_utf8_console();
  dvn::docxutils::use_program_memory_policy();
  const std::vector<std::string> args = dvn::base::program_arguments(argc, argv);
  return dvn::headings_fix::main(args, std::cout, std::cerr);
}
