// The window's Windows platform layer against the real Windows API (run
// under Windows, or Wine): the shortcut written through the shell-link
// interface and read back through it, the shell's known folders, the error
// box with a stand-in for MessageBoxW, the bundled Tcl/Tk libraries in the
// environment. Built only for Windows.
#ifdef _WIN32

#include <gtest/gtest.h>

// <windows.h> first: the shell's headers build on its types.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/win32.hpp"
#include "dvn/gui/desktop_win.hpp"
#include "dvn/gui/executable.hpp"
#include "dvn/gui/shell_link.hpp"
#include "dvn/gui/shortcut.hpp"
#include "dvn/gui/startup.hpp"
#include "dvn/gui/startup_win.hpp"
#include "dvn/gui/win_text.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// A shell link read back through the shell's own interface.
struct ReadLink {
  std::wstring target, working_dir, icon;
  int icon_index = -1;
};

ReadLink read_link(const fs::path& lnk) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ReadLink read;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  EXPECT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, reinterpret_cast<void**>(&link))));
  if (link != nullptr &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(lnk.c_str(), STGM_READ))) {
    std::vector<wchar_t> buffer(32768);
    const int size = static_cast<int>(buffer.size());
    if (SUCCEEDED(link->GetPath(buffer.data(), size, nullptr, SLGP_RAWPATH)))
      read.target = buffer.data();
    if (SUCCEEDED(link->GetWorkingDirectory(buffer.data(), size))) read.working_dir = buffer.data();
    int index = -1;
    if (SUCCEEDED(link->GetIconLocation(buffer.data(), size, &index))) {
      read.icon = buffer.data();
      read.icon_index = index;
    }
  } else {
    ADD_FAILURE() << "cannot load the shortcut " << base::narrow(lnk.native());
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  if (init == S_OK || init == S_FALSE) CoUninitialize();
  return read;
}

std::size_t entries_in(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(WindowsShortcut, IsWrittenThroughTheShellAndPointsAtTheProgram) {
  const dvn::testing::TempDir dir;
  const fs::path desktop = dir.path() / L"桌面 测试";
  fs::create_directories(desktop);
  const fs::path exe = running_executable();
  ASSERT_TRUE(exe.is_absolute());
  const fs::path icon = dir.path() / L"图标" / L"icon.ico";
  const fs::path lnk = desktop / L"Dorvane.lnk";

  write_shell_link(lnk, shell_link_values(exe, icon));
  ReadLink read = read_link(lnk);
  EXPECT_EQ(fs::path(read.target), exe);
  EXPECT_EQ(fs::path(read.working_dir), exe.parent_path());
  EXPECT_EQ(fs::path(read.icon), icon);
  EXPECT_EQ(read.icon_index, 0);

  // Written over with new values; nothing left beside it.
  write_shell_link(lnk, shell_link_values(exe, std::nullopt));
  read = read_link(lnk);
  EXPECT_EQ(fs::path(read.target), exe);
  EXPECT_EQ(fs::path(read.icon), exe);
  EXPECT_EQ(entries_in(desktop), 1u);

  // The platform's own write: the same values for its program and icon.
  const WindowsDesktop platform(true, exe, icon);
  const fs::path other = desktop / L"其他.lnk";
  platform.write_shortcut(other);
  read = read_link(other);
  EXPECT_EQ(fs::path(read.target), exe);
  EXPECT_EQ(fs::path(read.icon), icon);
}

TEST(WindowsShortcut, AFailureSaysWhyAndLeavesNothing) {
  const dvn::testing::TempDir dir;
  const fs::path exe = running_executable();
  EXPECT_THROW(write_shell_link(dir.path() / L"无此文件夹" / L"Dorvane.lnk",
                                shell_link_values(exe, std::nullopt)),
               std::runtime_error);
  EXPECT_EQ(entries_in(dir.path()), 0u);
}

TEST(WindowsDesktop, AsksTheShellForTheDesktopAndTheApplicationDataFolder) {
  const WindowsDesktop platform(false, running_executable(), std::nullopt);
  EXPECT_EQ(platform.shortcut_file_name(), "Dorvane.lnk");
  const fs::path desktop = platform.desktop_dir();
  EXPECT_TRUE(desktop.is_absolute());
  EXPECT_EQ(std::optional<fs::path>(desktop), known_folder(FOLDERID_Desktop));
  EXPECT_EQ(desktop_shortcut_path(platform), desktop / L"Dorvane.lnk");
  const auto app_data = platform.app_data_dir();
  ASSERT_TRUE(app_data);
  EXPECT_TRUE(app_data->is_absolute());
  EXPECT_EQ(app_data, known_folder(FOLDERID_RoamingAppData));
  EXPECT_EQ(*shortcut_flag_path(platform), *app_data / L"Dorvane" / L"shortcut_auto.txt");
}

// The packaged program's first run: the shortcut lands in the desktop
// folder that the shell names (under Wine, the one of the test run's own
// prefix) and points at the program; it is made once per user.
TEST(WindowsDesktop, TheFirstRunPutsTheShortcutOnTheDesktop) {
  const fs::path exe = running_executable();
  const WindowsDesktop platform(true, exe, std::nullopt);
  const fs::path lnk = desktop_shortcut_path(platform);
  const std::optional<fs::path> flag = shortcut_flag_path(platform);
  ASSERT_TRUE(flag);
  std::error_code ignored;
  fs::remove(lnk, ignored);
  fs::remove(*flag, ignored);

  maybe_auto_shortcut(platform);
  ASSERT_TRUE(fs::is_regular_file(lnk)) << base::narrow(lnk.native());
  EXPECT_EQ(base::read_file(*flag), "1");
  const ReadLink read = read_link(lnk);
  EXPECT_EQ(fs::path(read.target), exe);
  EXPECT_EQ(fs::path(read.working_dir), exe.parent_path());

  // A shortcut that the user removed is not made again.
  fs::remove(lnk);
  maybe_auto_shortcut(platform);
  EXPECT_FALSE(fs::exists(lnk));
  fs::remove(*flag, ignored);
}

// The stand-in for MessageBoxW: what it was given, and what it answers.
struct BoxCall {
  HWND owner;
  std::wstring text, caption;
  UINT type;
};
std::vector<BoxCall> box_calls;
int box_answer = IDOK;

int WINAPI fake_message_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  box_calls.push_back({owner, text, caption, type});
  return box_answer;
}

