// The manual format form window on the test display, and the remembered
// form as the main window restores it at start: the rows and their
// controls, the prefill, the reference default box, what a confirmation
// collects, cancel and a close from the title bar, the remember box, the
// wheel, a small screen; the profile the manual-form button writes; and
// screenshots. Every test has a home folder and a temporary folder of its
// own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/box_answerer.hpp"
#include "gui/support/x11.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;
using base::Json;

using dvn::testing::ScopedEnv;

// Matches the rows of the two reference sections by key prefix. "ref_t_size" matches, while
// "ref_use_default" does not, so the box that hides those rows counts among the widgets that must
// stay.
bool is_reference_detail(const std::string& key) {
  return key.starts_with("ref_t_") || key.starts_with("ref_i_");
}

// Drives the form through Tcl commands against its widget paths and variables, as the form's own
// class offers no hooks here. The paths built below (".body.view.form", ".bar.confirm", the "c_",
// "l_", "h_" and "s" prefixes) must match the names the form gives its widgets; a renamed widget
// makes the Tcl call fail.
class ManualDialogTest : public dvn::testing::AppTest {
 protected:
  // Starts the application and lets its pending start work finish. Files that the start is meant
  // to read must be written before this call, and the returned reference is dead once app_ is
  // reset.
  App& open_app() {
    open();
    settle();
    return *app_;
  }
  // Lies under the HOME that home_ sets, so the tests read and write a remembered form of their
  // own.
  fs::path config_path() const { return home_dir_ / ".dorvane" / "manual_profile.json"; }
  // The user id is part of the name: with uid 1000 this is "dvn-1000" inside TMPDIR. Some tests
  // put a plain file at this path to make it unusable as a folder.
  fs::path private_tmp() const { return tmp_dir_ / ("dvn-" + std::to_string(getuid())); }

  // Finds the form by its class and title among the children of the main window, and gives "" when
  // it is not open. The class is asked first because "wm title" raises an error for a window that
  // is not a toplevel.
  std::string form_window() {
    std::string found;
    for (const std::string& w : tk::Obj(call({"winfo", "children", "."})).elements()) {
      if (call({"winfo", "class", w}) == "Toplevel" &&
          call({"wm", "title", w}) == "手动填写格式要求") {
        found = w;
      }
    }
    return found;
  }
  // Runs `while_open` with the form window's path once it is on screen.
  void when_open(std::function<void(const std::string&)> while_open) {
    // The timer is set before the form opens and fires inside the form's own event loop, since the
    // call that opens the form does not return until it is closed. The callback is copied into the
    // timer, so it outlives this function; what it captures by reference must live until the form
    // has closed.
    tk().after(200, "", [this, while_open] {
      // Draws and lays out the form first, so that sizes and positions read by the callback are
      // real ones.
      tk().update();
      const std::string win = form_window();
      // A failed assertion leaves this lambda alone, not the test, so while_open is skipped and
      // the test body goes on.
      ASSERT_NE(win, "") << "the form window is not open";
      while_open(win);
    });
  }
  // Opens the form with init as its prefill and returns what ask() gives: whether it was
  // confirmed, and the collected values. ask() blocks until the form closes, so while_open must
  // end by confirming, cancelling or closing it, directly or through a later timer.
  std::pair<bool, Json> run(const Json& init, std::function<void(const std::string&)> while_open) {
    when_open(std::move(while_open));
    return app_->manual_form().ask(init);
  }

  static std::string form_of(const std::string& win) { return win + ".body.view.form"; }
  static std::string control(const std::string& win, const std::string& key) {
    return form_of(win) + ".c_" + key;
  }
  // Gives the name of the Tcl variable behind a control. A check button keeps it under -variable,
  // entries and drop-downs under -textvariable, and asking for the wrong option is a Tcl error.
  std::string var_of(const std::string& win, const std::string& key) {
    const std::string c = control(win, key);
    return call(
        {c, "cget", call({"winfo", "class", c}) == "Checkbutton" ? "-variable" : "-textvariable"});
  }
  // Reads a control through its variable, so a tick box gives "1" or "0" and the other kinds give
  // their text.
  std::string value(const std::string& win, const std::string& key) {
    return call({"set", var_of(win, key)});
  }
  // Writes the variable instead of typing into the widget. This also works for read-only
  // drop-downs, and the form has to notice the change by watching the variable, because setting it
  // does not run a check button's command.
  void put(const std::string& win, const std::string& key, const std::string& v) {
    call({"set", var_of(win, key), v});
  }
  std::string remember_box(const std::string& win) {
    return call({"set", call({win + ".bar.remember", "cget", "-variable"})});
  }
  // A widget taken out of the grid still exists but has empty grid info, which is how hidden rows
  // are told from shown ones.
  bool gridded(const std::string& widget) { return call({"grid", "info", widget}) != ""; }
  // "yview" gives two fractions, the top and the bottom of the visible part; the first is 0.0 when
  // the form is at its very top.
  double view_top(const std::string& win) {
    return std::stod(tk::Obj(call({win + ".body.view", "yview"})).elements().at(0));
  }
  // The scroll region is four numbers, x1 y1 x2 y2, so the height is r[3] - r[1]. The update comes
  // first because hiding or showing rows changes the region only once the layout has been redone.
  // An unset region gives 0.
  int region_height(const std::string& win) {
    tk().update();
    const auto r = tk::Obj(call({win + ".body.view", "cget", "-scrollregion"})).elements();
    return r.size() == 4 ? std::stoi(r[3]) - std::stoi(r[1]) : 0;
  }
  fs::path shot(const std::string& name) {
    const fs::path dir = DVN_SCREENSHOT_DIR;
    fs::create_directories(dir);
    return dir / name;
  }
  // Asks for the close over an X connection of its own, as a window manager would. The request
  // reaches the form as an event, so the window is still open when this returns and goes once the
  // event loop runs. "wm frame" gives a hexadecimal id such as 0x1a00007, hence base 16.
  void close_from_title_bar(const std::string& win) {
    dvn::testing::XConnection x;
    x.request_close(std::stoul(call({"wm", "frame", win}), nullptr, 16));
  }

