// dorvane: the window program. It reads no command-line arguments.
#include <exception>
#include <iostream>

#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/gui/startup.hpp"

int main(int /*argc*/, char** argv) {
  dvn::docxutils::use_program_memory_policy();
  try {
    return dvn::gui::run_window(argv[0] != nullptr ? argv[0] : "", std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "Dorvane: " << e.what() << "\n";
    return 2;
  }
}
