// ref-reformat: re-sets the reference list of a thesis after GB/T 7714.
#include <iostream>
#include <string>
#include <vector>

#include "dvn/core/ref_reformat/cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return dvn::ref_reformat::main(args, std::cout, std::cerr);
}
