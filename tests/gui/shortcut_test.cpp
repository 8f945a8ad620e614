// The desktop shortcut's rules on a fake desktop in a temporary folder: the
// first-run attempt (packaged or not, a shortcut or a flag already there, a
// failure, no application-data folder) and the link's messages.
#include "dvn/gui/shortcut.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

class FakeDesktop : public DesktopPlatform {
 public:
  // Only the desktop folder is made here. The data folder stays absent, so the "first start" row
  // also shows that the flag's folders are created when needed.
  explicit FakeDesktop(const fs::path& root) : desktop(root / "desk"), app_data(root / "appdata") {
    fs::create_directories(desktop);
  }
  bool packaged() const override { return is_packaged; }
  fs::path desktop_dir() const override {
    if (no_desktop) throw std::runtime_error("no desktop here");
    return desktop;
  }
  std::string shortcut_file_name() const override { return "Dorvane.lnk"; }
  std::optional<fs::path> app_data_dir() const override {
    return has_app_data ? std::optional<fs::path>(app_data) : std::nullopt;
  }
  void write_shortcut(const fs::path& path) const override {
    // Recorded before the failure is thrown, so writes counts attempts and not successes; the
    // expected counts below rely on this.
    writes.push_back(path);
    if (write_fails) throw std::runtime_error("access denied");
    base::write_file_atomic(path, "link");
  }

  fs::path desktop, app_data;
  bool is_packaged = true, has_app_data = true, write_fails = false, no_desktop = false;
  // Mutable because write_shortcut is const in the interface yet has to record its calls.
  mutable std::vector<fs::path> writes;
};

struct Message {
  MessageKind kind;
  std::string title, text;
};

class ShortcutTest : public ::testing::Test {
 protected:
  fs::path flag() const { return fake_.app_data / "Dorvane" / "shortcut_auto.txt"; }
  fs::path lnk() const { return fake_.desktop / "Dorvane.lnk"; }
  bool create(bool silent) {
    return create_desktop_shortcut(
        fake_, silent, [this](MessageKind kind, std::string_view title, std::string_view text) {
          // The texts arrive as views, so they are copied into strings that can still be compared
          // after the call has returned.
          said_.push_back({kind, std::string(title), std::string(text)});
        });
  }

  dvn::testing::TempDir dir_;
  // Must stay declared after dir_: members are initialised in order of declaration, and this one
  // takes its path from dir_.
  FakeDesktop fake_{dir_.path()};
  std::vector<Message> said_;
};

