/*
 * Copies the command line into owned strings and switches the Windows console's output code page;
 * the two functions share no state.
 */
#include "dvn/base/program.hpp"

#ifdef _WIN32
#include "dvn/base/win32.hpp"
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace dvn::base {

std::vector<std::string> program_arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  // The pointers and the strings share one block, so the single LocalFree after the copying frees
  // both.
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i]));
    ::LocalFree(wide);
    return args;
  }
#endif
  // On Windows this is reached only when CommandLineToArgvW fails.
  return std::vector<std::string>(argv, argv + argc);
}

void use_utf8_console() {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace dvn::base
