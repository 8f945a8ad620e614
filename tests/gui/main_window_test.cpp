// The main window on the test display: the initial screen, the top bar with
// and without the packaged program's link, the two columns, the processing
// card, and the wizard's handlers as the widgets show them. Screenshots go
// to build/test/screenshots/.
#include "dvn/gui/app.hpp"
#include "dvn/gui/text_wrap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/gui/button_width.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"
#include "gui/support/app_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// Drives an App through Tk and reads the outcome back with Tk commands, so the checks see what the
// widgets hold rather than what the program meant to set. A test opens the window, may write to
// `app.state()` or call a handler, and then compares options, geometry or Tcl variables. Values
// written straight into the state reach the widgets only through a refresh call such as
// `refresh_wizard` or `update_profile_box`. Layout is measured after `settle()`, which follows the
// changes that move widgets. A message box would hold a test up, so `error_box_of` arranges for
// its closing before it is opened.
class MainWindowTest : public dvn::testing::AppTest {
 protected:
  // The title and text of the message box that `show` opens, closed with
  // its button once read.
  struct MessageBoxSeen {
    std::string title, text;
  };
  // The timer is set before `show` runs because a message box is modal: `show` does not return
  // until the box is closed. Tk runs timers from its event loop, and the waiting box keeps that
  // loop going, so the callback can read and close it from inside. The callback writes to the
  // local `seen` by reference, so `show` must open a box that stays up until the timer has run.
  MessageBoxSeen error_box_of(const std::function<void()>& show) {
    MessageBoxSeen seen;
    tk().after(100, "", [&] {
      // This is the name Tk's script-drawn message box takes under the root window, with its text
      // in `.msg` and its button in `.ok`. A native dialog has no such widgets to ask.
      seen.title = call({"wm", "title", ".__tk__messagebox"});
      seen.text = as_written(call({".__tk__messagebox.msg", "cget", "-text"}));
      // Ends the box's wait and lets `show` return. Without it the test would hang, and the texts
      // must be read first because the box is destroyed afterwards.
      call({".__tk__messagebox.ok", "invoke"});
    });
    show();
    return seen;
  }
};

// The texts of the top bar's labels as they read from left to right.
std::vector<std::string> topbar_reading(const std::function<std::string(const tk::Words&)>& call) {
  // Each text is paired with its x position because `pack slaves` lists widgets in packing order,
  // which for widgets packed from the right runs against the reading order.
  std::vector<std::pair<int, std::string>> items;
  for (const std::string& w : tk::Obj(call({"pack", "slaves", ".topbar"})).elements()) {
    // Each widget packed in the bar must have a `-text` option, as `cget` is a Tcl error for an
    // unknown one. Those with an empty text are skipped.
    const std::string text = call({w, "cget", "-text"});
    if (!text.empty()) items.emplace_back(std::stoi(call({"winfo", "x", w})), text);
  }
  // Pairs compare by x first, so the text decides only between labels at the same position.
  std::sort(items.begin(), items.end());
  std::vector<std::string> texts;
  for (const auto& [x, text] : items) texts.push_back(text);
  return texts;
}

