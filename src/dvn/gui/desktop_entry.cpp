/*
 * Writes the program's desktop shortcut on Linux and works out which folder it belongs in. The
 * folder comes from the XDG_DESKTOP_DIR line of user-dirs.dirs, or failing that is Desktop under
 * the home folder. The entry's text is put together from the paths of the program and its icon,
 * which are checked and escaped on the way, and is then written in one atomic step. Unusable paths
 * raise std::runtime_error, whereas a missing icon or an unreadable user-dirs file just leads to a
 * simpler result.
 */
#include "dvn/gui/desktop_entry.hpp"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "dvn/base/files.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/gui/assets.hpp"
#include "dvn/gui/executable.hpp"
#include "dvn/gui/icon.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/packaged.hpp"

namespace dvn::gui {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view DESKTOP_KEY = "XDG_DESKTOP_DIR";
constexpr std::string_view HOME_VAR = "$HOME";

// The value of one line XDG_DESKTOP_DIR="...", or nullopt for any other line.
std::optional<fs::path> desktop_line(std::string_view line, const std::optional<fs::path>& home) {
  // With home /home/me, the line XDG_DESKTOP_DIR="$HOME/Desktop" leaves the value Desktop and
  // yields /home/me/Desktop. A commented line fails at the key, since its first character after
  // the blanks is '#'.
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skip_blanks();
  if (line.substr(i, DESKTOP_KEY.size()) != DESKTOP_KEY) return std::nullopt;
  i += DESKTOP_KEY.size();
  skip_blanks();
  if (i >= line.size() || line[i] != '=') return std::nullopt;
  ++i;
  skip_blanks();
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  ++i;
  bool relative = false;
  if (line.substr(i, HOME_VAR.size()) == HOME_VAR) {
    i += HOME_VAR.size();
    if (i < line.size() && line[i] == '/') {
      // The slash is consumed so that the value stays relative; joining "/Desktop" to the home
      // folder would discard the home folder and give /Desktop.
      ++i;
    } else if (i >= line.size() || line[i] != '"') {
      return std::nullopt;  // $HOMEX is some other variable
    }
    relative = true;
  } else if (i >= line.size() || line[i] != '/') {
    return std::nullopt;  // neither absolute nor under the home folder
  }
  std::string value;
  for (; i < line.size() && line[i] != '"'; ++i) {
    // A backslash makes the next character literal, so an escaped quote does not end the value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (i >= line.size()) return std::nullopt;  // no closing quote
  if (!relative) return fs::path(value);
  if (!home) return std::nullopt;
  // "$HOME" and "$HOME/" both leave an empty value and mean the home folder itself.
  return value.empty() ? *home : *home / value;
}

// A path's text for the entry, checked: absolute, UTF-8, no control
// characters. Throws std::runtime_error naming `what`.
std::string checked_text(const fs::path& path, std::string_view what) {
  const std::string text = path.string();
  if (text.empty() || text.front() != '/') {
    throw std::runtime_error(std::string(what) + "不是绝对路径：" + text);
  }
  if (!base::is_valid_utf8(text)) throw std::runtime_error(std::string(what) + "不是 UTF-8 文本");
  for (const char c : text) {
    // The cast matters where char is signed: bytes of Chinese characters would be negative and
    // count as control characters. Line breaks have to be refused because one inside a path would
    // start a new line of the entry.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw std::runtime_error(std::string(what) + "含控制字符");
    }
  }
  return text;
}

// A path as a plain value: its backslashes doubled.
std::string entry_value(const fs::path& path, std::string_view what) {
  std::string out;
  for (const char c : checked_text(path, what)) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The program's path as the one quoted argument of Exec=. Inside the
// quotes '"', '`', '$' and '\' take a backslash and '%' is doubled; then the
// backslashes are doubled as in every value, so that a '"' of the path is
// written \\" and a '\' four backslashes.
std::string exec_argument(const fs::path& exe) {
  // For example, /opt/a$b%c becomes "/opt/a\\$b%%c", quotes included.
  std::string quoted = "\"";
  for (const char c : checked_text(exe, "程序路径")) {
    if (c == '\\') {
      quoted += "\\\\\\\\";
      continue;
    }
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::optional<fs::path> home_folder() {
  try {
    return home_dir();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace

// A later matching line replaces an earlier one, and a line that does not parse leaves the earlier
// result standing. The loop runs up to and including text.size(), so a last line without a line
// break is read too. An empty home becomes nullopt, which makes $HOME lines fail instead of giving
// a relative path.
std::optional<fs::path> user_dirs_desktop(std::string_view text, const fs::path& home) {
  std::optional<fs::path> found;
  const std::optional<fs::path> base = home.empty() ? std::nullopt : std::optional<fs::path>(home);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (auto dir = desktop_line(text.substr(start, end - start), base)) found = std::move(dir);
    start = end + 1;
  }
  return found;
}

std::string desktop_entry(const fs::path& exe, const std::optional<fs::path>& icon) {
  std::string entry = "[Desktop Entry]\nType=Application\nName=";
  entry += APP_SHORTCUT_NAME;
  entry += "\nExec=" + exec_argument(exe) + "\n";
  entry += "Path=" + entry_value(exe.parent_path(), "程序文件夹") + "\n";
  if (icon) entry += "Icon=" + entry_value(*icon, "图标路径") + "\n";
  return entry;
}

void write_desktop_entry(const fs::path& at, const fs::path& exe,
                         const std::optional<fs::path>& icon) {
  // The text is complete before the write starts, so a path that fails its check throws with
  // nothing written. The mode makes the entry executable.
  base::write_file_atomic(at, desktop_entry(exe, icon), 0755);
}

LinuxDesktop LinuxDesktop::for_process() {
  // The empty argv0 adds no base, so the icon is looked for around the executable and in the
  // working folder.
  return LinuxDesktop(is_frozen_exe(), running_executable(),
                      AssetLocator::for_process("").find_asset(ICON));
}

// An absolute folder from user-dirs.dirs is usable even when the home folder is unknown; the
// exception comes when that file gives nothing and there is no home folder either. The folder
// returned is not checked for existence.
fs::path LinuxDesktop::desktop_dir() const {
  const std::optional<fs::path> home = home_folder();
  if (const auto config = app_data_dir()) {
    try {
      const std::string text = base::read_file(*config / "user-dirs.dirs");
      if (auto dir = user_dirs_desktop(text, home.value_or(fs::path()))) return *dir;
    } catch (const std::runtime_error&) {
      // No user-dirs file: the usual folder.
    }
  }
  if (!home) throw std::runtime_error("找不到用户主目录，无从确定桌面文件夹");
  return *home / "Desktop";
}

std::string LinuxDesktop::shortcut_file_name() const {
  return std::string(APP_SHORTCUT_NAME) + ".desktop";
}

std::optional<fs::path> LinuxDesktop::app_data_dir() const {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME is ignored, and the .config folder under the home folder
  // is used in its place.
  if (config != nullptr && config[0] == '/') return fs::path(config);
  if (const auto home = home_folder()) return *home / ".config";
  return std::nullopt;
}

void LinuxDesktop::write_shortcut(const fs::path& path) const {
  write_desktop_entry(path, exe(), icon());
}

}  // namespace dvn::gui
