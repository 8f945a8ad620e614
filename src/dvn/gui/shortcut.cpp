/*
 * Makes the desktop shortcut on request or once by itself, leaving the folders and the writing of
 * the shortcut to the platform. Both ways end in create_desktop_shortcut, which turns a
 * std::exception of the platform into false. A flag file carries the memory of the automatic
 * attempt from one run to the next.
 */
#include "dvn/gui/shortcut.hpp"

#include <exception>
#include <system_error>

#include "dvn/base/files.hpp"

namespace dvn::gui {

namespace fs = std::filesystem;

fs::path desktop_shortcut_path(const DesktopPlatform& platform) {
  return platform.desktop_dir() / platform.shortcut_file_name();
}

bool desktop_shortcut_exists(const DesktopPlatform& platform) noexcept {
  // The error code covers the file check; the catch covers desktop_dir, which may throw.
  try {
    std::error_code error;
    return fs::is_regular_file(desktop_shortcut_path(platform), error);
  } catch (...) {
    return false;
  }
}

std::optional<fs::path> shortcut_flag_path(const DesktopPlatform& platform) {
  const auto dir = platform.app_data_dir();
  if (!dir) return std::nullopt;
  return *dir / SHORTCUT_FLAG_TAG / SHORTCUT_FLAG_FILE;
}

bool create_desktop_shortcut(const DesktopPlatform& platform, bool silent, const Notify& notify) {
  if (!platform.packaged()) {
    if (!silent) notify(MessageKind::info, SHORTCUT_TITLE, SHORTCUT_NOT_PACKAGED);
    return false;
  }
  try {
    platform.write_shortcut(desktop_shortcut_path(platform));
  } catch (const std::exception& e) {
    if (!silent) {
      notify(MessageKind::error, SHORTCUT_FAILED_TITLE,
             std::string("自动创建失败：") + e.what() +
                 "\n\n请手动：右键主程序 → 发送到 → 桌面快捷方式。");
    }
    return false;
  }
  if (!silent) {
    notify(MessageKind::info, SHORTCUT_TITLE,
           "已创建「" + std::string(APP_SHORTCUT_NAME) + "」桌面快捷方式，双击即可打开。");
  }
  return true;
}

void maybe_auto_shortcut(const DesktopPlatform& platform) noexcept {
  try {
    if (!platform.packaged()) return;
    if (desktop_shortcut_exists(platform)) return;
    const auto flag = shortcut_flag_path(platform);
    if (!flag) return;
    std::error_code error;
    // The flag outlives the shortcut, so one that the user deleted is not made again at the next
    // start.
    if (fs::is_regular_file(*flag, error)) return;
    fs::create_directories(flag->parent_path());
    // If this throws, no shortcut is made either, which keeps an unrecorded attempt from
    // happening.
    base::write_file_atomic(*flag, "1");
    create_desktop_shortcut(platform, true, [](MessageKind, std::string_view, std::string_view) {});
  } catch (...) {
    // The attempt is a courtesy: a failure is not worth a word.
  }
}

}  // namespace dvn::gui