  // The folders are declared before the variables that point at them: members are built in this
  // order and destroyed in reverse, so the variables are set from existing folders and let go
  // before the folders are.
  const dvn::testing::TempDir home_dir_, tmp_dir_;
  const ScopedEnv home_{"HOME", home_dir_.path().string()};
  const ScopedEnv tmp_{"TMPDIR", tmp_dir_.path().string()};
};

// Walks the form's table and checks that each entry became the right widget in the right grid row.
// The checks run inside the callback because the widgets are gone once run() returns; window
// properties are copied out and compared afterwards.
TEST_F(ManualDialogTest, RowsAreLaidOutByKind) {
  open_app();
  std::string title, transient, grab, geometry;
  int sections = 0, inputs = 0;
  const auto [ok, values] = run(Json::object(), [&](const std::string& win) {
    title = call({"wm", "title", win});
    transient = call({"wm", "transient", win});
    grab = call({"grab", "current", "."});
    geometry = call({"wm", "geometry", win});
    const std::string form = form_of(win);
    int r = 0;
    for (const FormRow& row : manual_form()) {
      // The counter rises for section rows too, so the grid row equals the index in the table, and
      // section labels are named after it: a section at index 12 is ".s12".
      const int grid_row = r++;
      if (row.is_section()) {
        ++sections;
        const std::string label = form + ".s" + std::to_string(grid_row);
        EXPECT_EQ(call({label, "cget", "-text"}), row.display);
        EXPECT_EQ(call({label, "cget", "-background"}), "#eef1ea");
        EXPECT_EQ(call({label, "cget", "-font"}), "F_SMALL_B");
        // "grid info" lists option and value in turn, starting with -in, -column, -row and
        // -columnspan, so index 5 is the row and index 7 the column span.
        const auto info = tk::Obj(call({"grid", "info", label})).elements();
        EXPECT_EQ(info.at(5), std::to_string(grid_row));  // -row
        EXPECT_EQ(info.at(7), "3");                       // -columnspan
        continue;
      }
      ++inputs;
      const std::string& key = *row.key;
      SCOPED_TRACE(key);
      const std::string c = control(win, key);
      EXPECT_EQ(call({form + ".l_" + key, "cget", "-text"}), row.display);
      EXPECT_EQ(tk::Obj(call({"grid", "info", c})).elements().at(5), std::to_string(grid_row));
      const std::string kind(*row.kind);
      const std::string cls = call({"winfo", "class", c});
      // Font lists can be typed into, so a font that is not listed is still possible; the size,
      // alignment and line type lists below accept a listed choice only.
      if (kind == "zh_font" || kind == "en_font") {
        EXPECT_EQ(cls, "TCombobox");
        EXPECT_EQ(call({c, "cget", "-state"}), "normal");
        EXPECT_EQ(call({c, "cget", "-width"}), "20");
        EXPECT_EQ(tk::Obj(call({c, "cget", "-values"})).elements().front(),
                  kind == "zh_font" ? "宋体" : "Times New Roman");
      } else if (kind == "size" || kind == "align" || kind == "line_type") {
        EXPECT_EQ(cls, "TCombobox");
        EXPECT_EQ(call({c, "cget", "-state"}), "readonly");
        EXPECT_EQ(call({c, "cget", "-width"}), "12");
      } else if (kind == "bold") {
        EXPECT_EQ(cls, "Checkbutton");
        EXPECT_EQ(call({c, "cget", "-text"}), "");
      } else if (kind == "ref_default") {
        EXPECT_EQ(cls, "Checkbutton");
        EXPECT_EQ(call({c, "cget", "-text"}), "使用 GB/T 7714 默认格式（下方参考文献项无需填写）");
      } else {
        EXPECT_EQ(cls, "Entry");
        EXPECT_EQ(call({c, "cget", "-width"}), "12");
      }
      // A hint label exists just for rows whose table entry has a hint text. The reference default
      // box has none whatever its entry says.
      const bool hint_shown = call({"winfo", "exists", form + ".h_" + key}) == "1";
      EXPECT_EQ(hint_shown, kind != "ref_default" && row.hint && !row.hint->empty());
    }
    EXPECT_EQ(call({win + ".bar.confirm", "cget", "-style"}), "Primary.TButton");
    EXPECT_EQ(call({win + ".bar.confirm", "cget", "-text"}), "确定，使用此格式");
    EXPECT_EQ(call({win + ".bar.cancel", "cget", "-text"}), "取消");
    // Compares positions within the button bar: cancel stands to the left of confirm.
    EXPECT_LT(std::stoi(call({"winfo", "x", win + ".bar.cancel"})),
              std::stoi(call({"winfo", "x", win + ".bar.confirm"})));
    call({win + ".bar.cancel", "invoke"});
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(title, "手动填写格式要求");
  EXPECT_EQ(transient, ".");
  EXPECT_NE(grab, "") << "the main window took input while the form was open";
  EXPECT_TRUE(geometry.ends_with("+40+20")) << geometry;
  // Pins the size of the table: 11 sections and 59 inputs, 70 grid rows together. Adding or
  // removing a row means changing these numbers.
  EXPECT_EQ(sections, 11);
  EXPECT_EQ(inputs, 59);
  EXPECT_EQ(form_window(), "");
  EXPECT_EQ(call({"grab", "current", "."}), "");
}

// Runs one opening for each kind of initial map, null included, and lists which controls hold
// anything. A Latin font that is missing or empty becomes Times New Roman, and a given one such as
// Arial is kept.
TEST_F(ManualDialogTest, PrefillGivesTheLatinFontWhenNoneIsKnown) {
  open_app();
  const struct {
    const char* name;
    Json init;
    const char* font;
  } cases[] = {
      {"nothing remembered", Json::object(), "Times New Roman"},
      {"null", Json(), "Times New Roman"},
      {"font cleared", Json{{"global_en_font", ""}}, "Times New Roman"},
      {"font given", Json{{"global_en_font", "Arial"}, {"1_size", "小三"}, {"1_bold", true}},
       "Arial"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy from before the call, compared at the end, since the form puts its default font in
    // without touching the map it was given.
    const Json before = c.init;
    std::vector<std::string> filled;
    std::string font, ref_box, remember;
    bool ref_rows_shown = false;
    // A start value that no view can have, so the later check for 0.0 also shows that the callback
    // ran.
    double top = -1;
    run(c.init, [&](const std::string& win) {
      // A second timer lets the form's event loop run a little longer before the controls are
      // read. win is captured by copy because the string it refers to belongs to the first
      // callback, which has returned by the time this timer fires.
      tk().after(50, "", [&, win] {
        for (const FormRow& row : manual_form()) {
          // An unticked box reads "0", not "", so both count as unfilled. What remains is gathered
          // in the table's order, which the expected lists rely on.
          if (!row.is_section() && !value(win, *row.key).empty() && value(win, *row.key) != "0") {
            filled.push_back(*row.key);
          }
        }
        font = value(win, "global_en_font");
        ref_box = value(win, "ref_use_default");
        ref_rows_shown = gridded(control(win, "ref_i_size"));
        remember = remember_box(win);
        top = view_top(win);
        close_from_title_bar(win);
      });
    });
    EXPECT_EQ(font, c.font);
    EXPECT_EQ(filled, c.init.contains("1_size")
                          ? (std::vector<std::string>{"global_en_font", "1_size", "1_bold"})
                          : std::vector<std::string>{"global_en_font"});
    EXPECT_EQ(ref_box, "0");
    EXPECT_TRUE(ref_rows_shown);
    EXPECT_EQ(remember, "0");
    EXPECT_EQ(top, 0.0);
    EXPECT_EQ(c.init, before) << "the caller's map changed";
  }
}

// The reference default box hides both reference sections and all their
// rows at once; unticking brings them back with what they held; confirming
// while it is ticked drops their values, the prefilled ones too.
TEST_F(ManualDialogTest, ReferenceBoxHidesAndRestoresTheReferenceRows) {
  open_app();
  const Json init{{"ref_i_size", "五号"}, {"page_top", "2.5"}};
  std::vector<std::string> ref_widgets, other_widgets;
  bool hidden_all = false, shown_all = false, others_stay = true;
  int tall = 0, short_ = 0;
  std::string kept;
  const auto [ok, values] = run(init, [&](const std::string& win) {
    const std::string form = form_of(win);
    for (const std::string& w : tk::Obj(call({"winfo", "children", form})).elements()) {
      // Cuts the parent path off, then the two-character prefix: ".c_ref_t_size" gives the name
      // "c_ref_t_size" and the key "ref_t_size". Section labels such as "s5" carry no key and are
      // recognised by their text below.
      const std::string name = w.substr(form.size() + 1);
      const std::string key = name.size() > 2 ? name.substr(2) : "";
      // The test for 's' comes before the "-text" query because other widgets, such as entries,
      // have no such option and would raise an error.
      const bool in_block = is_reference_detail(key) ||
                            (name[0] == 's' && (call({w, "cget", "-text"}).find("参考文献·") == 0));
      (in_block ? ref_widgets : other_widgets).push_back(w);
    }
    tk::save_window_png(tk(), win, shot("manual_form_top.png"));
    tall = region_height(win);
    // The view with the reference default box near its top.
    const auto to_reference = [&] {
      tk().update();
      // Aims 60 pixels above the box, then turns that into a fraction of the whole height for
      // "moveto". Both figures are read anew at each call, as the region is shorter while the rows
      // are hidden.
      const int y = std::stoi(call({"winfo", "y", control(win, "ref_use_default")})) - 60;
      call({win + ".body.view", "yview", "moveto", static_cast<double>(y) / region_height(win)});
      tk().update();
    };
    to_reference();
    tk::save_window_png(tk(), win, shot("manual_form_ref_default_unticked.png"));
    // Typed before the box is ticked, to show that hiding the row does not clear it: the same text
    // is read back after unticking.
    put(win, "ref_t_zh_font", "黑体");
    put(win, "ref_use_default", "1");
    tk().update();
    hidden_all = std::all_of(ref_widgets.begin(), ref_widgets.end(),
                             [&](const std::string& w) { return !gridded(w); });
    for (const std::string& w : other_widgets) others_stay = others_stay && gridded(w);
    short_ = region_height(win);
    to_reference();
    tk::save_window_png(tk(), win, shot("manual_form_ref_default_ticked.png"));
    put(win, "ref_use_default", "0");
    tk().update();
    shown_all = std::all_of(ref_widgets.begin(), ref_widgets.end(),
                            [&](const std::string& w) { return gridded(w); });
    kept = value(win, "ref_t_zh_font");
    call({win + ".body.view", "yview", "moveto", 0.45});
    tk::save_window_png(tk(), win, shot("manual_form_scrolled.png"));
    // Ticked again before confirming, so both the prefilled ref_i_size and the font typed above
    // must be missing from the result, while page_top, outside the block, stays.
    put(win, "ref_use_default", "1");
    call({win + ".bar.confirm", "invoke"});
  });
  // Two section labels and, for each of the rows, a label, a control and
  // mostly a hint.
  EXPECT_GT(ref_widgets.size(), 30u);
  EXPECT_TRUE(hidden_all);
  EXPECT_TRUE(others_stay);
  EXPECT_TRUE(shown_all);
  EXPECT_LT(short_, tall) << "the scroll region did not shrink";
  EXPECT_EQ(kept, "黑体");
  EXPECT_TRUE(ok);
  EXPECT_EQ(values, (Json{{"global_en_font", "Times New Roman"},
                          {"ref_use_default", true},
                          {"page_top", "2.5"},
                          {"_remember", false}}));
}

TEST_F(ManualDialogTest, ConfirmCollectsStrippedTextsAndTickedBoxes) {
  App& app = open_app();
  // The remember box takes its first state from the application state, not from the map given to
  // ask().
  app.state().manual_remember = true;
  const Json init{{"zz_unknown", "x"}, {"1_bold", true}, {"2_bold", true}, {"body_size", "小四"}};
  std::string remember;
  const auto [ok, values] = run(init, [&](const std::string& win) {
    remember = remember_box(win);
    // The default Latin font belongs to the prefill alone: a field cleared by hand is left out of
    // the result and not filled again.
    put(win, "global_en_font", "");
    put(win, "1_zh_font", "  方正小标宋  ");
    // Only blanks, so nothing remains after stripping and the key is left out instead of being
    // stored as "".
    put(win, "2_zh_font", "   ");
    // An unticked box is left out too, not stored as false. 1_bold, prefilled and untouched, comes
    // back as true, while the unknown key zz_unknown has no control and is dropped.
    put(win, "2_bold", "0");
    put(win, "1_align", "居中");
    // Loses its blanks but stays text: the result holds "3.0", not the number 3.
    put(win, "page_left", " 3.0 ");
    call({win + ".bar.confirm", "invoke"});
  });
  EXPECT_EQ(remember, "1");
  EXPECT_TRUE(ok);
  // In the table's order.
  EXPECT_EQ(values, (Json{{"1_zh_font", "方正小标宋"},
                          {"1_align", "居中"},
                          {"1_bold", true},
                          {"body_size", "小四"},
                          {"page_left", "3.0"},
                          {"_remember", true}}));
}

TEST_F(ManualDialogTest, CancelAndTitleBarCloseGiveNotConfirmed) {
  open_app();
  for (const bool by_cancel : {true, false}) {
    SCOPED_TRACE(by_cancel ? "取消" : "title bar");
    const auto [ok, values] = run(Json{{"1_size", "小三"}}, [&](const std::string& win) {
      // An edit made before closing, to show that neither way out hands back the changed value or
      // the prefilled one.
      put(win, "1_size", "小二");
      // Cancel closes the form within the call, while the title bar close takes effect later in
      // the event loop; run() waits for either. The cast to void gives both branches the same
      // type.
      by_cancel ? (void)call({win + ".bar.cancel", "invoke"}) : close_from_title_bar(win);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(values, Json::object());
    EXPECT_EQ(form_window(), "");
    EXPECT_EQ(call({"grab", "current", "."}), "");
  }
}

// One wheel event is one step, whatever its size; over a drop-down the
// wheel changes neither its value nor the view.
TEST_F(ManualDialogTest, WheelScrollsTheFormButNeverADropDown) {
  open_app();
  std::vector<double> moved;
  std::string size_after, font_after;
  double over_combo = 0;
  run(Json{{"body_size", "小四"}, {"body_zh_font", "宋体"}}, [&](const std::string& win) {
    // Delayed so that the form is settled before it is scrolled; win is copied because it has to
    // outlast the outer callback.
    tk().after(50, "", [&, win] {
      const std::string canvas = win + ".body.view";
      // Returns how far one event moved the view, as a fraction of the form: negative is up,
      // positive is down. Each step starts from 0.3, which leaves room both ways and makes the
      // distances comparable.
      const auto step = [&](const std::string& target, const tk::Words& extra) {
        call({canvas, "yview", "moveto", 0.3});
        const double before = view_top(win);
        // Tk hands a wheel event to the window with the focus.
        call({"focus", "-force", target});
        tk::Words words{"event", "generate", target};
        words.insert(words.end(), extra.begin(), extra.end());
        call(words);
        tk().update();
        return view_top(win) - before;
      };
      // 120 and 360 must both move up by the same amount, -120 and -1 both down by the same
      // amount, so just the sign of the delta counts.
      for (const int delta : {120, 360, -120, -1}) {
        moved.push_back(step(canvas, {"<MouseWheel>", "-delta", delta}));
      }
      // On X11 wheel turns can also arrive as buttons, 4 for up and 5 for down. They must match
      // the distances of the MouseWheel events.
      moved.push_back(step(form_of(win), {"<Button-4>"}));
      moved.push_back(step(form_of(win), {"<Button-5>"}));
      over_combo = step(control(win, "body_size"), {"<MouseWheel>", "-delta", -120});
      // For this event and the next the distance is ignored; what counts is that the chosen size
      // and font are unchanged afterwards.
      step(control(win, "body_size"), {"<Button-5>"});
      step(control(win, "body_zh_font"), {"<MouseWheel>", "-delta", 120});
      size_after = value(win, "body_size");
      font_after = value(win, "body_zh_font");
      call({win + ".bar.cancel", "invoke"});
    });
  });
  ASSERT_EQ(moved.size(), 6u);
  EXPECT_LT(moved[0], 0);
  EXPECT_DOUBLE_EQ(moved[0], moved[1]) << "360 scrolled further than 120";
  EXPECT_GT(moved[2], 0);
  EXPECT_DOUBLE_EQ(moved[2], moved[3]);
  EXPECT_DOUBLE_EQ(moved[4], moved[0]);
  EXPECT_DOUBLE_EQ(moved[5], moved[2]);
  EXPECT_EQ(over_combo, 0.0);
  EXPECT_EQ(size_after, "小四");
  EXPECT_EQ(font_after, "宋体");
}

// A window smaller than it asks for (a small screen) keeps its buttons in
// view; the form scrolls instead.
TEST_F(ManualDialogTest, ButtonsStayInViewInASmallWindow) {
  open_app();
  bool viewable = false;
  int button_bottom = 0, window_h = 0;
  run(Json::object(), [&](const std::string& win) {
    // Forces a size on the window, as a small screen would, and updates so that the positions read
    // next belong to it.
    call({"wm", "geometry", win, "860x460"});
    tk().update();
    viewable = call({"winfo", "viewable", win + ".bar.confirm"}) == "1";
    // The bar's bottom edge, from its top within the window plus its height. Being viewable is not
    // enough, since a mapped widget can still lie beyond the window's edge.
    button_bottom = std::stoi(call({"winfo", "y", win + ".bar"})) +
                    std::stoi(call({"winfo", "height", win + ".bar"}));
    window_h = std::stoi(call({"winfo", "height", win}));
    tk::save_window_png(tk(), win, shot("manual_form_small.png"));
    call({win + ".bar.confirm", "invoke"});
  });
  EXPECT_EQ(window_h, 460);
  EXPECT_TRUE(viewable);
  EXPECT_LE(button_bottom, window_h);
}

// ---- The manual-form button ----------------------------------------------

TEST_F(ManualDialogTest, ConfirmingWritesTheProfileAndRemembersOrForgets) {
  App& app = open_app();
  // Holds the Latin font as well, although the test does not type it, because the form prefills
  // it. The remember flag is stored apart and is not among the values.
  const Json typed{{"global_en_font", "Times New Roman"}, {"body_size", "小四"}};
  when_open([&](const std::string& win) {
    put(win, "body_size", "小四");
    call({"set", call({win + ".bar.remember", "cget", "-variable"}), 1});
    call({win + ".bar.confirm", "invoke"});
  });
  app.manual_form().open();
  // The file name is derived from the values, so the test can work out the path in advance, and
  // the second confirmation with equal values lands on the same file.
  const fs::path profile = private_tmp() / manual_profile_file_name(typed);
  EXPECT_EQ(app.state().manual_form_values, typed);
  EXPECT_TRUE(app.state().manual_remember);
  EXPECT_TRUE(app.state().manual_filled);
  EXPECT_TRUE(app.state().profile_confirmed);
  EXPECT_EQ(app.state().manual_profile_path, profile.string());
  EXPECT_EQ(app.state().profile_path, "") << "set by a posted call, after the handler";
  // Runs the posted call that puts the profile in force; code that reads profile_path directly
  // after open() still sees the old one.
  settle();
  EXPECT_EQ(app.state().profile_path, profile.string());
  EXPECT_EQ(base::read_file(profile), base::dump_json(build_manual_profile(typed), 2));
  EXPECT_EQ(
      base::read_file(config_path()),
      R"({"values": {"global_en_font": "Times New Roman", "body_size": "小四"}, "remember": true})");

  // Again, the remember box as last confirmed; unticked now, with the same
  // values: the same file, the remembered form gone.
  std::string remember;
  // body_size is not typed this time: the form opens with the values of the last confirmation,
  // which is why the profile path stays the same.
  when_open([&](const std::string& win) {
    remember = remember_box(win);
    call({"set", call({win + ".bar.remember", "cget", "-variable"}), 0});
    call({win + ".bar.confirm", "invoke"});
  });
  app.manual_form().open();
  settle();
  EXPECT_EQ(remember, "1");
  EXPECT_FALSE(app.state().manual_remember);
  EXPECT_FALSE(fs::exists(config_path()));
  EXPECT_EQ(app.state().manual_profile_path, profile.string());
  EXPECT_TRUE(app.state().msgs.empty());
}

// "① 填写格式要求" does what it says: it opens the form (no thesis needed),
// and once the form is filled the button offers its profile.
TEST_F(ManualDialogTest, FillInTheRequirementsOpensTheForm) {
  App& app = open_app();
  // Setting the state alone does not redraw anything; set_input_mode() below brings the widgets
  // into line, the step button's text among them.
  app.state().input_mode = std::string(MODE_MANUAL);
  app.file_card().set_input_mode();
  ASSERT_EQ(cget(app.processing().widgets().next_btn, "-text"), "① 填写格式要求");
  bool opened = false;
  // Must be set up before the button is invoked, since that call opens the form and waits for it.
  when_open([&](const std::string& win) {
    opened = true;
    put(win, "body_size", "小四");
    call({win + ".bar.confirm", "invoke"});
  });
  call({app.processing().widgets().next_btn, "invoke"});
  settle();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(app.state().manual_filled);
  EXPECT_EQ(cget(app.processing().widgets().next_btn, "-text"), "① 使用手动格式");
  // Filling in the form does not start a step; the button merely changes its offer from filling in
  // to using the form.
  EXPECT_FALSE(app.state().running);
}

// Other values make another profile: the results of the earlier one go and
// the wizard returns to step 1; the same values again change nothing.
TEST_F(ManualDialogTest, OtherValuesTakeTheWizardBackToStepOne) {
  App& app = open_app();
  app.state().input_mode = std::string(MODE_MANUAL);
  app.file_card().set_input_mode();
  // One full round of opening, choosing a body size and confirming, followed by settle() so that
  // posted changes to the wizard are done before they are checked.
  const auto confirm_with = [&](const std::string& size) {
    when_open([&, size](const std::string& win) {
      put(win, "body_size", size);
      call({win + ".bar.confirm", "invoke"});
    });
    app.manual_form().open();
    settle();
  };
  confirm_with("小四");
  ASSERT_TRUE(app.state().manual_filled);
  // Steps 1 and 2 done with this form.
  app.processing().on_step_done(0, StepMode::profile);
  app.processing().on_step_done(1, StepMode::check);
  settle();
  ASSERT_EQ(app.state().step_index, 2);

  confirm_with("小四");
  EXPECT_EQ(app.state().step_index, 2) << "the same values";
  // Changing 小四 to 五号 is enough to make another profile: step_index falls from 2 to 0 and the
  // first circle shows its number again.
  confirm_with("五号");
  EXPECT_EQ(app.state().step_index, 0);
  EXPECT_EQ(cget(app.processing().widgets().step_circle[0], "-text"), "1");
  EXPECT_EQ(cget(app.processing().widgets().next_btn, "-text"), "① 使用手动格式");
  EXPECT_EQ(call({"set", app.processing().status_var()}), "格式要求已更改，请从第①步重新开始");
  // The new form's profile is the one in force.
  EXPECT_EQ(app.state().profile_path, app.state().manual_profile_path);
  EXPECT_TRUE(app.state().profile_confirmed);
}

TEST_F(ManualDialogTest, EmptyFormStillGivesAProfileAndCancelChangesNothing) {
  App& app = open_app();
  when_open([&](const std::string& win) { call({win + ".bar.cancel", "invoke"}); });
  app.manual_form().open();
  settle();
  EXPECT_FALSE(app.state().manual_filled);
  EXPECT_EQ(app.state().profile_path, "");
  EXPECT_EQ(app.state().manual_form_values, Json::object());

  when_open([&](const std::string& win) {
    // The prefilled Latin font has to be cleared by hand; otherwise the form would hold one value
    // and would not be empty.
    put(win, "global_en_font", "");
    call({win + ".bar.confirm", "invoke"});
  });
  app.manual_form().open();
  settle();
  EXPECT_EQ(app.state().manual_form_values, Json::object());
  EXPECT_TRUE(app.state().manual_filled);
  // The name for an empty set of values is pinned literally, so a change in how names are made
  // shows up here even if the naming function changes along with its callers.
  EXPECT_EQ(app.state().profile_path,
            (private_tmp() / "dvn_manual_profile_bf21a9e8fb.json").string());
  EXPECT_EQ(base::read_file(app.state().profile_path),
            base::dump_json(build_manual_profile(Json::object()), 2));
}

TEST_F(ManualDialogTest, UnwritableTemporaryFolderShowsTheBuildErrorBox) {
  App& app = open_app();
  // A private temporary folder that is a file cannot be used.
  base::write_file_atomic(private_tmp(), "not a folder");
  std::string box_title, box_text;
  when_open([&](const std::string& win) {
    // Set before confirm is invoked, because that call shows the message box and waits inside it.
    // The timer reads the box and presses its button, which lets the call return. The path is the
    // one Tk gives its own message box on X11.
    tk().after(300, "", [&] {
      box_title = call({"wm", "title", ".__tk__messagebox"});
      box_text = as_written(call({".__tk__messagebox.msg", "cget", "-text"}));
      call({".__tk__messagebox.ok", "invoke"});
    });
    put(win, "body_size", "小四");
    call({win + ".bar.confirm", "invoke"});
  });
  app.manual_form().open();
  settle();
  EXPECT_EQ(box_title, "构建失败");
  // The Chinese sentence first, then what failed.
  EXPECT_TRUE(box_text.starts_with(base::error_sentence(base::ErrorKind::other) + "\n\n"))
      << box_text;
  EXPECT_NE(box_text.find("详情：手动格式画像生成失败："), std::string::npos) << box_text;
  EXPECT_FALSE(app.state().manual_filled);
  EXPECT_EQ(app.state().manual_profile_path, "");
  EXPECT_EQ(app.state().profile_path, "");
  // The confirmed values prefill the next opening.
  EXPECT_EQ(app.state().manual_form_values,
            (Json{{"global_en_font", "Times New Roman"}, {"body_size", "小四"}}));
  ASSERT_EQ(app.state().msgs.size(), 1u);
  EXPECT_TRUE(app.state().msgs[0].starts_with("[手动画像构建失败] ")) << app.state().msgs[0];
}

// ---- The restore at start -------------------------------------------------

TEST_F(ManualDialogTest, StartRestoresARememberedForm) {
  // A start uses one fixed file name, unlike the button, whose name depends on the values. Each
  // case therefore overwrites the file of the one before.
  const fs::path autoload = private_tmp() / "dvn_manual_profile_autoload.json";
  const struct {
    const char* name;
    std::string content;
    Json values;
  } cases[] = {
      {"only remember", R"({"remember": true})", Json::object()},
      {"remember false", R"({"values": {"1_size": "小三"}, "remember": false})",
       Json{{"1_size", "小三"}}},
      {"unknown keys and values of the wrong kind",
       R"({"values": {"zz": "a", "body_size": 12, "1_bold": true, "page_top": null}, "x": 1})",
       Json{{"zz", "a"}, {"1_bold", true}}},
      {"values no map", R"({"values": "小四"})", Json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(config_path().parent_path());
    base::write_file_atomic(config_path(), c.content);
    for (int start = 0; start < 2; ++start) {  // two starts write the same file
      App& app = open_app();
      EXPECT_EQ(app.state().input_mode, MODE_MANUAL);
      EXPECT_EQ(app.state().manual_form_values, c.values);
      // Holds for the file with "remember": false as well: being restored from the file is what
      // sets the flag, not what the file says.
      EXPECT_TRUE(app.state().manual_remember);
      EXPECT_TRUE(app.state().manual_filled);
      EXPECT_TRUE(app.state().profile_confirmed);
      EXPECT_EQ(app.state().profile_path, autoload.string());
      EXPECT_EQ(app.state().manual_profile_path, autoload.string());
      EXPECT_EQ(base::read_file(autoload), base::dump_json(build_manual_profile(c.values), 2));
      EXPECT_TRUE(app.state().msgs.empty());
      // Ends this application so that the next round is a real start that reads the file again.
      app_.reset();
    }
    EXPECT_EQ(base::read_file(config_path()), c.content) << "the remembered form was changed";
  }
}

// Contents that are no usable form: an empty map, a list, a bare string, JSON cut short, and a
// text with a broken UTF-8 sequence, where 0xC3 needs a continuation byte and 0x28 is none. All
// are passed over without a message, and the file is left in place.
TEST_F(ManualDialogTest, StartWithoutAUsableFormStaysInTemplateMode) {
  for (const std::string& content :
       {std::string("{}"), std::string("[1]"), std::string("\"x\""), std::string("{\"values\": "),
        std::string("{\"values\": {\"a\": \"\xc3\x28\"}}")}) {
    SCOPED_TRACE(content);
    fs::create_directories(config_path().parent_path());
    base::write_file_atomic(config_path(), content);
    App& app = open_app();
    EXPECT_EQ(app.state().input_mode, MODE_TEMPLATE);
    EXPECT_FALSE(app.state().manual_filled);
    EXPECT_EQ(app.state().profile_path, "");
    EXPECT_TRUE(app.state().msgs.empty());
    EXPECT_TRUE(fs::exists(config_path())) << "the remembered form was deleted";
    app_.reset();
  }
}

// The profile cannot be written here, so the start keeps manual mode and the values but reports
// nothing as filled or confirmed, and logs one message. The student finds the earlier entries when
// opening the form.
TEST_F(ManualDialogTest, StartWithAnUnwritableTemporaryFolderKeepsTheValuesOnly) {
  fs::create_directories(config_path().parent_path());
  base::write_file_atomic(config_path(), R"({"values": {"1_size": "小三"}, "remember": true})");
  base::write_file_atomic(private_tmp(), "not a folder");
  App& app = open_app();
  EXPECT_EQ(app.state().input_mode, MODE_MANUAL);
  EXPECT_EQ(app.state().manual_form_values, (Json{{"1_size", "小三"}}));
  EXPECT_TRUE(app.state().manual_remember);
  EXPECT_FALSE(app.state().manual_filled);
  EXPECT_FALSE(app.state().profile_confirmed);
  EXPECT_EQ(app.state().profile_path, "");
  ASSERT_EQ(app.state().msgs.size(), 1u);
  EXPECT_TRUE(app.state().msgs[0].starts_with("[手动配置自动载入失败] ")) << app.state().msgs[0];
}

}  // namespace
}  // namespace dvn::gui

namespace dvn::gui {
namespace {

// Each value that the form cannot use keeps the form open with one message
// naming the field, which is marked; nothing is saved or used until the
// field is put right.
TEST_F(ManualDialogTest, RefusesWhatItCannotUseAndKeepsTheFormOpen) {
  open_app();
  struct Case {
    const char* key;
    const char* value;
    const char* name;  // as the message names the field
    // Set for a line value only, whose reading depends on the line type chosen beside it.
    const char* line_type = nullptr;
  };
  const Case cases[] = {
      {"1_before", "abc", "① 一级标题 · 段前间距"},
      {"1_after", "1e400", "① 一级标题 · 段后间距"},
      {"2_before", "-5", "② 二级标题 · 段前间距"},
      {"1_line_val", "2000", "① 一级标题 · 行距值", "固定值(磅)"},
      {"page_top", "-1", "页面边距（留空用通用规范 2.5 厘米） · 上"},
      {"page_bottom", "50", "页面边距（留空用通用规范 2.5 厘米） · 下"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // Has to exist before the form is confirmed: the message box would otherwise hold up the
    // invoke call below. It also records each box it answers.
    dvn::testing::BoxAnswerer boxes(tk());
    bool still_open = false;
    std::string marked, cleared;
    const auto [ok, values] = run(Json::object(), [&](const std::string& win) {
      if (c.line_type != nullptr)
        put(win, std::string(c.key).replace(2, 8, "line_type"), c.line_type);
      put(win, c.key, c.value);
      call({win + ".bar.confirm", "invoke"});
      // Read between the two confirmations: the first is refused and leaves the form open with the
      // field marked, the second, after clearing the field, closes it. One recorded box in all
      // shows that the second raised no message.
      still_open = call({"winfo", "exists", win}) == "1";
      marked = call({control(win, c.key), "cget", "-background"});
      put(win, c.key, "");
      call({win + ".bar.confirm", "invoke"});
    });
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "格式要求有误");
    EXPECT_NE(boxes.seen[0].text.find(std::string(c.name) + "：「" + c.value + "」"),
              std::string::npos)
        << boxes.seen[0].text;
    EXPECT_TRUE(still_open);
    EXPECT_EQ(marked, "#fbeae8");
    EXPECT_TRUE(ok);  // once cleared, the form is taken
    // The cleared field is absent from the result, so the refused text has not slipped through.
    EXPECT_EQ(base::json_get(values, c.key), nullptr);
  }
  EXPECT_FALSE(fs::exists(config_path()));
}

// 「2字符」 in a character field and 「2,5」 in a centimetre field are read
// as 2 字符 and 2.5 厘米, and the profile follows them.
TEST_F(ManualDialogTest, ReadsTheFieldsOwnUnitAndADecimalComma) {
  open_app();
  dvn::testing::BoxAnswerer boxes(tk());
  const auto [ok, values] = run(Json::object(), [&](const std::string& win) {
    put(win, "body_indent", "2字符");
    put(win, "page_left", "2,5");
    // Full-width digits and a full-width point, as a Chinese input method types them, together
    // with the unit; the result is the plain text "2.5".
    put(win, "page_right", "２．５厘米");
    call({win + ".bar.confirm", "invoke"});
  });
  EXPECT_TRUE(boxes.seen.empty());
  ASSERT_TRUE(ok);
  EXPECT_EQ(values["body_indent"], "2");
  EXPECT_EQ(values["page_left"], "2.5");
  EXPECT_EQ(values["page_right"], "2.5");
  // The form hands back cleaned text and the profile turns it into numbers: "2" becomes 2.0 and
  // "2.5" becomes 2.5.
  const Json profile = build_manual_profile(values);
  EXPECT_EQ(profile["levels"]["body"]["indent_chars"], 2.0);
  EXPECT_EQ(profile["spec"]["page"]["left_cm"], 2.5);
  EXPECT_EQ(profile["spec"]["page"]["right_cm"], 2.5);
}

// A remembered value that the form no longer takes is shown, marked, and
// kept until the student changes it.
TEST_F(ManualDialogTest, RememberedValuesThatNoLongerPassAreShownMarked) {
  open_app();
  std::string shown, marked, other;
  run(Json{{"page_top", "50"}, {"page_left", "2.5"}}, [&](const std::string& win) {
    shown = value(win, "page_top");
    marked = call({control(win, "page_top"), "cget", "-background"});
    other = call({control(win, "page_left"), "cget", "-background"});
    // The marked field in view, for the screenshot.
    tk().update();
    // Leaves 120 pixels above the field. The result is held at 0 or more, so a field near the top
    // does not give a negative fraction.
    const int y = std::stoi(call({"winfo", "y", control(win, "page_top")})) - 120;
    call({win + ".body.view", "yview", "moveto",
          static_cast<double>(std::max(y, 0)) / region_height(win)});
    tk().update();
    tk::save_window_png(tk(), win, shot("manual_form_marked_field.png"));
    call({win + ".bar.cancel", "invoke"});
  });
  EXPECT_EQ(shown, "50");
  EXPECT_EQ(marked, "#fbeae8");
  EXPECT_EQ(other, "white");
}

}  // namespace
}  // namespace dvn::gui
