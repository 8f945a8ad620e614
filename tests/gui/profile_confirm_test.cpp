// The profile confirmation window on the test display: the note, the
// summary, the rows, the answers, the wheel; the worker that waits for it;
// and its screenshots.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/profile_confirm.hpp"
#include "dvn/gui/profile_summary.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "dvn/gui/window_geometry.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/box_answerer.hpp"
#include "gui/support/edit_print.hpp"
#include "gui/support/x11.hpp"

namespace dvn::gui {
namespace {

using dvn::testing::screenshot_path;

using base::Json;

// Input shared by the window tests. Sizes are in half-points, so "sz": 24 shows as 12 pt, and the
// count of 5 turns the note green. It has no acknowledgement level, which lets the first window
// test expect an empty field; adding one here would break that.
const char* const kProfile = R"({
  "source": "东澜理工大学模板.docx",
  "comment_count": 5,
  "levels": {
    "body": {"zh_font": "宋体", "sz": 24, "line_val": 20, "line_rule": "exact",
             "indent_chars": 2},
    "1": {"zh_font": "黑体", "sz": 30, "align": "center"},
    "2": {"zh_font": "黑体", "sz": 28},
    "3": {"zh_font": "黑体", "sz": 24},
    "abstract_title": {"zh_font": "黑体", "sz": 32},
    "reference": {"style": "gb7714"}
  },
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 2.5}}
})";

