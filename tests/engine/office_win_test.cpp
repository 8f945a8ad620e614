// The Windows side of the Word/WPS channel against what every Windows has:
// the dispatch wrapper driving the file-system automation object, the
// console script host run without a window, and the conversion script
// itself on a system without Word or WPS Office. Windows only.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/win32.hpp"
#include "dvn/engine/convert_script.hpp"
#include "dvn/engine/office.hpp"
#include "dvn/engine/office_com.hpp"
#include "dvn/engine/office_files.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Wine's script host reads a script in the ANSI code page alone, not as
// UTF-16 after a byte-order mark as the one of Windows does.
bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The console script host run as the channel runs it: by its path in the
// system folder, through run_process, which starts every child without a
// console window.
base::ProcessResult run_script_host(std::vector<std::string> args, std::chrono::milliseconds t) {
  args.insert(args.begin(), base::path_utf8(base::system_program(L"cscript.exe")));
  return base::run_process(args, t);
}

// `text` with CR LF line ends, in one byte per character.
std::string ansi_script(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A folder of its own below the system's temporary folder, with a Chinese
// name so that every path has to cross as UTF-16.
class WindowsOffice : public ::testing::Test {
 protected:
  WindowsOffice() {
    fs::create_directories(dir_);
    client_->initialize();
  }
  ~WindowsOffice() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string text(const fs::path& p) const { return base::path_utf8(p); }
  void write(const fs::path& p, const std::string& bytes) const {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_ = fs::temp_directory_path() / fs::path(u8"dvn 测试 office");
  std::unique_ptr<ComClient> client_ = make_windows_com_client();
};

TEST_F(WindowsOffice, DispatchDrivesAnAutomationObject) {
  // The file-system object is served in-process only: no new instance of it.
  EXPECT_THROW(client_->create("Scripting.FileSystemObject", ComCreation::new_instance), ComError);
  EXPECT_THROW(client_->create("No.Such.Application", ComCreation::late_binding), ComError);
  auto fso = client_->create("Scripting.FileSystemObject", ComCreation::late_binding);
  ASSERT_TRUE(fso);

  const fs::path file = dir_ / fs::path(u8"论文 初稿.txt");
  auto stream = take_object(fso->call("CreateTextFile", {text(file), true}), "CreateTextFile");
  stream->call("WriteLine", {std::string("abc")});
  stream->call("Close", {});
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(std::get<bool>(fso->call("FileExists", {text(file)})), true);
  EXPECT_EQ(std::get<bool>(fso->call("FileExists", {text(dir_ / "none.txt")})), false);

  // Arguments in their order: BuildPath(folder, name).
  EXPECT_EQ(std::get<std::string>(fso->call("BuildPath", {std::string("a"), std::string("b")})),
            "a\\b");

  auto handle = take_object(fso->call("GetFile", {text(file)}), "GetFile");
  EXPECT_EQ(std::get<std::string>(handle->get("Name")), "论文 初稿.txt");
  EXPECT_EQ(std::get<std::int32_t>(handle->get("Size")), 5);  // "abc" CR LF
  handle->put("Attributes", std::int32_t{1});                 // read-only
  EXPECT_EQ(std::get<std::int32_t>(handle->get("Attributes")) & 1, 1);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  handle->put("Attributes", std::int32_t{0});

  EXPECT_THROW(fso->call("NoSuchMethod", {}), ComError);
  EXPECT_THROW(fso->call("GetFile", {text(dir_ / "none.txt")}), ComError);
}

TEST_F(WindowsOffice, ScriptHostRunsHiddenWithItsArguments) {
  const fs::path script = dir_ / "echo.vbs";
  write(script, ansi_script("Dim i\nFor i = 0 To WScript.Arguments.Count - 1\n"
                            "  WScript.Echo \"[\" & WScript.Arguments(i) & \"]\"\n"
                            "Next\nWScript.Quit 3\n"));
  const base::ProcessResult got =
      run_script_host({"//nologo", text(script), "two words", R"(C:\dir\)", "", "12"}, 60s);
  EXPECT_EQ(got.status, 3);
  EXPECT_EQ(got.out, "[two words]\r\n[C:\\dir\\]\r\n[]\r\n[12]\r\n");
}

TEST_F(WindowsOffice, ScriptHostStoppedAtTheTimeOut) {
  const fs::path script = dir_ / "sleep.vbs";
  write(script, ansi_script("Do\nLoop\n"));  // for ever
  EXPECT_THROW(run_script_host({"//nologo", text(script)}, 500ms), base::ProcessTimeout);
  EXPECT_THROW(base::run_process({base::path_utf8(dir_ / "none.exe")}, 500ms), base::ProcessError);
}

TEST_F(WindowsOffice, ScriptHostReadsTheUnicodeScript) {
  if (under_wine()) GTEST_SKIP() << "Wine's script host does not read UTF-16 scripts";
  const fs::path script = dir_ / "unicode.vbs";
  write(script, script_file_bytes("WScript.Echo \"ok\"\nWScript.Quit 4\n"));
  const base::ProcessResult got = run_script_host({"//nologo", text(script)}, 60s);
  EXPECT_EQ(got.out, "ok\r\n");
  EXPECT_EQ(got.status, 4);
}

// Without Word and WPS Office, the script says so; COM gives up at once.
TEST_F(WindowsOffice, NoOfficeApplication) {
  const fs::path script = dir_ / SCRIPT_FILE_NAME;
  write(script, under_wine() ? ansi_script(VBS_CONVERT) : script_file_bytes(VBS_CONVERT));
  OfficeAutomation& office = platform_office_automation();
  const base::ProcessResult got = office.run_script_host(
      {"//nologo", text(script), text(dir_ / "a.doc"), text(dir_ / "b.docx"), "12"}, 60s);
  EXPECT_EQ(got.out, "NO_APP\r\n");
  EXPECT_EQ(got.status, 1);
  EXPECT_FALSE(office.convert_with_com(dir_ / "a.doc", dir_ / "b.docx"));
}

}  // namespace
}  // namespace dvn::engine

#endif  // _WIN32
