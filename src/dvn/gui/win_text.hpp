// Text across the Windows API, strictly: where a wrong character would
// end up in what the program writes (a shortcut's target), text that is
// not UTF-8 is refused rather than replaced. base/win32.hpp has the
// lenient crossing in both directions.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace dvn::gui {

// The UTF-16 form of the UTF-8 text `utf8`. Throws std::runtime_error when
// `utf8` is not UTF-8.
std::wstring utf16_of(std::string_view utf8);

}  // namespace dvn::gui

#endif  // _WIN32
