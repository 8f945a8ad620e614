// The helpers of the information windows on the test display: the link
// label, the scrollable page and the labels that re-wrap; and the desktop's
// opener that the link hands its address to.
#include "dvn/gui/info_helpers.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/fonts.hpp"
#include "gui/support/tk_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// A stand-in opener first on PATH: it writes its arguments to `log`.
class FakeOpener {
 public:
  // The script writes the number of its arguments and then each argument on a line of its own. It
  // writes to a ".part" file and renames that at the end, so the log appears complete and a reader
  // waiting for it cannot catch half of it.
  FakeOpener() : log_(dir_ / "opened.txt") {
    const fs::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log_.string()
                          << ".part'\nmv '" << log_.string() << ".part' '" << log_.string()
                          << "'\n";
    // Without the execute bit the search along PATH would pass over the script.
    chmod(script.c_str(), 0755);
    old_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The old folders stay behind the new one, because the script itself needs to find mv.
    setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  // The body of a destructor runs before the members go, so PATH is back in order before the
  // folder with the script is removed. Openers must be destroyed in the reverse order of their
  // creation, as each restores the PATH it found.
  ~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }
  // What the opener was given, once it has run (empty after 5 s without).
  std::string opened() const {
    // The opener runs as a process of its own, so its log is waited for: 100 rounds of 50 ms make
    // the 5 s.
    for (int i = 0; i < 100 && !fs::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(log_);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool ran() const { return fs::exists(log_); }

 private:
  // Must stay the first member: log_ is built from this folder, and members are initialised in the
  // order of their declaration.
  dvn::testing::TempDir dir_;
  fs::path log_;
  std::string old_path_;
};

TEST(DesktopOpen, HandsTheTargetToTheOpenerAsOneArgument) {
  {
    // Each opener lives in a block of its own, so that the next one starts with a restored PATH
    // and no log.
    const FakeOpener opener;
    EXPECT_TRUE(desktop_open("https://example.org/a b?x=1&y=$(id)"));
    // The 1 is the argument count. The space did not split the target, and the ampersand and $(id)
    // arrived as plain characters, so no shell has interpreted it.
    EXPECT_EQ(opener.opened(), "1\nhttps://example.org/a b?x=1&y=$(id)\n");
  }
  {
    const FakeOpener opener;
    EXPECT_FALSE(desktop_open(""));
    // Absence cannot be waited for, so a wrongly started opener gets 200 ms to leave its log.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(opener.ran());
  }
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old != nullptr ? old : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(desktop_open("https://example.org"));
  setenv("PATH", saved.c_str(), 1);

  // The vector the spawner gets; a spawner that fails is a false, not a throw.
  std::vector<std::vector<std::string>> spawned;
  // With a spawner passed in, no process starts and the arguments can be compared directly.
  EXPECT_TRUE(desktop_open("/home/u/论文 $x",
                           [&](const std::vector<std::string>& args) { spawned.push_back(args); }));
  EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"xdg-open", "/home/u/论文 $x"}}));
  EXPECT_FALSE(desktop_open(
      "x", [](const std::vector<std::string>&) { throw base::ProcessError("cannot start"); }));
}

