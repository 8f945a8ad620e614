// The start-up's Windows pieces that tests call with their own stand-ins.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <filesystem>
#include <string_view>

namespace dvn::gui {

// The taskbar identity of the program's windows: the taskbar groups them,
// and pins them, under this name rather than under the executable's path.
inline constexpr const wchar_t* APP_USER_MODEL_ID = L"Dorvane.Desktop";

// The error box's caption and type: the error icon and one OK button.
inline constexpr const wchar_t* ERROR_BOX_CAPTION = L"Dorvane";
inline constexpr UINT ERROR_BOX_TYPE = MB_OK | MB_ICONERROR;  // 16

using MessageBoxFunction = int(WINAPI*)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Shows `message` through `show` (MessageBoxW unless a test gives its
// own): no owner window, the message as UTF-16, ERROR_BOX_CAPTION,
// ERROR_BOX_TYPE. Returns when the box is closed: true; false when the
// message is not UTF-8 or the box cannot be shown (`show` returns 0).
bool show_error_box(std::string_view message, MessageBoxFunction show = &MessageBoxW) noexcept;

// Sets TCL_LIBRARY and TK_LIBRARY, in this process's environment (the C
// runtime's copy and the system's), to the bundled folders beside the
// program in `program_dir` that exist; a variable whose folder is missing
// is left as it is. Every failure is ignored.
void set_bundled_tcl_libraries(const std::filesystem::path& program_dir) noexcept;

}  // namespace dvn::gui

#endif  // _WIN32
