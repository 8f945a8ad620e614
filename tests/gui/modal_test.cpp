// The main window's message dialog on the test display: its buttons and
// their keys, a close from the title bar, the grab, the wrapped text, a text
// too tall for the screen, a dialog over a dialog; and its screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dvn/gui/app.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/x11.hpp"

namespace dvn::gui {
namespace {

// Each button is a key, which the dialog returns when it is pressed, and a label. They stand from
// left to right in this order, and the tests reach them by position as b1 and b2.
const std::vector<ModalButton> kResultButtons = {{"open", "打开所在文件夹"}, {"ok", "完成"}};

// Each test starts with the application open and goes through run(), because a dialog blocks its
// caller: whatever is to happen to it must be arranged before it opens.
class ModalTest : public dvn::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    open();
  }

  // Opens the dialog and runs `while_open` with its path once it is on
  // screen; returns the dialog's answer.
  std::optional<std::string> run(std::string_view title, std::string_view text,
                                 const std::vector<ModalButton>& buttons,
                                 std::function<void(const std::string&)> while_open) {
    // Scheduled ahead because ask() returns only once the dialog is answered; the timer fires in
    // the event loop that runs meanwhile. The callback is captured by copy, so the timer holds its
    // own.
    tk().after(150, "", [this, while_open] {
      // Lets Tk finish laying out and drawing, so that positions and sizes read by the callback
      // are the final ones.
      tk().update();
      const auto open = dialogs();
      ASSERT_FALSE(open.empty());
      // The last dialog listed is the one handed over; with one dialog above another this has to
      // be the inner one.
      while_open(open.back());
    });
    return app_->messages().ask(title, text, buttons);
  }
};

TEST_F(ModalTest, ButtonsFromTheLeftReturnTheirKeys) {
  for (const std::string key : {"open", "ok"}) {
    SCOPED_TRACE(key);
    std::vector<std::string> labels, styles;
    std::string title, bg, grab, transient, geometry;
    // Everything about the window is read inside the callback and compared afterwards, since the
    // window is gone by the time the answer arrives.
    const auto answer =
        run("修正完成", "已为您保存以下文件：", kResultButtons, [&](const std::string& win) {
          title = call({"wm", "title", win});
          bg = cget(win, "-background");
          grab = call({"grab", "current", "."});
          transient = call({"wm", "transient", win});
          geometry = call({"wm", "geometry", win});
          const std::string row = win + ".buttons";
          const auto buttons = tk::Obj(call({"pack", "slaves", row})).elements();
          for (const std::string& b : buttons) {
            labels.push_back(cget(b, "-text"));
            styles.push_back(cget(b, "-style"));
          }
          // The slaves come in packing order, which alone does not say which one stands further
          // left, so the positions are compared too.
          EXPECT_LT(winfo("x", buttons.at(0)), winfo("x", buttons.at(1)));
          call({buttons.at(key == "open" ? 0 : 1), "invoke"});
        });
    EXPECT_EQ(answer, key);
    EXPECT_EQ(title, "修正完成");
    EXPECT_EQ(bg, PAPER);
    EXPECT_EQ(labels, (std::vector<std::string>{"打开所在文件夹", "完成"}));
    EXPECT_EQ(styles, (std::vector<std::string>{"TButton", "Primary.TButton"}));
    EXPECT_EQ(transient, ".");
    EXPECT_NE(grab, "") << "the main window took input while the dialog was open";
    // 140 and 120 pixels from the main window's corner, at (0, 0) here.
    EXPECT_TRUE(geometry.ends_with("+140+120")) << geometry;
    EXPECT_TRUE(dialogs().empty()) << "the dialog stayed";
    EXPECT_EQ(call({"grab", "current", "."}), "");
  }
}

// Return presses the confirming button; Escape leaves as the close button
// does. Both from the keyboard, wherever the focus is in the dialog.
TEST_F(ModalTest, ReturnConfirmsAndEscapeLeaves) {
  struct Case {
    const char* key;
    std::optional<std::string> answer;
  };
  // The focus is put on the "打开所在文件夹" button, yet Return has to answer "ok": the key belongs to
  // the dialog and not to the button that has the focus.
  for (const Case& c : {Case{"<Return>", "ok"}, Case{"<Escape>", std::nullopt}}) {
    SCOPED_TRACE(c.key);
    const auto answer =
        run("修正完成", "已为您保存以下文件：", kResultButtons, [&](const std::string& win) {
          call({"focus", "-force", win + ".buttons.b1"});
          call({"event", "generate", win + ".buttons.b1", c.key});
          tk().update();
        });
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(dialogs().empty());
  }
}

