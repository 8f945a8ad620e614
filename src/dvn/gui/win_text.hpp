// Text across the Windows API: the program's texts are UTF-8, the API's
// wide strings UTF-16.
#pragma once

#ifdef _WIN32

#include <filesystem>
#include <string>
#include <string_view>

namespace dvn::gui {

// The UTF-16 form of the UTF-8 text `utf8`. Throws std::runtime_error when
// `utf8` is not UTF-8.
std::wstring utf16_of(std::string_view utf8);

// The UTF-8 form of a path, for messages; characters that UTF-16 cannot
// carry (lone surrogates) become U+FFFD. Never throws for want of a code
// page: the conversion does not depend on the system's.
std::string utf8_of(const std::filesystem::path& path);

}  // namespace dvn::gui

#endif  // _WIN32
