// Every window on the two screens a student is likely to have at its
// smallest: 1280 x 720 at 96 dpi, and 1920 x 1080 at 144 dpi (each on a
// test display of its own). Each window lies on the screen, its buttons in
// view, no text cut at the right; what cannot fit scrolls. A screenshot of
// each goes to build/test/screenshots/, named after the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dvn/gui/app.hpp"
#include "dvn/gui/info_windows.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"
#include "gui/support/app_test.hpp"

namespace dvn::gui {
namespace {

constexpr const char* kNarrow = "1280x720";
constexpr const char* kFine = "1920x1080@144";

class ScreenFitTest : public dvn::testing::AppTest,
                      public ::testing::WithParamInterface<const char*> {
 protected:
  ScreenFitTest() : AppTest(GetParam()) {}

  std::string name(const std::string& stem) {
    std::string screen = GetParam();
    for (char& c : screen)
      if (c == '@') c = '_';
    return stem + "_" + screen + ".png";
  }
  // Runs `while_open` with the newest toplevel once it is on screen.
  void when_open(std::function<void(const std::string&)> while_open) {
    tk().after(250, "", [this, while_open] {
      tk().update();
      const auto open = dialogs();
      ASSERT_FALSE(open.empty());
      while_open(open.back());
    });
  }
  // The window `win` lies on the screen, below its title bar and above a
  // task bar.
  void expect_on_screen(const std::string& win) {
    const int right = winfo("rootx", win) + winfo("width", win);
    const int bottom = winfo("rooty", win) + winfo("height", win);
    EXPECT_LE(right, winfo("screenwidth", win));
    EXPECT_LE(bottom, winfo("screenheight", win) - TASK_BAR_H);
    EXPECT_GE(winfo("rooty", win), 0);
  }
  // No label under `parent` is wider than what its parent shows of it.
  void expect_no_text_cut(const std::string& parent) {
    for (const std::string& w : tk::Obj(call({"winfo", "children", parent})).elements()) {
      if (call({"winfo", "ismapped", w}) != "1") continue;
      if (call({"winfo", "class", w}) == "Label") {
        SCOPED_TRACE(cget(w, "-text"));
        EXPECT_LE(winfo("x", w) + winfo("reqwidth", w), winfo("width", parent));
      }
      expect_no_text_cut(w);
    }
  }
};

TEST_P(ScreenFitTest, TheManualFormFitsAndScrollsWhereItMust) {
  open();
  bool buttons_seen = false;
  int form_w = 0, view_w = 0;
  std::string xview;
  when_open([&](const std::string& win) {
    tk().update();
    expect_on_screen(win);
    buttons_seen = call({"winfo", "viewable", win + ".bar.confirm"}) == "1" &&
                   winfo("rootx", win + ".bar.confirm") + winfo("width", win + ".bar.confirm") <=
                       winfo("rootx", win) + winfo("width", win);
    form_w = winfo("reqwidth", win + ".body.view.form");
    view_w = winfo("width", win + ".body.view");
    xview = call({win + ".body.view", "xview"});
    tk::save_window_png(tk(), win, shot(name("manual_form")));
    call({win + ".bar.cancel", "invoke"});
  });
  app_->manual_form().ask(base::Json::object());
  EXPECT_TRUE(buttons_seen);
  // The whole form in view, or a sideways scroll that reaches the rest.
  if (form_w > view_w) {
    EXPECT_NE(xview, "0.0 1.0") << "cut at the right with no scrolling";
  } else {
    EXPECT_LE(form_w, view_w);
  }
}

TEST_P(ScreenFitTest, TheResultDialogKeepsAFileNameWhole) {
  open();
  const std::string name_only = "本科毕业论文_终稿_第三版_已修正_检查报告.docx";
  std::string shown;
  when_open([&](const std::string& win) {
    expect_on_screen(win);
    shown = cget(win + ".body.text", "-text");
    tk::save_window_png(tk(), win, shot(name("result_dialog")));
    call({win + ".buttons.b2", "invoke"});
  });
  app_->messages().ask("修正完成",
                       "已为您保存以下文件：\n\n① 修正后论文：/home/student/毕业设计/论文/" +
                           name_only + "\n\n全程在本机完成，原文件未改动。",
                       {{"open", "打开所在文件夹"}, {"ok", "完成"}});
  EXPECT_NE(shown.find(name_only), std::string::npos) << shown;
}

// The toolkit's own message box breaks the lines given to it where Chinese
// text may break: no line begins with closing punctuation, and a Latin
// word stays with the Chinese text beside it.
TEST_P(ScreenFitTest, AMessageBoxBreaksItsLinesWhereChineseTextMay) {
  open();
  const std::string text =
      "该文件设置了打开密码，程序无法读取其中的内容。请在 Word 中取消密码后另存为 .docx "
      "文件，再重新选择该文件。\n\n详情：encrypted package (EncryptedPackage stream)";
  std::string shown;
  tk().after(250, "", [&] {
    tk().update();
    const std::string box = ".__tk__messagebox";
    shown = cget(box + ".msg", "-text");
    tk::save_window_png(tk(), box, shot(name("message_box")));
    call({box + ".ok", "invoke"});
  });
  show_message(tk(), ".", MessageIcon::error, "处理出错", text);
  EXPECT_EQ(as_written(shown), text);
  EXPECT_NE(shown, text) << "the text was not broken";
  for (const std::string_view bad : {"\n。", "\n，", "\n）", "\n.docx", "\nWord"}) {
    EXPECT_EQ(shown.find(bad), std::string::npos) << bad << " in " << shown;
  }
}

TEST_P(ScreenFitTest, AboutAndHelpCutNoLine) {
  open();
  for (const bool about : {true, false}) {
    SCOPED_TRACE(about ? "about" : "help");
    const std::string top =
        about ? app_->info_windows().show_about() : app_->info_windows().show_help();
    for (int i = 0; i < 30; ++i) tk().update();
    expect_on_screen(top);
    expect_no_text_cut(top);
    tk::save_window_png(tk(), top, shot(name(about ? "about" : "help")));
    call({"destroy", top});
  }
}

TEST_P(ScreenFitTest, TheMainWindow) {
  open();
  for (int i = 0; i < 10; ++i) tk().update();
  expect_on_screen(".");
  for (const char* card : {".main.left.card", ".main.right.card"}) {
    SCOPED_TRACE(card);
    EXPECT_LE(winfo("reqheight", card), winfo("height", card));
    EXPECT_LE(winfo("reqwidth", card), winfo("width", card));
  }
  tk::save_window_png(tk(), ".", shot(name("main_window")));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::Values(kNarrow, kFine));

}  // namespace
}  // namespace dvn::gui
