// The desktop shortcut to the program: where it lies, making it on request
// (the top bar's link "桌面图标") and the first-run attempt that makes it once
// per user by itself. What the operating system does (find the desktop, write
// a shortcut file) sits behind DesktopPlatform, so that the rules here run
// without a desktop; desktop_entry.hpp is the Linux platform.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dvn::gui {

// The shortcut's name, without its file name extension.
inline constexpr std::string_view APP_SHORTCUT_NAME = "Dorvane";
// The per-user folder, in the application-data folder, of the first-run flag.
inline constexpr std::string_view SHORTCUT_FLAG_TAG = "Dorvane";
inline constexpr std::string_view SHORTCUT_FLAG_FILE = "shortcut_auto.txt";

// The message box titles and texts of create_desktop_shortcut.
inline constexpr std::string_view SHORTCUT_TITLE = "桌面快捷方式";
inline constexpr std::string_view SHORTCUT_FAILED_TITLE = "创建失败";
inline constexpr std::string_view SHORTCUT_NOT_PACKAGED =
    "仅 Windows 正式版支持自动创建；\n可手动：右键主程序 → 发送到 → 桌面快捷方式。";

// What the desktop integration asks of the operating system.
class DesktopPlatform {
 public:
  virtual ~DesktopPlatform() = default;
  // Whether this is the packaged program (is_frozen_exe).
  virtual bool packaged() const = 0;
  // The desktop folder, asked again at every call. Throws std::runtime_error
  // when there is none to name (no home folder).
  virtual std::filesystem::path desktop_dir() const = 0;
  // The shortcut's file name: APP_SHORTCUT_NAME and the platform's
  // extension.
  virtual std::string shortcut_file_name() const = 0;
  // The user's application-data folder, or nullopt when there is no usable
  // one.
  virtual std::optional<std::filesystem::path> app_data_dir() const = 0;
  // Writes at `path` a shortcut that starts the running program, over one
  // already there. Throws std::exception, its message saying why.
  virtual void write_shortcut(const std::filesystem::path& path) const = 0;
};

// The platform of one program: whether it is the packaged one, the program
// that a shortcut starts and the icon that it shows, as given; what the
// operating system does is left to the platform's own class.
class ProgramDesktop : public DesktopPlatform {
 public:
  ProgramDesktop(bool packaged, std::filesystem::path exe,
                 std::optional<std::filesystem::path> icon)
      : packaged_(packaged), exe_(std::move(exe)), icon_(std::move(icon)) {}
  bool packaged() const override { return packaged_; }

 protected:
  const std::filesystem::path& exe() const noexcept { return exe_; }
  const std::optional<std::filesystem::path>& icon() const noexcept { return icon_; }

 private:
  bool packaged_;
  std::filesystem::path exe_;
  std::optional<std::filesystem::path> icon_;
};

// The desktop folder joined with the shortcut's file name. Throws what
// desktop_dir throws.
std::filesystem::path desktop_shortcut_path(const DesktopPlatform& platform);

// Whether the shortcut path names an existing regular file; any error gives
// false.
bool desktop_shortcut_exists(const DesktopPlatform& platform) noexcept;

// The first-run flag: app_data_dir / SHORTCUT_FLAG_TAG / SHORTCUT_FLAG_FILE,
// or nullopt without an application-data folder.
std::optional<std::filesystem::path> shortcut_flag_path(const DesktopPlatform& platform);

// A message box: an information or an error box with its title and text.
enum class MessageKind { info, error };
using Notify = std::function<void(MessageKind kind, std::string_view title, std::string_view text)>;

// Makes the shortcut, over one already there. Outside the packaged program
// it makes nothing and says SHORTCUT_NOT_PACKAGED; when it is made it says
// "已创建「Dorvane」桌面快捷方式，双击即可打开。"; when it fails, the error box
// SHORTCUT_FAILED_TITLE gives the reason. With `silent` nothing is said.
// True when the shortcut was written.
bool create_desktop_shortcut(const DesktopPlatform& platform, bool silent, const Notify& notify);

// The first-run attempt, silent, with its checks in this order: only in the
// packaged program, only when the desktop has no shortcut, only when the
// flag is not there yet; then the flag ("1") is written, and only then the
// shortcut made, so that the attempt is made once per user even when it
// fails. Without an application-data folder nothing is done (the flag would
// have nowhere to go). Every error ends it without a word.
void maybe_auto_shortcut(const DesktopPlatform& platform) noexcept;

}  // namespace dvn::gui