// A count passes as a number or as its digits in a string, and 5.0 counts as whole; true, a list,
// a fraction, zero and a negative number do not. The text check looks for the count 5 in the note,
// so a further green case must also hold 5.
TEST(CommentNote, GreenOnlyForAWholeCountAboveZero) {
  struct Case {
    std::string json;
    bool green;
  };
  const Case cases[] = {
      {R"({"comment_count": 5})", true},
      {R"({"comment_count": "5"})", true},
      {R"({"comment_count": 5.0})", true},
      {R"({"comment_count": 0})", false},
      {R"({})", false},
      {R"({"comment_count": null})", false},
      {R"({"comment_count": ""})", false},
      {R"({"comment_count": 2.5})", false},
      {R"({"comment_count": "x"})", false},
      {R"({"comment_count": -3})", false},
      {R"({"comment_count": true})", false},
      {R"({"comment_count": [5]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const CommentNote note = comment_note(Json::parse(c.json));
    EXPECT_EQ(note.foreground, c.green ? "#3f6b35" : "#9e3b30");
    EXPECT_EQ(note.text.starts_with("已读取学校模板批注 5 条"), c.green) << note.text;
  }
}

// Drives the modal window from inside its own event loop: a timer queued beforehand does the
// typing, reading and clicking while ask() blocks. Widget values must therefore be copied into
// locals during the callback, since the widgets are gone once ask() returns.
class ProfileConfirmTest : public dvn::testing::AppTest {
 protected:
  ProfileConfirmTest() = default;
  // Lets a derived fixture choose the screen; the parameterised tests at the end pass their screen
  // size through here.
  explicit ProfileConfirmTest(std::string_view screen) : AppTest(screen) {}

  void SetUp() override {
    AppTest::SetUp();
    open();
  }

  // Runs `while_open` with the window's path once it is on screen. A
  // failure inside closes the window, so that the test ends.
  void when_open(std::function<void(const std::string&)> while_open) {
    // The timer has to be queued before the window is asked for, because the asking call returns
    // only after the window closes. The callback keeps its own copy of while_open, but locals that
    // while_open captures by reference must still exist when the timer fires.
    tk().after(200, "", [this, while_open] {
      tk().update();
      const auto open = dialogs();
      // A fatal assertion in a lambda returns from the lambda only, so the test body goes on. Here
      // it keeps open.back() from being called on an empty list.
      ASSERT_FALSE(open.empty());
      try {
        while_open(open.back());
      } catch (const std::exception& e) {
        // Turns a Tcl error or a failed lookup into a test failure here, so that control still
        // reaches the loop below that closes the window.
        ADD_FAILURE() << e.what();
      }
      // After a normal answer there is nothing left to close. When the callback stopped early,
      // this ends the wait inside ask(), which would otherwise hold up the test run.
      for (const std::string& w : dialogs()) call({"destroy", w});
    });
  }

  // Queue first, then ask: ask() runs the event loop in which the queued callback fires. In the
  // other order the callback would be queued only after the window had closed.
  ConfirmAnswer run(const Json& profile, std::function<void(const std::string&)> while_open) {
    when_open(std::move(while_open));
    return app_->confirm_window().ask(profile);
  }

  // The form: the inner frame of the scrolled canvas of the form area.
  std::string form_of(const std::string& win) {
    // The canvas is found by its widget class, so the lookup depends only on the name of the form
    // area and on the inner frame being called "inner".
    for (const std::string& w : tk::Obj(call({"winfo", "children", win + ".form"})).elements()) {
      if (call({"winfo", "class", w}) == "Canvas") return w + ".inner";
    }
    throw std::runtime_error("no form in " + win);
  }
  // Row widgets are numbered by their position in edit_fields(): .f0 is the first row's field and
  // .l0 its label. Tests go through row_of() so that a reordered table does not break them.
  std::string field(const std::string& win, int row) {
    return form_of(win) + ".f" + std::to_string(row);
  }
  int row_of(std::string_view label) {
    int i = 0;
    for (const EditField& f : edit_fields()) {
      if (f.label == label) return i;
      ++i;
    }
    // An unknown label throws instead of giving a row number; inside a callback when_open()
    // reports it as a failure and closes the window.
    throw std::invalid_argument(std::string(label));
  }
  // Replaces the whole text through widget commands, without key events. It suits the plain
  // entries; a read-only drop-down ignores insert and delete, which is why the alignment is
  // changed with "set" instead.
  void type(const std::string& win, std::string_view label, std::string_view text) {
    const std::string entry = field(win, row_of(label));
    call({entry, "delete", 0, "end"});
    call({entry, "insert", 0, text});
  }
  std::string cget(const std::string& w, const char* option) { return call({w, "cget", option}); }
};

// Everything is read while the window is open and compared after it closes, so a failed
// expectation cannot leave the window waiting for an answer.
TEST_F(ProfileConfirmTest, ShowsTheNoteTheSummaryAndTheRows) {
  const Json profile = Json::parse(kProfile);
  std::string title, transient, grab, note_bg, note_fg, note_text, summary, summary_state;
  std::vector<std::string> labels, values;
  std::string ref_state, ref_fg, align_state;
  const ConfirmAnswer answer = run(profile, [&](const std::string& win) {
    title = call({"wm", "title", win});
    transient = call({"wm", "transient", win});
    // The window must hold the grab while it is open; the last expectation of the test checks that
    // closing it gives the grab back.
    grab = call({"grab", "current", "."});
    note_bg = cget(win + ".note", "-background");
    note_fg = cget(win + ".note.text", "-foreground");
    note_text = cget(win + ".note.text", "-text");
    // A Tk text widget keeps a newline of its own at the end; "end-1c" leaves it out so that the
    // text can equal the joined summary lines.
    summary = call({win + ".summary.text", "get", "1.0", "end-1c"});
    summary_state = cget(win + ".summary.text", "-state");
    // The 26 rows are also asserted in the tests of the edit fields. If the table grows, this
    // number must follow, or the label lists compared below differ in length.
    for (int i = 0; i < 26; ++i) {
      labels.push_back(cget(form_of(win) + ".l" + std::to_string(i), "-text"));
      values.push_back(call({field(win, i), "get"}));
    }
    const std::string ref = field(win, row_of("参考文献格式"));
    ref_state = cget(ref, "-state");
    ref_fg = cget(ref, "-disabledforeground");
    align_state = cget(field(win, row_of("一级标题对齐")), "-state");
    const auto shot = screenshot_path("profile_confirm_green.png");
    tk::save_window_png(tk(), win, shot);
    call({win + ".bar.ok", "invoke"});
  });
  EXPECT_TRUE(answer.ok);
  EXPECT_TRUE(answer.edits.empty());  // nothing changed
  EXPECT_EQ(title, CONFIRM_TITLE);
  EXPECT_EQ(transient, ".");
  EXPECT_NE(grab, "");
  EXPECT_EQ(note_bg, "#eef4ea");
  EXPECT_EQ(note_fg, "#3f6b35");
  EXPECT_EQ(note_text, comment_note(profile).text);
  EXPECT_EQ(summary, base::join(profile_summary(profile), "\n"));
  EXPECT_EQ(summary_state, "disabled");
  std::vector<std::string> want_labels;
  for (const EditField& f : edit_fields()) want_labels.push_back(f.label);
  EXPECT_EQ(labels, want_labels);
  EXPECT_EQ(values.at(row_of("正文字体")), "宋体");
  // 24 half-points are shown as 12 points.
  EXPECT_EQ(values.at(row_of("正文字号")), "12");
  EXPECT_EQ(values.at(row_of("一级标题对齐")), "居中");
  // The centimetres keep their decimal: 3.0 in the profile is shown as "3.0" and not as "3".
  EXPECT_EQ(values.at(row_of("页边距 左(厘米)")), "3.0");
  EXPECT_EQ(values.at(row_of("参考文献格式")), REF_PRESENT);
  EXPECT_EQ(values.at(row_of("致谢正文字体")), "");
  // The reference row only reports whether a format was extracted. As it is disabled, its colour
  // has to be read from -disabledforeground.
  EXPECT_EQ(ref_state, "disabled");
  EXPECT_EQ(ref_fg, OKC);
  // Read-only means that the user picks from the list and cannot type an alignment of their own.
  EXPECT_EQ(align_state, "readonly");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(call({"grab", "current", "."}), "");
}

// With no data at all the window must still open and be confirmed. Empty fields left empty are no
// corrections, so the answer is ok with an empty list.
TEST_F(ProfileConfirmTest, AnEmptyProfileShowsTheRedNoteAndEmptyFields) {
  std::string note_fg, ref_text, ref_fg, align;
  const ConfirmAnswer answer = run(Json::object(), [&](const std::string& win) {
    note_fg = cget(win + ".note.text", "-foreground");
    ref_text = call({field(win, row_of("参考文献格式")), "get"});
    ref_fg = cget(field(win, row_of("参考文献格式")), "-disabledforeground");
    align = call({field(win, row_of("一级标题对齐")), "get"});
    tk::save_window_png(tk(), win, screenshot_path("profile_confirm_red.png"));
    call({win + ".bar.ok", "invoke"});
  });
  EXPECT_TRUE(answer.ok);
  EXPECT_TRUE(answer.edits.empty());
  EXPECT_EQ(note_fg, "#9e3b30");
  EXPECT_EQ(ref_text, REF_ABSENT);
  EXPECT_EQ(ref_fg, MUTED);
  EXPECT_EQ(align, "");
}

TEST_F(ProfileConfirmTest, ConfirmGivesTheCorrectionsInRowOrder) {
  // Each line covers another rule of turning text into corrections: row order, trimming, a size
  // name, a cleared field, a unit, an unchanged value and a label picked from a list.
  const ConfirmAnswer answer = run(Json::parse(kProfile), [&](const std::string& win) {
    type(win, "页边距 左(厘米)", "2.8");  // typed first, comes after the body font
    type(win, "正文字体", " 仿宋 ");
    type(win, "正文字号", "小四");         // the same 12 pt, now with its size name
    type(win, "一级标题字号", "");         // cleared: kept as extracted
    type(win, "二级标题字号", "12磅");     // points, with the field's own unit
    type(win, "首行缩进(字符)", "2字符");  // as before: no change
    call({field(win, row_of("一级标题对齐")), "set", "两端对齐"});
    call({win + ".bar.ok", "invoke"});
  });
  EXPECT_TRUE(answer.ok);
  // One size field gives two corrections, the half-points and then the name: 12磅 becomes "24" and
  // "小四". The body size counts as changed although 小四 is also 12 pt. The cleared heading size and
  // the unchanged indent have no entry.
  EXPECT_EQ(answer.edits, (std::vector<Edit>{{{"levels", "body", "zh_font"}, "仿宋"},
                                             {{"levels", "body", "sz"}, "24"},
                                             {{"levels", "body", "size"}, "小四"},
                                             {{"levels", "1", "align"}, "both"},
                                             {{"levels", "2", "sz"}, "24"},
                                             {{"levels", "2", "size"}, "小四"},
                                             {{"spec", "page", "left_cm"}, "2.8"}}));
}

// Both ways out must mean the same. A font is typed first, so the empty list shows that typed text
// is dropped and not merely that there was none.
TEST_F(ProfileConfirmTest, AbandonAndTheTitleBarGiveNoProfile) {
  for (const bool title_bar : {false, true}) {
    SCOPED_TRACE(title_bar);
    const ConfirmAnswer answer = run(Json::parse(kProfile), [&](const std::string& win) {
      type(win, "正文字体", "黑体");
      if (title_bar) {
        close_from_title_bar(win);
      } else {
        call({win + ".bar.abandon", "invoke"});
      }
    });
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.edits.empty());
    EXPECT_TRUE(dialogs().empty());
  }
}

