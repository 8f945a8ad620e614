// format-profile: extracts the format profile of a school's template.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/core/format_profile/cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return dvn::format_profile::main(args, std::cout, std::cerr);
}