// Records the untouched window before any handler has run. HandlersRedrawTheWizard comes back to
// several of these same texts after its reset, so a change to the starting look has to be made in
// both tests.
TEST_F(MainWindowTest, InitialScreen) {
  App& app = open();
  EXPECT_EQ(call({"wm", "title", "."}), "Dorvane · 桌面版");
  // The test display is 1280 x 1024: 1100 x 880, not maximised.
  EXPECT_EQ(winfo("width", "."), 1100);
  EXPECT_EQ(winfo("height", "."), 880);
  EXPECT_EQ(call({"wm", "minsize", "."}), "1040 660");
  EXPECT_EQ(call({"wm", "attributes", ".", "-zoomed"}), "0");
  EXPECT_EQ(cget(".", "-background"), PAPER);

  const ProcessingWidgets& w = app.processing().widgets();
  const FileCardWidgets& card = app.file_card().widgets();
  const StatusBarWidgets& bar = app.frame().status_bar();
  EXPECT_EQ(cget(w.step_counter, "-text"), "1 / 3");
  struct Step {
    std::string text, fg, border, title_fg;
  };
  // One row for each step: the current one has the accent colour on its digit and border and a
  // darker title, while the two still ahead share one muted set.
  const Step steps[] = {{"1", std::string(ACCENT), std::string(ACCENT), std::string(INK)},
                        {"2", "#8b8378", "#c9c1ae", std::string(MUTED)},
                        {"3", "#8b8378", "#c9c1ae", std::string(MUTED)}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto at = static_cast<std::size_t>(i);
    EXPECT_EQ(cget(w.step_circle[at], "-text"), steps[i].text);
    EXPECT_EQ(cget(w.step_circle[at], "-foreground"), steps[i].fg);
    EXPECT_EQ(cget(w.step_circle[at], "-highlightbackground"), steps[i].border);
    EXPECT_EQ(cget(w.step_circle[at], "-background"), "#ffffff");
    EXPECT_EQ(cget(w.step_title[at], "-foreground"), steps[i].title_fg);
    EXPECT_EQ(cget(w.step_title[at], "-text"), STEP_DEFS[at].title);
  }
  // Steps 1 and 2 have a line under their circle, step 3 none.
  ASSERT_TRUE(w.step_line[0] && w.step_line[1]);
  EXPECT_FALSE(w.step_line[2]);
  // The dereference relies on the ASSERT_TRUE above, which ends the test when a line is missing.
  // An EXPECT there would carry on into an empty value.
  EXPECT_EQ(cget(*w.step_line[0], "-background"), "#e3dccb");

  EXPECT_EQ(cget(w.next_btn, "-text"), "① 按通用规范继续");
  EXPECT_EQ(cget(w.next_btn, "-style"), STYLE_PRIMARY);
  EXPECT_EQ(cget(w.next_btn, "-state"), "normal");
  // Tk counts the width of a text button in average characters of its font, so a Chinese text
  // needs a larger number than its count of characters. The expected value therefore comes from
  // the same function the program offers for this.
  EXPECT_EQ(cget(w.next_btn, "-width"), std::to_string(btn_display_width("① 按通用规范继续")));
  EXPECT_EQ(cget(w.prev_btn, "-text"), "上一步");
  EXPECT_EQ(cget(w.prev_btn, "-state"), "disabled");
  EXPECT_EQ(cget(w.prev_btn, "-width"), "8");

  EXPECT_EQ(cget(bar.left, "-text"), "就绪 · Dorvane v1.3.134 · 本机处理");
  EXPECT_EQ(cget(bar.left, "-foreground"), OKC);
  EXPECT_EQ(cget(bar.dot, "-foreground"), OKC);
  EXPECT_EQ(cget(bar.right, "-text"), "请按步骤操作");
  EXPECT_EQ(cget(bar.right, "-foreground"), MUTED);

  // The progress bar exists from the start but takes no room until it is packed for a running
  // step.
  EXPECT_EQ(call({"winfo", "ismapped", w.progress}), "0");
  // `set` with a name alone returns the variable's value, so this reads the Tcl variable itself
  // and not a label.
  EXPECT_EQ(call({"set", app.processing().status_var()}), "请按步骤操作");
  EXPECT_EQ(cget(w.status_dot, "-foreground"), MUTED);
  EXPECT_EQ(cget(card.thesis_lbl, "-text"), "未选择论文");

  tk::save_window_png(tk(), ".", shot("main_window.png"));
}

TEST_F(MainWindowTest, TopBarWithAndWithoutThePackagedProgram) {
  {
    open("0");
    EXPECT_EQ(topbar_reading([this](const tk::Words& w) { return call(w); }),
              (std::vector<std::string>{"关 于", "｜", "帮 助"}));
    // The reading above covers packed widgets only. This check also rules out a link that was made
    // but never packed.
    EXPECT_EQ(call({"winfo", "exists", ".topbar.desktop"}), "0");
  }
  // The first App must be gone before the second opens. The interpreter and its root window
  // outlive an App, and Tk refuses to make a second `.topbar` while the first still exists.
  app_.reset();
  open("1");
  EXPECT_EQ(topbar_reading([this](const tk::Words& w) { return call(w); }),
            (std::vector<std::string>{"桌面图标", "｜", "关 于", "｜", "帮 助"}));
  // Right-aligned: the last link ends at the bar's right edge.
  EXPECT_EQ(winfo("x", ".topbar.help") + winfo("width", ".topbar.help"), winfo("width", ".topbar"));

  // The pointer over a link and away again.
  call({"event", "generate", ".topbar.about", "<Enter>"});
  // `event generate` handles the event before it returns, so the new colour can be read at once.
  EXPECT_EQ(cget(".topbar.about", "-foreground"), "#33465c");
  call({"event", "generate", ".topbar.about", "<Leave>"});
  EXPECT_EQ(cget(".topbar.about", "-foreground"), ACCENT);
  // The links keep their size: a fixed font, not a named one.
  EXPECT_EQ(tk::Obj(cget(".topbar.help", "-font")).elements().at(1), "13");
}

