#include "dvn/base/soft_fail.hpp"

#include <cstdlib>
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
  const std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status == 0 && plain) return plain.get();
#endif
  return mangled;
}

bool input_failure(const std::exception& e, std::ostream& err, std::string_view step) {
  if (dynamic_cast<const InputError*>(&e) != nullptr) return true;
  err << step << INTERNAL_ERROR_SKIPPED << exception_class(e) << ": " << one_line(e.what()) << '\n';
#ifdef DVN_FUZZ_SOFT_FAIL_ABORTS
  err.flush();
  std::abort();
#endif
  return false;
}

}  // namespace dvn::base
