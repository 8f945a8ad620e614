/*
 * Decides whether the packaged look applies, letting the environment overrule the build setting.
 */
#include "dvn/gui/packaged.hpp"

#include <cstdlib>
#include <string_view>

#ifndef DVN_PACKAGED_BUILD
// A build that does not define the macro counts as not packaged.
#define DVN_PACKAGED_BUILD 0
#endif

namespace dvn::gui {

bool is_frozen_exe(bool packaged_build, const char* env_override) noexcept {
  if (env_override != nullptr) {
    const std::string_view value(env_override);
    if (value == "1") return true;
    if (value == "0") return false;
  }
  return packaged_build;
}

bool is_frozen_exe() noexcept {
  return is_frozen_exe(DVN_PACKAGED_BUILD != 0, std::getenv(PACKAGED_ENV));
}

}  // namespace dvn::gui
