// headings-fix: corrects the formatting of a thesis into a new copy.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/core/headings_fix/cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return dvn::headings_fix::main(args, std::cout, std::cerr);
}
