// The Linux desktop: the desktop folder from the user-dirs file, the desktop
// entry and its escapes, the entry written in a temporary folder, and the
// configuration folder that holds the first-run flag.
#include "dvn/gui/desktop_entry.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dvn/base/files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;
using dvn::testing::ScopedEnv;

// A value counts only if it is quoted, closed, and either absolute or led by $HOME as a whole
// word, so $HOMEX is refused. Backslash escapes are undone. A later valid line replaces an earlier
// one, but a later malformed line leaves the earlier result standing.
TEST(UserDirsDesktop, ReadsTheLastWellFormedDesktopLine) {
  struct Case {
    const char* text;
    std::optional<fs::path> desktop;
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/下载\"\n  XDG_DESKTOP_DIR = \"$HOME/桌面\"\n",
       "/home/u/桌面"},
      {"XDG_DESKTOP_DIR=\"/srv/desk top\"", "/srv/desk top"},
      {"XDG_DESKTOP_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n", "/home/u/a \"b\" $c"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n", "/home/u/two"},
      {"XDG_DESKTOP_DIR=\"$HOME/ok\"\nXDG_DESKTOP_DIR=\"relative\"\n", "/home/u/ok"},
      {"XDG_DESKTOP_DIR=\"$HOMEX/a\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=$HOME/a\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", std::nullopt},
      {"# XDG_DESKTOP_DIR=\"$HOME/a\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(user_dirs_desktop(c.text, "/home/u"), c.desktop);
  }
  EXPECT_EQ(user_dirs_desktop("XDG_DESKTOP_DIR=\"$HOME/a\"\n", ""), std::nullopt)
      << "no home folder to put it under";
}

TEST(DesktopEntry, TheProgramPathReachesExecAsOneEscapedArgument) {
  struct Case {
    const char* exe;
    // Raw strings, so the backslashes stand here exactly as they do in the written file.
    const char* exec;
  };
  // The escapes of a quoted argument ("\"", "\`", "\$", "\\"), then the
  // backslashes doubled as in every value; "%" doubled.
  const Case cases[] = {
      {"/opt/Dorvane/dorvane", R"("/opt/Dorvane/dorvane")"},
      {"/home/u/my apps/dorvane", R"("/home/u/my apps/dorvane")"},
      {"/home/u/say \"hi\"/it's/dorvane", R"("/home/u/say \\"hi\\"/it's/dorvane")"},
      {"/home/u/$HOME/`id`/dorvane", R"("/home/u/\\$HOME/\\`id\\`/dorvane")"},
      {"/home/u/100%/%f/dorvane", R"("/home/u/100%%/%%f/dorvane")"},
      {"/home/u/a\\b/dorvane", R"("/home/u/a\\\\b/dorvane")"},
      {"/home/u/论文 工具/dorvane", R"("/home/u/论文 工具/dorvane")"},
  };
  // The two escaping passes multiply: one backslash in the path becomes two as a quoted argument
  // and four as a value, while a double quote ends up behind two backslashes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    const std::string entry = desktop_entry(c.exe, fs::path("/opt/Dorvane/assets/icon.png"));
    const fs::path exe(c.exe);
    std::string folder = exe.parent_path().string();
    // Path is a plain value, not a command line: backslashes are doubled, but quotes and percent
    // signs stay as they are. Stepping by two skips the pair just made; a smaller step would find
    // the same backslash again and never end.
    for (std::size_t i = folder.find('\\'); i != std::string::npos; i = folder.find('\\', i + 2))
      folder.insert(i, 1, '\\');
    EXPECT_EQ(entry,
              "[Desktop Entry]\nType=Application\nName=Dorvane\nExec=" + std::string(c.exec) +
                  "\nPath=" + folder + "\nIcon=/opt/Dorvane/assets/icon.png\n");
  }
  // Without an icon the whole Icon line is left out, not written empty.
  EXPECT_EQ(desktop_entry("/opt/d", std::nullopt),
            "[Desktop Entry]\nType=Application\nName=Dorvane\nExec=\"/opt/d\"\nPath=/opt\n");
  // The program path must be absolute. A line break would end the Exec line early, and the byte
  // 0xff cannot occur in UTF-8, so these are refused with an exception before any entry is
  // returned.
  for (const char* bad : {"dorvane", "", "/opt/a\nb", "/opt/\xff"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(desktop_entry(bad, std::nullopt), std::runtime_error);
  }
}

TEST(DesktopEntry, IsWrittenExecutableOverAnOldOneWithNothingLeftBeside) {
  dvn::testing::TempDir dir;
  const fs::path at = dir / "Dorvane.desktop";
  base::write_file_atomic(at, "old");
  // The old file starts without execute permission, so the mode checked below must come from the
  // write itself and cannot be carried over from the replaced file.
  fs::permissions(at, fs::perms::owner_read | fs::perms::owner_write);
  write_desktop_entry(at, "/opt/my apps/dorvane", std::nullopt);
  EXPECT_EQ(base::read_file(at), desktop_entry("/opt/my apps/dorvane", std::nullopt));
  struct stat st {};
  ASSERT_EQ(stat(at.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission bits together with setuid, setgid
  // and sticky, so none of those may be set either.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // One directory entry means that no temporary file remains next to the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // A missing parent folder is not created; the write fails instead.
  EXPECT_THROW(write_desktop_entry(dir / "missing" / "Dorvane.desktop", "/opt/d", std::nullopt),
               std::runtime_error);
}

TEST(LinuxDesktop, FindsTheDesktopAndTheConfigurationFolder) {
  dvn::testing::TempDir dir;
  const fs::path home = dir / "home";
  const fs::path config = dir / "config";
  fs::create_directories(home);
  fs::create_directories(config);
  const ScopedEnv home_env("HOME", home.string());
  // Built before XDG_CONFIG_HOME is set, and asked again under different values below: the folders
  // are looked up at each call, not fixed in the constructor.
  const LinuxDesktop desktop(true, "/opt/d/dorvane", std::nullopt);
  EXPECT_EQ(desktop.shortcut_file_name(), "Dorvane.desktop");
  {
    const ScopedEnv config_env("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(desktop.app_data_dir(), config);
    EXPECT_EQ(desktop.desktop_dir(), home / "Desktop") << "no user-dirs file";
    // The same object sees the new file at once, so the earlier fallback to Desktop is not
    // remembered. The folder it names does not exist yet; desktop_dir() returns its path all the
    // same.
    base::write_file_atomic(config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    EXPECT_EQ(desktop.desktop_dir(), home / "桌面");
  }
  {
    // A relative value names no folder: the usual one stands in.
    const ScopedEnv config_env("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(desktop.app_data_dir(), home / ".config");
  }
  // The shortcut as the link writes it, on that desktop.
  const ScopedEnv config_env("XDG_CONFIG_HOME", config.string());
  // The folder is made before the shortcut is written into it. XDG_CONFIG_HOME points at the
  // user-dirs file again, so the path, the existence check and the file read back all refer to
  // this folder.
  fs::create_directories(home / "桌面");
  desktop.write_shortcut(desktop_shortcut_path(desktop));
  EXPECT_TRUE(desktop_shortcut_exists(desktop));
  EXPECT_EQ(base::read_file(home / "桌面" / "Dorvane.desktop"),
            desktop_entry("/opt/d/dorvane", std::nullopt));
}

}  // namespace
}  // namespace dvn::gui
