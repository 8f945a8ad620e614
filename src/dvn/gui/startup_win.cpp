// The start-up's platform pieces on Windows (see startup_platform.hpp).
#ifdef _WIN32

#include "dvn/gui/startup_win.hpp"

#include <cstdlib>
#include <string>

#include "dvn/gui/executable.hpp"
#include "dvn/gui/startup_platform.hpp"
#include "dvn/gui/tcl_library.hpp"
#include "dvn/gui/win_text.hpp"

namespace dvn::gui {
namespace {

// A function of a system library, looked up at run time: the library or
// the function may be missing on an older Windows. The library stays
// loaded (what the call sets is the process's for its life).
template <typename Function>
Function system_function(const wchar_t* library, const char* name) noexcept {
  HMODULE module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

bool show_error_box(std::string_view message, MessageBoxFunction show) noexcept {
  try {
    const std::wstring text = utf16_of(message);
    return show(nullptr, text.c_str(), ERROR_BOX_CAPTION, ERROR_BOX_TYPE) != 0;
  } catch (...) {
    return false;
  }
}

void set_bundled_tcl_libraries(const std::filesystem::path& program_dir) noexcept {
  try {
    for (const auto& [variable, folder] : bundled_tcl_libraries(program_dir)) {
      _wputenv_s(utf16_of(variable).c_str(), folder.c_str());
    }
  } catch (...) {
    // Tcl/Tk then search for their libraries themselves.
  }
}

void prepare_process() noexcept {
  using SetAppId = HRESULT(WINAPI*)(PCWSTR);
  if (const auto set_id =
          system_function<SetAppId>(L"shell32.dll", "SetCurrentProcessExplicitAppUserModelID")) {
    set_id(APP_USER_MODEL_ID);
  }
  set_bundled_tcl_libraries(running_executable().parent_path());
}

void make_dpi_aware() noexcept {
  using SetAwareness = HRESULT(WINAPI*)(int);
  constexpr int PROCESS_SYSTEM_DPI_AWARE = 1;
  if (const auto set_awareness =
          system_function<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    set_awareness(PROCESS_SYSTEM_DPI_AWARE);  // already set, or refused: ignored
  }
}

ErrorBox native_error_box() {
  return [](std::string_view message) { return show_error_box(message); };
}

}  // namespace dvn::gui

#endif  // _WIN32