TEST_F(MainWindowTest, TwoEqualColumnsAtTheMinimumWidth) {
  open();
  // The order matters: the checks after the loop use the size set last, 1040 x 660, and compare
  // the footer's lower edge with 660.
  for (const int width : {1400, 1040}) {
    SCOPED_TRACE(width);
    call({"wm", "geometry", ".", std::to_string(width) + "x660"});
    settle();
    // Shows that the requested size really took effect before the columns are measured. Otherwise
    // the narrow case could pass on a wider window.
    EXPECT_EQ(winfo("width", "."), width);
    // `grid bbox` returns x, y, width and height of a cell, so element 2 is the column's width
    // with any padding included. This is why the left card area can be narrower than its cell.
    const auto left = tk::Obj(call({"grid", "bbox", ".main", 0, 0})).elements();
    const auto right = tk::Obj(call({"grid", "bbox", ".main", 1, 0})).elements();
    EXPECT_EQ(left.at(2), right.at(2)) << "the two columns differ";
    // At 1040 pixels an even half is 520, which leaves up to 50 pixels per column for margins.
    EXPECT_GE(std::stoi(left.at(2)), 470);
    // The left column holds the 12-pixel gap between the cards.
    EXPECT_EQ(winfo("width", ".main.right"), std::stoi(right.at(2)));
    EXPECT_EQ(winfo("width", ".main.left"), std::stoi(left.at(2)) - 12);
  }
  // Shown from top to bottom: the main area, the status bar, the rule, the
  // footer, all inside the window at its minimum size.
  EXPECT_LT(winfo("y", ".main") + winfo("height", ".main"), winfo("y", ".statusbar"));
  EXPECT_LT(winfo("y", ".statusbar"), winfo("y", ".thinrule"));
  EXPECT_LT(winfo("y", ".thinrule"), winfo("y", ".footer"));
  EXPECT_LE(winfo("y", ".footer") + winfo("height", ".footer"), 660);
  // The status bar and the footer keep their full height.
  for (const char* bottom : {".statusbar", ".footer"}) {
    SCOPED_TRACE(bottom);
    // A widget that is short of room gets less than its `reqheight`, so equality shows that
    // neither of the two was squeezed.
    EXPECT_EQ(winfo("height", bottom), winfo("reqheight", bottom));
  }
  tk::save_window_png(tk(), ".", shot("main_window_minimum.png"));
}

// At 1174x675 (a 1366x768 screen less its task bar) and at the minimum
// size, each card has the height it asks for, with the loaded-profile strip
// shown, in either input mode: nothing is cut.
TEST_F(MainWindowTest, TheCardsFitOnASmallScreenAndAtTheMinimumSize) {
  App& app = open();
  app.state().thesis_path = "/home/学生/论文/本科毕业论文_终稿_第三版.docx";
  app.state().template_path = "/home/学生/学校/学校本科毕业论文模板_2024版.docx";
  // Declared outside the loops so that the profile file is there for all four combinations of size
  // and mode.
  const dvn::testing::TempDir dir;
  const std::string profile = (dir.path() / "dvn_profile_x.json").string();
  base::write_file_atomic(profile, "{}");
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1174, 675}, Size{MAIN_MIN_W, MAIN_MIN_H}}) {
    for (const std::string_view mode : {MODE_TEMPLATE, MODE_MANUAL}) {
      const std::string label =
          std::to_string(size.width) + "x" + std::to_string(size.height) + "_" + std::string(mode);
      // Size and mode also name the screenshot, so no round overwrites the picture of another.
      SCOPED_TRACE(label);
      app.state().input_mode = std::string(mode);
      // Takes no argument and works from the state, so `input_mode` has to be written first.
      app.file_card().set_input_mode();
      // Set in each round after the mode switch, so that the strip is shown whatever the switch
      // leaves in the state.
      app.state().profile_path = profile;
      app.file_card().update_profile_box();
      call({"wm", "geometry", ".", std::to_string(size.width) + "x" + std::to_string(size.height)});
      settle();
      for (const char* card : {".main.left.card", ".main.right.card"}) {
        SCOPED_TRACE(card);
        // A card may be given more height than it asks for, but never less.
        EXPECT_LE(winfo("reqheight", card), winfo("height", card));
        // Tk's packer unmaps a widget for which no room is left, so a mapped mark is a second sign
        // that the content fits.
        EXPECT_EQ(call({"winfo", "ismapped", std::string(card) + ".mark"}), "1");
      }
      tk::save_window_png(tk(), ".", shot("main_window_" + label + ".png"));
    }
  }
}

