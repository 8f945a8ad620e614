// format-check: compares a thesis with a school's format profile.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/core/format_check/cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return dvn::format_check::main(args, std::cout, std::cerr);
}