TEST_F(ProfileConfirmTest, TheWheelScrollsTheFormButNeverChangesADropDown) {
  std::string before, after, top_before, top_after;
  run(Json::parse(kProfile), [&](const std::string& win) {
    // A ttk combobox by default steps through its values on the wheel, which would quietly alter
    // the alignment while the user scrolls past it.
    const std::string combo = field(win, row_of("一级标题对齐"));
    const std::string canvas = call({"winfo", "parent", form_of(win)});
    // Small enough that the rows scroll.
    call({"wm", "geometry", win, "620x420"});
    // Lets Tk apply the new size first, so that the scroll position read below belongs to the
    // small window.
    tk().update();
    before = call({combo, "get"});
    // yview gives two fractions, the top and the bottom of the visible part; "0.0" as the first
    // means that the form stands at its top.
    top_before = tk::Obj(call({canvas, "yview"})).elements().at(0);
    // Over the drop-down the wheel scrolls the form, as over its labels.
    for (int i = 0; i < 3; ++i) {
      call({"event", "generate", combo, "<MouseWheel>", "-delta", -120});
      call({"event", "generate", combo, "<Button-5>"});
      // Button 4 is the wheel turned up and button 5 the wheel turned down on X11. Both directions
      // are sent, since a drop-down already at one end of its list could hide a change in that
      // direction.
      call({"event", "generate", combo, "<Button-4>"});
    }
    after = call({combo, "get"});
    // Each round above ends with a step up, so one more step down over the canvas is sent before
    // the position is read.
    call({"event", "generate", canvas, "<Button-5>"});
    top_after = tk::Obj(call({canvas, "yview"})).elements().at(0);
    call({win + ".bar.abandon", "invoke"});
  });
  EXPECT_EQ(before, "居中");
  EXPECT_EQ(after, "居中");
  EXPECT_EQ(top_before, "0.0");
  EXPECT_NE(top_after, "0.0") << "the form did not scroll";
}