TEST_F(ShortcutTest, FirstRunAttemptChecksPackagedThenShortcutThenFlag) {
  struct Case {
    const char* name;
    bool packaged, shortcut_there, flag_there, app_data, write_fails;
    bool flag_after, written;
  };
  // Read a row as five conditions, then two results. In the failing row the write throws, yet
  // written is true because the attempt was recorded, and flag_after is true, so a later start
  // would stop at the flag as in the row above it.
  const Case cases[] = {
      {"first start", true, false, false, true, false, true, true},
      {"not packaged", false, false, false, true, false, false, false},
      {"shortcut already there: no flag", true, true, false, true, false, false, false},
      {"flag there: the deleted shortcut is not made again", true, false, true, true, false, true,
       false},
      {"the attempt fails: flag written, never repeated", true, false, false, true, true, true,
       true},
      {"no application-data folder: skipped", true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each row; otherwise the flag or shortcut left by one row would decide the
    // outcome of the next.
    dvn::testing::TempDir dir;
    FakeDesktop fake(dir.path());
    fake.is_packaged = c.packaged;
    fake.has_app_data = c.app_data;
    fake.write_fails = c.write_fails;
    const fs::path flag = fake.app_data / "Dorvane" / "shortcut_auto.txt";
    if (c.shortcut_there) base::write_file_atomic(fake.desktop / "Dorvane.lnk", "old");
    if (c.flag_there) {
      fs::create_directories(flag.parent_path());
      base::write_file_atomic(flag, "1");
    }
    maybe_auto_shortcut(fake);
    EXPECT_EQ(fs::exists(flag), c.flag_after);
    if (c.flag_after) {
      EXPECT_EQ(base::read_file(flag), "1");
    }
    EXPECT_EQ(fake.writes.size(), c.written ? 1u : 0u);
    if (c.written) {
      EXPECT_EQ(fake.writes.at(0), fake.desktop / "Dorvane.lnk");
    }
  }
}

TEST_F(ShortcutTest, FirstRunAttemptSwallowsEveryError) {
  // The flag's folder cannot be made: a file stands where it should go.
  fs::create_directories(fake_.app_data);
  base::write_file_atomic(fake_.app_data / "Dorvane", "in the way");
  maybe_auto_shortcut(fake_);
  EXPECT_TRUE(fake_.writes.empty()) << "no flag, no attempt: the next start tries again";
  // No desktop to be found.
  fs::remove(fake_.app_data / "Dorvane");
  fake_.no_desktop = true;
  maybe_auto_shortcut(fake_);
  // The flag is there although no shortcut was made, so a missing desktop uses up the single
  // automatic attempt, unlike the blocked flag folder above.
  EXPECT_TRUE(fs::exists(flag()));
  // With no desktop folder to look in, the answer is false; the exception from desktop_dir does
  // not get out.
  EXPECT_FALSE(desktop_shortcut_exists(fake_));
}

TEST_F(ShortcutTest, TheLinkSaysHowItWentUnlessSilent) {
  EXPECT_TRUE(create(false));
  EXPECT_TRUE(desktop_shortcut_exists(fake_));
  EXPECT_TRUE(create(true));  // made again over the old one
  fake_.write_fails = true;
  EXPECT_FALSE(create(false));
  EXPECT_FALSE(create(true));
  fake_.is_packaged = false;
  EXPECT_FALSE(create(false));
  EXPECT_FALSE(create(true));
  // Two successful and two failing calls reach write_shortcut; the last two stop before it.
  EXPECT_EQ(fake_.writes.size(), 4u) << "outside the packaged program nothing is written";
  EXPECT_FALSE(fs::exists(flag())) << "only the first-run attempt writes the flag";

  // One message for each of the three calls with silent false, in the order success, failure, not
  // packaged. Silent calls differ only in saying nothing: they return the same results.
  ASSERT_EQ(said_.size(), 3u);
  EXPECT_EQ(said_[0].kind, MessageKind::info);
  EXPECT_EQ(said_[0].title, "桌面快捷方式");
  EXPECT_EQ(said_[0].text, "已创建「Dorvane」桌面快捷方式，双击即可打开。");
  EXPECT_EQ(said_[1].kind, MessageKind::error);
  EXPECT_EQ(said_[1].title, "创建失败");
  EXPECT_EQ(said_[1].text,
            "自动创建失败：access denied\n\n请手动：右键主程序 → 发送到 → 桌面快捷方式。");
  // Running unpackaged counts as information, not as an error, although the call returns false.
  EXPECT_EQ(said_[2].kind, MessageKind::info);
  EXPECT_EQ(said_[2].title, "桌面快捷方式");
  EXPECT_EQ(said_[2].text,
            "仅 Windows 正式版支持自动创建；\n可手动：右键主程序 → 发送到 → 桌面快捷方式。");
}

TEST_F(ShortcutTest, WithoutADesktopTheLinkReportsTheReason) {
  fake_.no_desktop = true;
  EXPECT_FALSE(create(false));
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_EQ(said_[0].text,
            "自动创建失败：no desktop here\n\n请手动：右键主程序 → 发送到 → 桌面快捷方式。");
  // The flag's path depends on the data folder alone, so it is still known while the desktop is
  // missing.
  EXPECT_EQ(shortcut_flag_path(fake_), flag());
  fake_.has_app_data = false;
  EXPECT_EQ(shortcut_flag_path(fake_), std::nullopt);
}

}  // namespace
}  // namespace dvn::gui