// The confirming button stands first here and last in kResultButtons, so its style follows the key
// and not the position. The match is by exact case: "OK" stays plain.
TEST_F(ModalTest, EveryKeyButOkIsPlain) {
  std::vector<std::string> styles;
  const auto answer =
      run("t", "x", {{"ok", "确定"}, {"later", "稍后"}, {"OK", "好"}}, [&](const std::string& win) {
        for (const std::string& b :
             tk::Obj(call({"pack", "slaves", win + ".buttons"})).elements()) {
          styles.push_back(cget(b, "-style"));
        }
        call({win + ".buttons.b2", "invoke"});
      });
  EXPECT_EQ(answer, "later");
  EXPECT_EQ(styles, (std::vector<std::string>{"Primary.TButton", "TButton", "TButton"}));
}

TEST_F(ModalTest, ClosedFromTheTitleBarGivesNone) {
  for (const bool with_buttons : {true, false}) {
    SCOPED_TRACE(with_buttons);
    // Starts as a text that no widget returns, so that the run without buttons cannot pass on an
    // empty string the callback never set.
    std::string slaves = "unset";
    const auto answer =
        run("修正完成", "text", with_buttons ? kResultButtons : std::vector<ModalButton>{},
            [&](const std::string& win) {
              slaves = call({"pack", "slaves", win + ".buttons"});
              close_from_title_bar(win);
            });
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(slaves.empty(), !with_buttons);
    EXPECT_TRUE(dialogs().empty());
  }
}

// A long text breaks where Chinese text may (never before 「。」), left
// aligned, its own line breaks kept; a file's name in its path stays whole,
// widening the text when it must.
TEST_F(ModalTest, LongTextWrapsLeftAlignedKeepingItsLineBreaks) {
  // Eighty characters without a break of their own, too long for one line of 480 pixels.
  std::string sentence;
  for (int i = 0; i < 40; ++i) sentence += "论文";
  const std::string text = "① 修正后论文：" + sentence + "。\n\n全程在本机完成，原文件未改动。";
  std::string shown, justify, wrap;
  int width = 0, height = 0, one_line = 0;
  const auto answer = run("修正完成", text, kResultButtons, [&](const std::string& win) {
    const std::string label = win + ".body.text";
    shown = cget(label, "-text");
    justify = cget(label, "-justify");
    wrap = cget(label, "-wraplength");
    width = winfo("reqwidth", label);
    height = winfo("reqheight", label);
    one_line = std::stoi(call({"font", "metrics", "F_BODY", "-linespace"}));
    close_from_title_bar(win);
  });
  EXPECT_EQ(answer, std::nullopt);
  // The label's text may hold line breaks added by the wrapping; as_written takes them out again,
  // and what remains must be the message unchanged.
  EXPECT_EQ(as_written(shown), text);
  EXPECT_EQ(justify, "left");
  EXPECT_EQ(wrap, "480");
  EXPECT_LE(width, 480 + 4);
  // The text's own two breaks make three lines, so a height of five asks for at least two more
  // from wrapping.
  EXPECT_GE(height, 5 * one_line) << "wrapped onto further lines, plus the empty one";
  EXPECT_NE(shown.find("\n\n全程在本机完成，原文件未改动。"), std::string::npos);
  EXPECT_EQ(shown.find("\n。"), std::string::npos) << "no line begins with 「。」";

  const std::string name = "本科毕业论文终稿第三版最终修订稿_已修正_检查报告.docx";
  const std::string path = "/home/student/论文/" + name;
  const auto measured = std::stoi(call({"font", "measure", "F_BODY", name}));
  run("修正完成", "③ 检查报告：" + path, kResultButtons, [&](const std::string& win) {
    shown = cget(win + ".body.text", "-text");
    wrap = cget(win + ".body.text", "-wraplength");
    close_from_title_bar(win);
  });
  EXPECT_NE(shown.find(name), std::string::npos) << "the name is split: " << shown;
  // A wrap length below the width of the name would make Tk split it. 480 remains the least, for a
  // font in which the name is narrower.
  EXPECT_GE(std::stoi(wrap), std::max(480, measured));
}