TEST(WindowsErrorBox, ShowsTheMessageWithNoOwnerTheCaptionAndTheErrorIcon) {
  const std::string message = startup_error_message(tk::StartError::Kind::no_tk);
  box_calls.clear();
  box_answer = IDOK;
  EXPECT_TRUE(show_error_box(message, &fake_message_box));
  ASSERT_EQ(box_calls.size(), 1u);
  EXPECT_EQ(box_calls[0].owner, nullptr);
  EXPECT_EQ(box_calls[0].text, utf16_of(message));
  EXPECT_EQ(box_calls[0].text.substr(0, 4), L"无法启动");
  EXPECT_EQ(box_calls[0].caption, L"Dorvane");
  EXPECT_EQ(box_calls[0].type, 16u);

  // A box that cannot be shown, and a text that is not UTF-8: false, so
  // that the message goes to standard error.
  box_answer = 0;
  EXPECT_FALSE(show_error_box(message, &fake_message_box));
  box_calls.clear();
  EXPECT_FALSE(show_error_box("\xff\xfe", &fake_message_box));
  EXPECT_TRUE(box_calls.empty());
}

TEST(WindowsErrorBox, IsTheStartUpsPathWhenTheToolkitCannotStart) {
  box_calls.clear();
  box_answer = IDOK;
  std::ostringstream err;
  const auto interp = start_toolkit(
      []() -> std::unique_ptr<tk::Interp> {
        throw tk::StartError(tk::StartError::Kind::no_tk, "Tcl cannot initialise");
      },
      err, [](std::string_view text) { return show_error_box(text, &fake_message_box); });
  EXPECT_EQ(interp, nullptr);
  ASSERT_EQ(box_calls.size(), 1u);
  EXPECT_EQ(box_calls[0].text, utf16_of(startup_error_message(tk::StartError::Kind::no_tk)));
  EXPECT_EQ(err.str(), "详情：Tcl cannot initialise\n");
}

// An environment variable of the process, as the C runtime and as the
// system hold it; restored when the test ends.
class SavedVariable {
 public:
  explicit SavedVariable(const wchar_t* name) : name_(name) {
    if (const wchar_t* value = _wgetenv(name)) old_ = value;
  }
  ~SavedVariable() { _wputenv_s(name_, old_ ? old_->c_str() : L""); }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

std::wstring system_variable(const wchar_t* name) {
  std::vector<wchar_t> buffer(32768);
  const DWORD size =
      GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), size);
}

TEST(WindowsTclLibraries, AreSetOnlyToTheBundledFoldersThatExist) {
  const SavedVariable tcl(L"TCL_LIBRARY");
  const SavedVariable tk(L"TK_LIBRARY");
  const dvn::testing::TempDir dir;
  const fs::path program_dir = dir.path() / L"程序";
  fs::create_directories(program_dir / L"tcl");
  _wputenv_s(L"TK_LIBRARY", L"C:\\elsewhere\\tk");
  set_bundled_tcl_libraries(program_dir);
  EXPECT_EQ(fs::path(_wgetenv(L"TCL_LIBRARY")), program_dir / L"tcl");
  EXPECT_EQ(fs::path(system_variable(L"TCL_LIBRARY")), program_dir / L"tcl");
  EXPECT_EQ(std::wstring(_wgetenv(L"TK_LIBRARY")), L"C:\\elsewhere\\tk") << "no tk folder: left";
}

TEST(WindowsStartup, PreparationsAndDpiAwarenessNeverFail) {
  // A second call finds the awareness set already: ignored like any error.
  make_dpi_aware();
  make_dpi_aware();
  const SavedVariable tcl(L"TCL_LIBRARY");
  const SavedVariable tk(L"TK_LIBRARY");
  prepare_process();
  EXPECT_EQ(running_executable().extension(), L".exe");
}

TEST(WindowsText, PassesChineseTextBothWays) {
  EXPECT_EQ(utf16_of("论文 Dorvane"), L"论文 Dorvane");
  EXPECT_EQ(base::narrow(fs::path(L"C:\\论文\\初稿.docx").native()), "C:\\论文\\初稿.docx");
  EXPECT_EQ(utf16_of(""), L"");
  EXPECT_THROW(utf16_of("\xc3"), std::runtime_error);
}

}  // namespace
}  // namespace dvn::gui

#endif  // _WIN32
