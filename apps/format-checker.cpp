// format-checker: diagnoses the formatting of a thesis.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/core/format_checker/cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return dvn::format_checker::main(args, std::cout, std::cerr);
}