class InfoHelpersTest : public dvn::testing::TkTest {
 protected:
  void SetUp() override {
    TkTest::SetUp();
    fonts_.emplace(tk(), os_name());
    call({"wm", "geometry", ".", "600x400+0+0"});
  }
  void TearDown() override {
    // The fonts were made with the interpreter, so they have to go before the base class takes it
    // down.
    fonts_.reset();
    TkTest::TearDown();
  }
  std::string cget(const std::string& widget, const char* option) {
    return call({widget, "cget", option});
  }
  int winfo(const char* what, const std::string& widget) {
    return std::stoi(call({"winfo", what, widget}));
  }
  // Serves events for `ms` milliseconds.
  void serve(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A single update returns as soon as nothing is pending, so a timer due later would be missed.
    // The loop keeps serving until the time is up and sleeps 10 ms between rounds to spare the
    // processor.
    while (std::chrono::steady_clock::now() < until) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::optional<Fonts> fonts_;
};

TEST_F(InfoHelpersTest, SiteLabelLooksLikeALinkAndOpensItsAddress) {
  const FakeOpener opener;
  const std::string label = site_label(tk(), ".", "官网", PAPER, "https://example.org/");
  EXPECT_EQ(call({"winfo", "manager", label}), "") << "the caller places it";
  call({"pack", label});
  tk().update();
  EXPECT_EQ(cget(label, "-text"), "官网");
  EXPECT_EQ(cget(label, "-foreground"), "#185FA5");
  EXPECT_EQ(cget(label, "-background"), PAPER);
  EXPECT_EQ(cget(label, "-font"), "F_SMALL");
  EXPECT_EQ(cget(label, "-cursor"), "hand2");
  call({"event", "generate", label, "<Enter>"});
  EXPECT_EQ(cget(label, "-foreground"), "#0c447c");
  call({"event", "generate", label, "<Leave>"});
  EXPECT_EQ(cget(label, "-foreground"), "#185FA5");
  call({"event", "generate", label, "<Button-1>"});
  // The click goes through desktop_open to the opener on PATH, which again sees one argument.
  EXPECT_EQ(opener.opened(), "1\nhttps://example.org/\n");
}

TEST_F(InfoHelpersTest, ScrollFrameCoversLateContentAndFollowsTheWidth) {
  call({"frame", ".page"});
  call({"pack", ".page", "-fill", "both", "-expand", 1});
  const std::string inner = scroll_frame(tk(), ".page");
  // Filled right after the call, with no resize afterwards.
  for (int i = 0; i < 40; ++i) {
    const std::string line = inner + ".l" + std::to_string(i);
    call({"label", line, "-text", "第 " + std::to_string(i) + " 行", "-background", PAPER});
    call({"pack", line, "-anchor", "w"});
  }
  // No resize follows the new labels, so the scroll region can catch up only through events and
  // timers. The 600 ms give those time to come due.
  serve(600);
  // scroll_frame returns just the inner frame; the canvas and the scroll bar are found by their
  // grid columns.
  const std::string canvas =
      tk::Obj(call({"grid", "slaves", ".page", "-column", 0})).elements().at(0);
  const std::string bar = tk::Obj(call({"grid", "slaves", ".page", "-column", 1})).elements().at(0);
  // The region is left, top, right and bottom, so element 3 is the height that can be scrolled.
  const auto region = tk::Obj(cget(canvas, "-scrollregion")).elements();
  ASSERT_EQ(region.size(), 4u);
  EXPECT_GE(std::stoi(region[3]), winfo("reqheight", inner));
  EXPECT_GT(std::stoi(region[3]), winfo("height", canvas)) << "the content should need scrolling";
  EXPECT_EQ(winfo("width", inner), winfo("width", canvas));

  // The wheel: button 5 scrolls down, button 4 back up.
  const auto top = [&] { return tk::Obj(call({canvas, "yview"})).elements().at(0); };
  EXPECT_EQ(std::stod(top()), 0.0);
  call({"event", "generate", canvas, "<Button-5>"});
  const double down = std::stod(top());
  EXPECT_GT(down, 0.0);
  // Sent to the inner frame, while the turn down went to the canvas: the wheel has to work over
  // the content as well as over the bare page.
  call({"event", "generate", inner, "<Button-4>"});
  EXPECT_EQ(std::stod(top()), 0.0);

  // Wider window, wider page; the bar stays when everything fits.
  call({"wm", "geometry", ".", "900x2000"});
  serve(100);
  EXPECT_EQ(winfo("width", inner), winfo("width", canvas));
  EXPECT_GT(winfo("width", inner), 800);
  EXPECT_EQ(call({"winfo", "ismapped", bar}), "1");

  // A timer of a page that has gone does nothing.
  const std::string late = scroll_frame(tk(), ".page");
  call({"destroy", ".page"});
  serve(600);
  EXPECT_EQ(call({"winfo", "exists", late}), "0");
}

TEST_F(InfoHelpersTest, AutoWrapFollowsTheContainerBesideItsOtherBindings) {
  call({"frame", ".page"});
  call({"pack", ".page", "-fill", "both", "-expand", 1});
  const std::string inner = scroll_frame(tk(), ".page");
  std::vector<std::string> labels;
  // Three labels share one container. If a later auto_wrap replaced the binding of an earlier one,
  // just the last label would follow the width.
  for (int i = 0; i < 3; ++i) {
    const std::string label = inner + ".t" + std::to_string(i);
    call({"label", label, "-text", std::string(400, 'x'), "-wraplength", 100});
    call({"pack", label, "-padx", 20, "-fill", "x"});
    EXPECT_EQ(auto_wrap(tk(), label, inner, 20, i * 10), label);
    labels.push_back(label);
  }
  serve(100);
  const int width = winfo("width", inner);
  ASSERT_GT(width, 200);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The padding counts on both sides and the extra once: an inner width of 580 would give 540,
    // 530 and 520.
    EXPECT_EQ(cget(labels[static_cast<std::size_t>(i)], "-wraplength"),
              std::to_string(width - 40 - i * 10));
  }
  // The page's own binding still runs: the scroll region follows the taller
  // content.
  const std::string canvas =
      tk::Obj(call({"grid", "slaves", ".page", "-column", 0})).elements().at(0);
  EXPECT_GE(std::stoi(tk::Obj(cget(canvas, "-scrollregion")).elements().at(3)),
            winfo("reqheight", inner));

  // A container of 120 pixels, 120 - 40 = 80: the wrap length stays.
  call({"frame", ".small", "-width", 120, "-height", 40});
  call({"pack", ".small"});
  // Otherwise the frame would shrink to fit its label and the 120 pixels would be lost.
  call({"pack", "propagate", ".small", 0});
  call({"label", ".small.t", "-text", "x", "-wraplength", 55});
  auto_wrap(tk(), ".small.t", ".small", 20);
  serve(100);
  EXPECT_EQ(winfo("width", ".small"), 120);
  EXPECT_EQ(cget(".small.t", "-wraplength"), "55");
}

}  // namespace
}  // namespace dvn::gui
