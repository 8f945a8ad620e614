// window-fix-step: the window's fix step in one process, to be timed beside the command lines.
//
//   window-fix-step THESIS.docx PROFILE.json OUT_DIR
//
// Runs run_window_fix_step (window_fix_step.hpp) into the existing folder
// OUT_DIR and prints, on standard output, the files it wrote and the line
// "main-part parses: N", the number of times the step parsed a main part
// "word/document.xml". Exit status 0; 3 when a part of the step was
// skipped (its line on standard error); 1 when the fix failed or the
// arguments are wrong.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/base/program.hpp"
#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "window_fix_step.hpp"

int main(int argc, char** argv) {
  dvn::base::use_utf8_console();
  dvn::docxutils::use_program_memory_policy();
  const std::vector<std::string> args = dvn::base::program_arguments(argc, argv);
  if (args.size() != 4) {
    std::cerr << "usage: window-fix-step THESIS.docx PROFILE.json OUT_DIR\n";
    return 1;
  }
  try {
    using dvn::base::utf8_path;
    const dvn::bench::WindowFixStepOutput out =
        dvn::bench::run_window_fix_step(utf8_path(args[1]), utf8_path(args[2]), utf8_path(args[3]));
    std::cout << "corrected: " << dvn::base::path_utf8(out.thesis) << "\n";
    if (out.change) std::cout << "change report: " << dvn::base::path_utf8(*out.change) << "\n";
    if (out.check) std::cout << "check report: " << dvn::base::path_utf8(*out.check) << "\n";
    std::cout << "main-part parses: " << dvn::docxutils::main_part_parses() << "\n";
    for (const std::string& line : out.skipped) std::cerr << line << "\n";
    return out.skipped.empty() ? 0 : 3;
  } catch (const std::exception& e) {
    std::cerr << "window-fix-step: " << e.what() << "\n";
    return 1;
  }
}