TEST_F(ProfileConfirmTest, AWindowThatCannotBeBuiltLeavesNothing) {
  // Hiding the combobox command makes the creation of a drop-down fail with a Tcl error in the
  // middle of building the window.
  call({"rename", "ttk::combobox", "::dvn_test_combobox"});
  EXPECT_THROW(app_->confirm_window().ask(Json::parse(kProfile)), tk::TclError);
  // The command belongs to the interpreter and not to the window, so it must be put back for
  // whatever runs there later.
  call({"rename", "::dvn_test_combobox", "ttk::combobox"});
  EXPECT_TRUE(dialogs().empty());
  // A grab left behind by a half-built window would keep the main window from taking input.
  EXPECT_EQ(call({"grab", "current", "."}), "");
}

// A worker asks for the window and waits; the test thread serves the
// window's events meanwhile (AppTest::serve_until).
class Worker {
 public:
  // Both arguments are captured by reference and used on the other thread, so they must outlive
  // the Worker. The tests declare the profile outside the Worker's block for this reason.
  Worker(App& app, const Json& profile)
      : thread_([this, &app, &profile] {
          try {
            answer_ = app.link().ask_profile_confirm(profile);
          } catch (...) {
            // An exception that left the thread function would end the whole program; it is kept
            // here so that the test can rethrow and check it.
            error_ = std::current_exception();
          }
          // Set last, after the answer or the error is stored. A test that has seen true may
          // therefore read both without a lock.
          done_ = true;
        }) {}
  // A std::thread destroyed while joinable ends the program, so the join is needed also when a
  // failed assertion leaves the block early.
  ~Worker() { thread_.join(); }
  const std::atomic<bool>& done() const { return done_; }
  std::optional<ConfirmAnswer> answer_;
  std::exception_ptr error_;