TEST_F(MainWindowTest, ProgressBarShowsUnderTheButtonsAndTheMarkStaysAtTheFoot) {
  App& app = open();
  const std::string& progress = app.processing().widgets().progress;
  const std::string card = ".main.right.card";
  for (const int height : {660, 880}) {
    SCOPED_TRACE(height);
    call({"wm", "geometry", ".", "1100x" + std::to_string(height)});
    settle();
    // The mark must end 9 pixels above the card's lower edge at both heights: in a card 600 high
    // its bottom is at 591, since 591 + 8 = 599. This shows that it follows the foot of the card
    // and not the buttons.
    EXPECT_EQ(winfo("y", card + ".mark") + winfo("height", card + ".mark") + 8,
              winfo("height", card) - 1);
  }
  // Packed again as the step runner does when a step starts.
  call({"pack", progress, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
  settle();
  // The 1 taken off lets the bar start exactly where the buttons end. With buttons at y 300 and 40
  // high the bound is 339, so 340 passes.
  EXPECT_GT(winfo("y", progress),
            winfo("y", card + ".buttons") + winfo("height", card + ".buttons") - 1);
  EXPECT_LT(winfo("y", progress), winfo("y", card + ".mark"));
  // `pack forget` takes the bar out of the layout but keeps the widget, so it can still be queried
  // and packed again.
  call({"pack", "forget", progress});
  settle();
  EXPECT_EQ(call({"winfo", "ismapped", progress}), "0");
}

TEST_F(MainWindowTest, SetBtnTextSizesTheButtonAndTakesOptions) {
  App& app = open();
  const std::string& button = app.processing().widgets().next_btn;
  // This text and "上一步" both have three characters. The greater width expected for the second
  // proves that display width is counted, not characters.
  set_btn_text(tk(), button, "abc");
  const int narrow = std::stoi(cget(button, "-width"));
  set_btn_text(tk(), button, "上一步", {"-state", "disabled"});
  EXPECT_GT(std::stoi(cget(button, "-width")), narrow);
  EXPECT_EQ(cget(button, "-state"), "disabled");
  EXPECT_EQ(cget(button, "-text"), "上一步");
}

TEST_F(MainWindowTest, HandlersRedrawTheWizard) {
  App& app = open();
  const ProcessingWidgets& w = app.processing().widgets();
  const FileCardWidgets& card = app.file_card().widgets();
  const StatusBarWidgets& bar = app.frame().status_bar();
  app.state().template_path = "模板.docx";
  // Writing `template_path` changes no widget by itself. The refresh picks the first step's label
  // from it: extraction with a template, the general rules without one.
  app.processing().refresh_wizard();
  EXPECT_EQ(cget(w.next_btn, "-text"), "① 提取模板要求");

  // Steps are numbered from 0 here but from 1 on the screen, so finishing step 0 moves the counter
  // to "2 / 3".
  app.processing().on_step_done(0, StepMode::profile);
  settle();
  EXPECT_EQ(cget(w.step_counter, "-text"), "2 / 3");
  EXPECT_EQ(cget(w.step_circle[0], "-text"), "✔");
  EXPECT_EQ(cget(w.step_circle[0], "-foreground"), OKC);
  EXPECT_EQ(cget(*w.step_line[0], "-background"), OKC);
  EXPECT_EQ(cget(w.prev_btn, "-state"), "normal");
  EXPECT_EQ(cget(bar.left, "-text"), "已完成");
  EXPECT_EQ(call({"set", app.processing().status_var()}), "已完成");
  EXPECT_EQ(cget(w.status_lbl, "-foreground"), OKC);

  // A failed check: the failed mark, the error texts and the error box with
  // the error's text alone.
  const MessageBoxSeen box = error_box_of(
      [&] { app.processing().on_step_error(1, StepMode::check, "文件不存在：a.docx"); });
  settle();
  EXPECT_EQ(box.title, "处理出错");
  EXPECT_EQ(box.text, "文件不存在：a.docx");
  EXPECT_EQ(cget(w.step_circle[1], "-text"), "✕");
  EXPECT_EQ(cget(w.step_circle[1], "-foreground"), ERRC);
  // The failed step is offered again: the label keeps its ② instead of moving on.
  EXPECT_EQ(cget(w.next_btn, "-text"), "② 开始检查");
  EXPECT_EQ(cget(bar.right, "-text"), "请重试或联系客服");
  EXPECT_EQ(cget(bar.dot, "-foreground"), ERRC);
  EXPECT_EQ(call({"set", app.processing().status_var()}), "未能完成，请查看提示");

  // A successful retry is reported just like a first success, with nothing to clear beforehand.
  // After step 2 there is no further step, so the counter stays at "3 / 3".
  app.processing().on_step_done(1, StepMode::check);
  app.processing().on_step_done(2, StepMode::fix);
  settle();
  EXPECT_EQ(cget(w.step_counter, "-text"), "3 / 3");
  EXPECT_EQ(cget(w.step_circle[2], "-text"), "✔");
  EXPECT_EQ(cget(w.next_btn, "-text"), "保存修正后论文");
  EXPECT_EQ(call({"set", app.processing().status_var()}), "修正完成，请点击「保存修正后论文」");

  // Saved: the next button is a disabled "完成", the back button starts over.
  app.state().fix_phase = FixPhase::saved;
  app.processing().refresh_wizard();
  EXPECT_EQ(cget(w.next_btn, "-text"), "完成");
  EXPECT_EQ(cget(w.next_btn, "-state"), "disabled");
  EXPECT_EQ(cget(w.prev_btn, "-text"), "再处理一篇");
  // Gives the state and the label the look of a chosen thesis, so the reset has something to undo.
  // Without this the checks on both would pass even if the reset left them alone.
  app.state().thesis_path = "a.docx";
  call({card.thesis_lbl, "configure", "-text", "论文已选择", "-foreground", INK});
  call({w.prev_btn, "invoke"});  // the command of the button: reset_wizard
  settle();
  EXPECT_EQ(app.state().step_index, 0);
  EXPECT_EQ(app.state().thesis_path, "");
  EXPECT_EQ(cget(w.step_counter, "-text"), "1 / 3");
  EXPECT_EQ(cget(card.thesis_lbl, "-text"), "未选择论文");
  EXPECT_EQ(cget(card.thesis_lbl, "-foreground"), MUTED);
  // This label belongs to a start without a template, so it shows that the reset dropped the
  // `template_path` set at the top as well.
  EXPECT_EQ(cget(w.next_btn, "-text"), "① 按通用规范继续");
  EXPECT_EQ(cget(w.prev_btn, "-text"), "上一步");
  EXPECT_EQ(cget(w.prev_btn, "-state"), "disabled");
  EXPECT_EQ(cget(bar.left, "-text"), "就绪 · Dorvane v1.3.134 · 本机处理");
}

TEST_F(MainWindowTest, AFailedFixNamesTheLogAndOffersTheFixAgain) {
  App& app = open();
  // The first two steps are reported as done so that the failure below hits the step the wizard is
  // on.
  app.processing().on_step_done(0, StepMode::profile);
  app.processing().on_step_done(1, StepMode::check);
  // Unlike the failed check in the test above, this call also passes a log path, and the box then
  // holds more than the bare error text.
  const MessageBoxSeen box = error_box_of([&] {
    app.processing().on_step_error(2, StepMode::fix, "both attempts failed",
                                   "/tmp/x/dvn_fix_error.log");
  });
  EXPECT_EQ(box.title, "一键修正失败");
  EXPECT_NE(box.text.find("错误信息：\nboth attempts failed\n"), std::string::npos);
  // Only the file name is looked for, so the test does not depend on how the box sets out the
  // whole path.
  EXPECT_NE(box.text.find("dvn_fix_error.log"), std::string::npos);
  EXPECT_TRUE(box.text.ends_with("遇到问题？看帮助或关注公众号【Quennick】留言。"));
  EXPECT_EQ(cget(app.processing().widgets().next_btn, "-text"), "一键修正");
  EXPECT_EQ(cget(app.processing().widgets().step_circle[2], "-text"), "✕");
}

TEST_F(MainWindowTest, ClosingTheWindowAfterTheAppIsGoneLeavesNothingBehind) {
  open();
  // Only the App is destroyed; the root window lives on and can still be queried. A `<Configure>`
  // binding left on it would call into a destroyed object at the next resize, so the App has to
  // take back its binding as well as its widgets.
  app_.reset();
  EXPECT_EQ(call({"winfo", "children", "."}), "");
  EXPECT_EQ(call({"bind", ".", "<Configure>"}), "");
}

}  // namespace
}  // namespace dvn::gui
