// Whether this is the packaged program, which offers the desktop shortcut
// and the look that goes with it. On Linux and on Windows alike that is a
// build setting (DVN_PACKAGED in CMake), not a guess from the executable's
// name: every program built for Windows ends in ".exe", packaged or not.
#pragma once

namespace dvn::gui {

// The environment variable that overrides the build setting: "1" shows the
// packaged look, "0" the plain one; any other value or none leaves the build
// setting (tests use it to show the packaged look).
inline constexpr const char* PACKAGED_ENV = "DVN_PACKAGED";

// The rule: `packaged_build` unless `env_override` (the variable's value,
// or null) is "1" or "0".
bool is_frozen_exe(bool packaged_build, const char* env_override) noexcept;

// The rule for this build and this process's environment.
bool is_frozen_exe() noexcept;

}  // namespace dvn::gui