 private:
  std::atomic<bool> done_{false};
  // Members are built in the order of declaration, and the thread starts running as soon as it is
  // built. It must stay the last one, after the answer, the error and the flag that it writes.
  std::thread thread_;
};

TEST_F(ProfileConfirmTest, TheWorkerWaitsUntilTheWindowCloses) {
  const Json profile = Json::parse(kProfile);
  bool done_while_open = true;
  // Only the callback is queued here, because the worker and not the test asks for the window. It
  // fires on the test thread while serve_until() handles events.
  when_open([&](const std::string& win) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done_while_open = false;
    type(win, "正文字体", "黑体");
    call({win + ".bar.ok", "invoke"});
  });
  {
    Worker worker(*app_, profile);
    ASSERT_TRUE(serve_until(worker.done())) << "the worker was never released";
    EXPECT_FALSE(done_while_open);
    ASSERT_TRUE(worker.answer_);
    EXPECT_TRUE(worker.answer_->ok);
    EXPECT_EQ(worker.answer_->edits, (std::vector<Edit>{{{"levels", "body", "zh_font"}, "黑体"}}));
  }
}

TEST_F(ProfileConfirmTest, AWindowFailureReleasesTheWorkerWithTheError) {
  // The command has to stay hidden until the worker is done, since the window is built on the test
  // thread during serve_until().
  call({"rename", "ttk::combobox", "::dvn_test_combobox"});
  const Json profile = Json::parse(kProfile);
  {
    Worker worker(*app_, profile);
    ASSERT_TRUE(serve_until(worker.done())) << "the worker was never released";
    // A failure must arrive as the exception itself; an answer with ok false would look as if the
    // user had abandoned the window.
    EXPECT_FALSE(worker.answer_);
    EXPECT_THROW(std::rethrow_exception(worker.error_), tk::TclError);
  }
  call({"rename", "::dvn_test_combobox", "ttk::combobox"});
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(ProfileConfirmTest, TheMainWindowClosingReleasesTheWorker) {
  // A main window of its own, so that closing it leaves the interpreter.
  app_.reset();
  call({"toplevel", ".main"});
  app_.emplace(tk(), *fonts_, ".main");
  tk().update();
  const Json profile = Json::parse(kProfile);
  // Fires from the event loop that serve_until() runs, at a time when the worker is waiting for
  // its answer.
  tk().after(300, "", [this] { call({"destroy", ".main"}); });
  {
    Worker worker(*app_, profile);
    ASSERT_TRUE(serve_until(worker.done())) << "the worker was never released";
    EXPECT_FALSE(worker.answer_);
    // A closed main window has an error type of its own, so the worker can tell it from an
    // abandoned profile and from a Tcl failure.
    EXPECT_THROW(std::rethrow_exception(worker.error_), tk::WindowClosed);
  }
}

}  // namespace
}  // namespace dvn::gui