// A text taller than the screen: the dialog fits on the screen, its buttons
// within reach, and the text scrolls.
TEST_F(ModalTest, ATallDialogFitsTheScreen) {
  std::string text;
  for (int i = 1; i <= 120; ++i) text += "第 " + std::to_string(i) + " 行\n";
  bool scrolls = false;
  int bottom = 0, screen = 0, button_bottom = 0;
  const auto answer = run("长文本", text, kResultButtons, [&](const std::string& win) {
    screen = winfo("screenheight", win);
    // Position on the screen plus height gives the lower edge in screen coordinates, which can be
    // compared with the screen's height and with the button's edge.
    bottom = winfo("rooty", win) + winfo("height", win);
    button_bottom = winfo("rooty", win + ".buttons.b2") + winfo("height", win + ".buttons.b2");
    // A canvas inside the body is taken as the sign that the text scrolls, as a plain label
    // cannot.
    for (const std::string& w : tk::Obj(call({"winfo", "children", win + ".body"})).elements()) {
      if (call({"winfo", "class", w}) == "Canvas") scrolls = true;
    }
    EXPECT_EQ(call({"winfo", "viewable", win + ".buttons.b2"}), "1");
    const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    tk::save_window_png(tk(), win, dir / "modal_tall.png");
    call({win + ".buttons.b2", "invoke"});
  });
  EXPECT_EQ(answer, "ok");
  EXPECT_TRUE(scrolls);
  // At least 80 pixels of the screen stay free below the dialog.
  EXPECT_LE(bottom, screen - 48 - 32);
  EXPECT_LE(button_bottom, bottom);
}

// A dialog opened over another one hands the grab back to it when it
// closes.
TEST_F(ModalTest, TheGrabGoesBackToTheDialogBeneath) {
  std::string outer, grab_in_inner, grab_after_inner;
  const auto answer = run("外层", "outer", kResultButtons, [&](const std::string& win) {
    outer = win;
    // The inner dialog runs within the callback of the outer one, whose ask() is still waiting. It
    // must be answered and closed before the outer one can be.
    const auto inner = run("内层", "inner", {{"ok", "完成"}}, [&](const std::string& w) {
      grab_in_inner = call({"grab", "current", "."});
      EXPECT_NE(w, outer);
      call({w + ".buttons.b1", "invoke"});
    });
    EXPECT_EQ(inner, "ok");
    // Read between the close of the inner dialog and the answer to the outer one, the only moment
    // at which the grab handed back can be seen.
    grab_after_inner = call({"grab", "current", "."});
    call({win + ".buttons.b1", "invoke"});
  });
  EXPECT_EQ(answer, "open");
  EXPECT_NE(grab_in_inner, outer);
  EXPECT_EQ(grab_after_inner, outer);
  EXPECT_EQ(call({"grab", "current", "."}), "");
}

TEST_F(ModalTest, Screenshot) {
  const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const auto answer = run("修正完成",
                          "已为您保存以下文件：\n\n"
                          "① 修正后论文：/home/student/论文/定稿.docx\n"
                          "② 修改报告：/home/student/论文/定稿_修改报告.docx\n"
                          "③ 检查报告：（本次未生成，可点“再处理一篇”重试）\n\n"
                          "全程在本机完成，原文件未改动。",
                          kResultButtons, [&](const std::string& win) {
                            // Both pictures are taken before the button is pressed, while the
                            // dialog is still there: first the whole screen with the main window
                            // behind, then the dialog alone.
                            tk::save_screen_png(tk(), dir / "modal_over_main_window.png");
                            tk::save_window_png(tk(), win, dir / "modal.png");
                            call({win + ".buttons.b2", "invoke"});
                          });
  EXPECT_EQ(answer, "ok");
  EXPECT_TRUE(std::filesystem::exists(dir / "modal.png"));
}

}  // namespace
}  // namespace dvn::gui
