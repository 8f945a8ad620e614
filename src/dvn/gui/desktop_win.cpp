// The desktop shortcut on Windows (see desktop_win.hpp).
#ifdef _WIN32

#include "dvn/gui/desktop_win.hpp"

// <windows.h> first: the shell's headers build on its types.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/temporaries.hpp"
#include "dvn/base/win32.hpp"
#include "dvn/gui/assets.hpp"
#include "dvn/gui/executable.hpp"
#include "dvn/gui/icon.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/win_text.hpp"

namespace dvn::gui {

namespace fs = std::filesystem;

namespace {

// COM on this thread for as long as the object lives: initialised when it
// was not, and then uninitialised again; a thread that has COM already, in
// either apartment, keeps it as it is.
class ComScope {
 public:
  ComScope() noexcept {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    initialised_ = result == S_OK || result == S_FALSE;
  }
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

// A COM interface pointer, released when it goes out of scope.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (ptr_ != nullptr) ptr_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  Interface* operator->() const noexcept { return ptr_; }
  Interface* get() const noexcept { return ptr_; }
  void** out() noexcept { return reinterpret_cast<void**>(&ptr_); }

 private:
  Interface* ptr_ = nullptr;
};

std::string hex(unsigned long value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
  std::string text(digits.data(), end);
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return "0x" + std::string(text.size() < 8 ? 8 - text.size() : 0, '0') + text;
}

// Throws, when `result` is a failure, that `step` of writing the shortcut
// at `path` failed.
void check(HRESULT result, const char* step, const fs::path& path) {
  if (SUCCEEDED(result)) return;
  throw std::runtime_error(std::string(step) + "失败（错误 " +
                           hex(static_cast<unsigned long>(result)) + "）：" +
                           base::narrow(path.native()));
}

// Writes the link to `at` (a new or empty file) and leaves it there.
void save_link(const fs::path& at, const ShellLinkValues& values) {
  ComPtr<IShellLinkW> link;
  check(
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()),
      "创建快捷方式对象", at);
  check(link->SetPath(values.target.c_str()), "设置快捷方式的目标", at);
  check(link->SetWorkingDirectory(values.working_dir.c_str()), "设置快捷方式的起始位置", at);
  check(link->SetIconLocation(values.icon.c_str(), values.icon_index), "设置快捷方式的图标", at);
  ComPtr<IPersistFile> file;
  check(link->QueryInterface(IID_IPersistFile, file.out()), "取得快捷方式的保存接口", at);
  // FALSE: saved as a copy; the object does not take the temporary name as
  // its own.
  check(file->Save(at.c_str(), FALSE), "保存快捷方式", at);
}

}  // namespace

void write_shell_link(const fs::path& path, const ShellLinkValues& values) {
  const ComScope com;
  const fs::path temp = base::make_temp_beside(path);
  try {
    save_link(temp, values);
    if (!MoveFileExW(temp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      check(HRESULT_FROM_WIN32(GetLastError()), "将快捷方式移入位置", path);
    }
    base::unregister_temporary(temp);
  } catch (...) {
    base::discard_temp_file(temp);
    throw;
  }
}

void shell_open(const std::vector<std::string>& args) {
  if (args.empty() || args.back().empty()) throw std::runtime_error("没有要打开的对象");
  const std::wstring target = utf16_of(args.back());
  // The shell may hand the target to a COM server (a shell extension).
  const ComScope com;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    throw std::runtime_error("系统无法打开（错误 " + std::to_string(result) + "）：" + args.back());
  }
}

std::optional<fs::path> known_folder(const GUID& folder) noexcept {
  PWSTR found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &found);
  std::optional<fs::path> path;
  try {
    if (SUCCEEDED(result) && found != nullptr && *found != L'\0') path = fs::path(found);
  } catch (...) {
    path.reset();
  }
  CoTaskMemFree(found);  // also when the call failed: null, or what it gave
  return path;
}

WindowsDesktop WindowsDesktop::for_process() {
  return WindowsDesktop(is_frozen_exe(), running_executable(),
                        AssetLocator::for_process("").find_asset(ICON_ICO));
}

fs::path WindowsDesktop::desktop_dir() const {
  if (auto dir = known_folder(FOLDERID_Desktop)) return *dir;
  return home_dir() / "Desktop";
}

std::string WindowsDesktop::shortcut_file_name() const {
  return std::string(APP_SHORTCUT_NAME) + ".lnk";
}

std::optional<fs::path> WindowsDesktop::app_data_dir() const {
  if (auto dir = known_folder(FOLDERID_RoamingAppData)) return dir;
  // An unset or relative %APPDATA% would put the flag in the working folder.
  const wchar_t* env = _wgetenv(L"APPDATA");
  if (env != nullptr && fs::path(env).is_absolute()) return fs::path(env);
  return std::nullopt;
}

void WindowsDesktop::write_shortcut(const fs::path& path) const {
  write_shell_link(path, shell_link_values(exe(), icon()));
}

}  // namespace dvn::gui

#endif  // _WIN32
