/*
 * Turns an exception caught at an optional step into a notice line and prints the collected
 * notices. A catch block asks input_failure first: on true it reports the input error itself, for
 * which skipped_step builds the line; on false the notice is already in its list.
 */
#include "dvn/base/soft_fail.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"

namespace dvn::base {

std::string exception_class(const std::exception& e) {
  const char* mangled = typeid(e).name();
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as deleter; the return copies it
  // before the release. If it fails, the raw name is returned.
  const std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status == 0 && plain) return plain.get();
#endif
  return mangled;
}

bool input_failure(const std::exception& e, Notices& notices, std::string_view step) {
  // Classes derived from InputError match too.
  if (dynamic_cast<const InputError*>(&e) != nullptr) return true;
  std::string line = std::string(step) + std::string(INTERNAL_ERROR_SKIPPED) + exception_class(e) +
                     ": " + one_line(e.what());
#ifdef DVN_FUZZ_SOFT_FAIL_ABORTS
  std::cerr << line << std::endl;
  std::abort();
#endif
  notices.push_back({Notice::Kind::internal_error, std::move(line)});
  return false;
}

Notice skipped_step(std::string_view step, std::string_view left, const std::exception& e) {
  return {Notice::Kind::step_skipped, std::string(step) + std::string(left) +
                                          std::string(DETAIL_LINE_MARK) + one_line(e.what())};
}

void print_notices(const Notices& notices, std::ostream& out) {
  for (const Notice& n : notices) out << printable_line(n.line) << '\n';
}

}  // namespace dvn::base