namespace dvn::gui {
namespace {

// The window as it opens on a screen: inside the screen (less a title bar
// and a task bar), its buttons in
// view, every line of the summary in view or within reach of its scroll
// bar; on a 1366x768 screen every row in view, on smaller ones the rows
// scrolled by the wheel over their labels and fields too.
struct Screen {
  const char* size;
  // Chooses which half of the expectations applies: all rows visible with nothing to scroll, or
  // some rows hidden and reachable by the wheel.
  bool every_row_in_view;
};
// GoogleTest finds this by argument-dependent lookup and prints the screen size in its messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.size; }

class ProfileConfirmScreenTest : public ProfileConfirmTest,
                                 public ::testing::WithParamInterface<Screen> {
 protected:
  // GetParam() may be used this early because GoogleTest sets the parameter before it constructs
  // the fixture.
  ProfileConfirmScreenTest() : ProfileConfirmTest(GetParam().size) {}

  struct Box {
    int left, top, right, bottom;
  };
  // Root coordinates are relative to the screen, so widgets with different parents can be
  // compared. A row scrolled out of the canvas still reports its real position, which then lies
  // outside the canvas box.
  Box box(const std::string& w) {
    const int left = winfo("rootx", w);
    const int top = winfo("rooty", w);
    return {left, top, left + winfo("width", w), top + winfo("height", w)};
  }
  // Touching edges count as inside: right and bottom are the position plus the size, so a widget
  // that fills its container exactly passes.
  static bool inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }
};

TEST_P(ProfileConfirmScreenTest, ShowsEveryRowOrScrollsThem) {
  // A line for every part that the summary can name.
  Json profile = Json::parse(kProfile);
  // Together with the levels added below this makes the summary long, the hard case for fitting
  // the window on a small screen.
  profile["refExample"] = Json::array({"[1] 作者. 题名[J]. 刊名, 2020."});
  for (const char* category :
       {"abstract", "keywords", "toc", "title", "table", "figure", "footnote"}) {
    profile["levels"][category] = Json{{"zh_font", "宋体"}, {"sz", 21}};
  }
  Box screen{}, window{}, ok{}, abandon{};
  std::vector<std::string> rows_out_of_view;
  int summary_lines = 0;
  std::string summary_view, scroll_map, form_view, top_after;
  run(profile, [&](const std::string& win) {
    // The screen less the room of the window manager's title bar and of a
    // task bar.
    screen = {0, 0, winfo("screenwidth", win),
              winfo("screenheight", win) - DIALOG_TITLE_BAR_H - TASK_BAR_H};
    window = box(win);
    ok = box(win + ".bar.ok");
    abandon = box(win + ".bar.abandon");
    const std::string summary = win + ".summary.text";
    // -lines counts logical lines, not the rows of a wrapped line, so the number can be compared
    // with the entries of profile_summary().
    summary_lines = std::stoi(call({summary, "count", "-lines", "1.0", "end"}));
    summary_view = call({summary, "yview"});
    scroll_map = call({"winfo", "ismapped", win + ".summary.scroll"});
    const std::string canvas = call({"winfo", "parent", form_of(win)});
    const Box view = box(canvas);
    for (int i = 0; i < static_cast<int>(edit_fields().size()); ++i) {
      const std::string label = form_of(win) + ".l" + std::to_string(i);
      // A row counts as visible only if both its label and its field lie wholly within the canvas;
      // a row cut by the edge is listed as out of view.
      if (!inside(box(label), view) || !inside(box(field(win, i)), view)) {
        rows_out_of_view.push_back(cget(label, "-text"));
      }
    }
    // Read before the wheel events below, since it must describe the form as it opened.
    form_view = call({canvas, "yview"});
    tk::save_window_png(
        tk(), win, screenshot_path(std::string("profile_confirm_") + GetParam().size + ".png"));
    // The wheel over a label, then over a field.
    call({"event", "generate", form_of(win) + ".l3", "<Button-5>"});
    call({"event", "generate", field(win, 4), "<Button-5>"});
    top_after = tk::Obj(call({canvas, "yview"})).elements().at(0);
    call({win + ".bar.abandon", "invoke"});
  });
  EXPECT_TRUE(inside(window, screen));
  EXPECT_TRUE(inside(ok, window));
  EXPECT_TRUE(inside(abandon, window));
  EXPECT_EQ(summary_lines, static_cast<int>(profile_summary(profile).size()));
  // Either every line is in view, or the scroll bar reaches the rest.
  EXPECT_EQ(scroll_map, "1");
  EXPECT_TRUE(summary_view.starts_with("0.0 ")) << summary_view;
  if (GetParam().every_row_in_view) {
    EXPECT_EQ(rows_out_of_view, std::vector<std::string>{});
    EXPECT_EQ(form_view, "0.0 1.0");
  } else {
    // If everything fitted, the form could not scroll and the wheel check below would prove
    // nothing.
    EXPECT_FALSE(rows_out_of_view.empty()) << "the rows fit: take a smaller screen";
    EXPECT_TRUE(form_view.starts_with("0.0 ")) << form_view;
    EXPECT_NE(top_after, "0.0") << "the wheel over a label or a field did not scroll";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ProfileConfirmScreenTest,
                         ::testing::Values(Screen{"1366x768", true}, Screen{"1280x720", true},
                                           Screen{"1920x1080@144", true}, Screen{"1024x600", false},
                                           Screen{"800x600", false}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                           // Test names may hold only letters, digits and underscores, so
                           // "1920x1080@144" becomes "Screen1920x1080_144". Names must also differ
                           // from each other within the suite.
                           std::string name = std::string("Screen") + screen.param.size;
                           for (char& c : name)
                             if (c == '@') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace dvn::gui
