// The manual format form's window and its button.
#include "dvn/gui/manual_dialog.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/form_numbers.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/manual_window.hpp"
#include "dvn/gui/profile_edits.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

// The refusal box of the form.
constexpr std::string_view REFUSED_TITLE = "格式要求有误";
// The background of a refused entry, and of the others.
constexpr std::string_view REFUSED_BG = "#fbeae8";
constexpr std::string_view ENTRY_BG = "white";

// Marks the number entries of `refused` and clears the mark of the others.
template <class Controls>
void mark_refused(tk::Interp& tk, const Controls& controls,
                  const std::vector<FieldRefusal>& refused) {
  // Tick boxes are skipped by their flag and drop-downs by their window class: a themed combobox
  // is not of class "Entry" and has no -background option, so configuring it this way would raise
  // a Tcl error. An entry whose key is not in `refused` gets the plain colour back, which is how
  // an earlier mark goes away.
  for (const auto& c : controls) {
    if (c.tick || tk.call({"winfo", "class", c.widget}).text() != "Entry") continue;
    bool bad = false;
    for (const FieldRefusal& r : refused) bad = bad || r.key == c.key;
    tk.call({c.widget, "configure", "-background", bad ? REFUSED_BG : ENTRY_BG});
  }
}

constexpr std::string_view TITLE = "手动填写格式要求";
constexpr std::string_view HEADLINE = "没有学校模板？手动录入格式要求";
constexpr std::string_view HINT_LINE =
    "留空的项按通用规范处理；字体可下拉选择，也可直接输入特殊字体。";
constexpr std::string_view REF_DEFAULT_TEXT = "使用 GB/T 7714 默认格式（下方参考文献项无需填写）";
constexpr std::string_view REMEMBER_TEXT = "记住此手动配置";
constexpr std::string_view CONFIRM_TEXT = "确定，使用此格式";
constexpr std::string_view CANCEL_TEXT = "取消";
constexpr std::string_view DEFAULT_EN_FONT = "Times New Roman";
constexpr std::string_view GLOBAL_EN_FONT_KEY = "global_en_font";
// This key is no row of the form. The confirm button adds it to the values to carry the remember
// box back to open(), which takes it out again before the values are stored, compared or hashed.
constexpr std::string_view REMEMBER_KEY = "_remember";

constexpr std::string_view SECTION_BG = "#eef1ea";
constexpr std::string_view SECTION_FG = "#3f5a35";
constexpr std::string_view HINT_FG = "#9a9486";
// In pixels: both the width at which hints are broken and the least width of the hint column, so
// the two have to stay equal.
constexpr int HINT_WRAP = 200;
// The space at either side of the form's body.
constexpr int BODY_PADX = 16;

// The sections that open and close the rows the reference default box
// hides, found by a part of their text.
constexpr std::string_view REF_BLOCK_START = "参考文献·标题";
constexpr std::string_view REF_BLOCK_END = "页面边距";

// Tk on X11 traditionally reports the wheel as presses of buttons 4 and 5, other platforms as
// MouseWheel with a delta, so all three are bound.
constexpr std::string_view WHEEL_SEQUENCES[] = {"<MouseWheel>", "<Button-4>", "<Button-5>"};

// An integer field of an event ("??" where the event has none) as a number.
int event_number(const std::string& field) {
  char* end = nullptr;
  const long value = std::strtol(field.c_str(), &end, 10);
  return end != field.c_str() && *end == '\0' ? static_cast<int>(value) : 0;
}

// The text of `key` in `values`, or "" when it holds none.
std::string text_of(const base::Json& values, std::string_view key) {
  const base::Json* v = base::json_get(values, key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// A box is ticked by true or by text that is not empty.
bool ticked_by(const base::Json& values, std::string_view key) {
  const base::Json* v = base::json_get(values, key);
  // For example true and "1" tick the box; false, "", a number and a missing key leave it clear.
  return v != nullptr &&
         (*v == true || (v->is_string() && !v->get_ref<const std::string&>().empty()));
}

}  // namespace

// Apart from the root path and the link, the arguments are kept as references, so the interpreter,
// fonts, state, grab stack and cards must outlive this object. No widget is made until ask() runs.
ManualFormWindow::ManualFormWindow(tk::Interp& interp, const Fonts& fonts, std::string root,
                                   AppState& state, GrabStack& grabs, AppLink link,
                                   FileCard& file_card, ProcessingCard& card)
    : interp_(interp),
      fonts_(fonts),
      root_(std::move(root)),
      state_(state),
      grabs_(grabs),
      link_(std::move(link)),
      file_card_(file_card),
      card_(card) {}

// Builds the window hidden, shows it, then blocks in a nested event loop until it is destroyed.
// The button callbacks and this function share one Outcome, which is how the entered values get
// out of a window that no longer exists. On success the returned values still contain
// REMEMBER_KEY; otherwise the map is empty.
std::pair<bool, ManualFormValues> ManualFormWindow::ask(const base::Json& init_in) {
  tk::Interp& tk = interp_;
  auto result = std::make_shared<Outcome>();

  base::Json init = init_in.is_object() ? init_in : base::Json::object();
  // Only an empty or missing font is filled in, so a font the user chose stays. It works on the
  // copy `init`, and the caller's values are not changed.
  if (text_of(init, GLOBAL_EN_FONT_KEY).empty()) init[GLOBAL_EN_FONT_KEY] = DEFAULT_EN_FONT;

  const std::string win = new_child_path(root_, "manual");
  tk.call({"toplevel", win, "-background", PAPER});
  tk.call({"wm", "title", win, TITLE});
  tk.call({"wm", "transient", win, root_});
  tk.call({"wm", "withdraw", win});  // shown once placed

  const std::string headline = child_path(win, "title");
  tk.call({"label", headline, "-text", HEADLINE, "-font", F_DIALOG_TITLE, "-foreground", INK,
           "-background", PAPER});
  tk.call({"pack", headline, "-pady", pads(12, 2)});
  const std::string hint = child_path(win, "hint");
  tk.call({"label", hint, "-text", HINT_LINE, "-font", F_SMALL, "-foreground", MUTED, "-background",
           PAPER});
  tk.call({"pack", hint, "-pady", pads(0, 4)});

  // The bottom bar is packed before the body, so that a window made
  // smaller than it asks for (a small screen) keeps its buttons and lets
  // the form scroll.
  const std::string bar = child_path(win, "bar");
  tk.call({"frame", bar, "-background", PAPER});
  tk.call({"pack", bar, "-side", "bottom", "-fill", "x", "-padx", 16, "-pady", 10});

  const auto [canvas, form] = build_body(win);
  // The variables live as long as the window; they are removed when it has
  // closed.
  const std::string var_stem = "::dvn::" + win.substr(1) + "_";
  // The stem drops the window path's leading dot: for a window ".manual" it is "::dvn::manual_",
  // and a row with key "k" then uses "::dvn::manual_k". The rows have to exist before the next two
  // calls, which work on the controls and widget paths collected here.
  const FormRows rows = build_rows(form, init, var_stem);
  bind_ref_default(win, form, var_stem, rows);
  // Remembered values that the form no longer takes are shown marked.
  mark_refused(tk, rows.controls, manual_form_refusals(init));
  tk.after(10, win, [&tk, canvas = canvas] {
    tk.call({canvas, "yview", "moveto", 0});
    tk.call({canvas, "xview", "moveto", 0});
  });

  const std::string remember_var = var_stem + std::string(REMEMBER_KEY);
  build_bar(win, bar, rows.controls, remember_var, result);
  place(win, form);
  tk.call({"wm", "deiconify", win});

  // The grab is held before waiting, so that the rest of the program takes no input while the form
  // is open. tkwait keeps handling events, so other callbacks, including those of this form, run
  // before it returns.
  grabs_.hold(win);
  tk.call({"tkwait", "window", win});
  grabs_.release(win);
  // Tcl variables are not removed along with the widgets that use them, so they are unset by hand.
  // The trace on the reference box listens for writes only and does not run here.
  for (const Control& c : rows.controls) tk.try_call({"unset", "-nocomplain", c.var});
  tk.try_call({"unset", "-nocomplain", remember_var});

  if (!result->ok) return {false, base::Json::object()};
  return {true, std::move(result->values)};
}

// Tk cannot scroll a frame, so the rows go into a frame embedded as an item in a canvas, and the
// canvas is what scrolls. Returns the paths of the canvas and of that inner frame.
std::pair<std::string, std::string> ManualFormWindow::build_body(const std::string& win) {
  tk::Interp& tk = interp_;
  const std::string body = child_path(win, "body");
  tk.call({"frame", body, "-background", PAPER});
  tk.call({"pack", body, "-fill", "both", "-expand", 1, "-padx", BODY_PADX, "-pady", 2});
  const std::string canvas = child_path(body, "view");
  const std::string scrollbar = child_path(body, "scroll");
  tk.call({"canvas", canvas, "-background", PAPER, "-highlightthickness", 0});
  // The command is passed as a list because Tk appends its own words to it, for example "moveto
  // 0.5", before running it.
  tk.call({"ttk::scrollbar", scrollbar, "-orient", "vertical", "-command",
           tk::Obj::list({canvas, "yview"})});
  tk.call({canvas, "configure", "-yscrollcommand", tk::Obj::list({scrollbar, "set"})});
  // A form wider than the screen allows (large text on a small screen)
  // scrolls sideways too.
  const std::string hbar = child_path(body, "hscroll");
  tk.call({"ttk::scrollbar", hbar, "-orient", "horizontal", "-command",
           tk::Obj::list({canvas, "xview"})});
  tk.call({canvas, "configure", "-xscrollcommand", tk::Obj::list({hbar, "set"})});
  // The packing order decides the layout: the horizontal bar first takes the full bottom edge, the
  // vertical bar then the right edge above it, and the canvas the remainder. Packed last, the
  // canvas is also the one that gives way when space is short.
  tk.call({"pack", hbar, "-side", "bottom", "-fill", "x"});
  tk.call({"pack", scrollbar, "-side", "right", "-fill", "y"});
  tk.call({"pack", canvas, "-side", "left", "-fill", "both", "-expand", 1});
  const std::string form = child_path(canvas, "form");
  tk.call({"frame", form, "-background", PAPER});
  tk.call({canvas, "create", "window", 0, 0, "-anchor", "nw", "-window", form});
  // The scroll region does not follow the embedded frame by itself. Each size change of the form
  // sets it to the bounding box of the canvas items; without this the bars would keep an outdated
  // range.
  tk.bind(form, "<Configure>", {}, [&tk, canvas](const std::vector<std::string>&) {
    tk.call({canvas, "configure", "-scrollregion", tk.call({canvas, "bbox", "all"})});
  });
  const auto wheel = [&tk, canvas](const std::vector<std::string>& f) {
    tk.call({canvas, "yview", "scroll",
             manual_form_wheel_units(event_number(f.at(0)), event_number(f.at(1))), "units"});
  };
  for (const std::string& target : {canvas, form}) {
    for (const std::string_view sequence : WHEEL_SEQUENCES) {
      tk.bind(target, sequence, {"%b", "%D"}, wheel);
    }
  }
  // Keeps the hint column's width even when the rows with hints are hidden, so the form does not
  // become narrower than this allows.
  tk.call({"grid", "columnconfigure", form, 2, "-minsize", HINT_WRAP});
  return {canvas, form};
}

// Walks the form table once and collects two things: the controls, later read by the confirm
// button, and the paths of all widgets in the reference block, later hidden or shown together.
// Sections use up a grid row too, so the row number equals the position in the table.
ManualFormWindow::FormRows ManualFormWindow::build_rows(const std::string& form,
                                                        const base::Json& init,
                                                        const std::string& var_stem) {
  // One grid row each, in table order.
  FormRows rows;
  bool in_ref_block = false;
  int grid_row = 0;
  for (const FormRow& row : manual_form()) {
    const int r = grid_row++;
    std::vector<std::string> made;
    if (row.is_section()) {
      made = build_section(form, row, r);
      // The flag changes before the heading itself is added below. The opening heading therefore
      // belongs to the block and is hidden with it, while the closing heading has already ended
      // the block and stays visible.
      if (row.display.find(REF_BLOCK_START) != std::string_view::npos) in_ref_block = true;
      if (row.display.find(REF_BLOCK_END) != std::string_view::npos) in_ref_block = false;
    } else {
      made = build_input(form, row, r, init, var_stem, rows.controls);
      if (row.kind == "ref_default") continue;  // never part of the block it hides
    }
    if (in_ref_block) rows.ref_detail.insert(rows.ref_detail.end(), made.begin(), made.end());
  }
  return rows;
}

// A section has no key, so its widget is named by its row number, which is unique within the form.
// The label spans all three columns: label, control and hint.
std::vector<std::string> ManualFormWindow::build_section(const std::string& form,
                                                         const FormRow& row, int r) {
  const std::string label = child_path(form, "s" + std::to_string(r));
  interp_.call({"label", label, "-text", row.display, "-background", SECTION_BG, "-foreground",
                SECTION_FG, "-font", F_SMALL_B, "-anchor", "w"});
  interp_.call({"grid", label, "-row", r, "-column", 0, "-columnspan", 3, "-sticky", "ew", "-padx",
                4, "-pady", pads(8, 3)});
  return {label};
}

// Makes one row's label, control and optional hint, and returns their paths so that build_rows can
// hide them as a unit. The row must have a key, which is dereferenced untested and names the
// widgets and the Tcl variable. The control is also appended to `controls`.
std::vector<std::string> ManualFormWindow::build_input(const std::string& form, const FormRow& row,
                                                       int r, const base::Json& init,
                                                       const std::string& var_stem,
                                                       std::vector<Control>& controls) {
  tk::Interp& tk = interp_;
  std::vector<std::string> made;
  const std::string& key = *row.key;
  const std::string label = child_path(form, "l_" + key);
  tk.call({"label", label, "-text", row.display, "-font", F_SMALL, "-foreground", INK,
           "-background", PAPER});
  tk.call(
      {"grid", label, "-row", r, "-column", 0, "-sticky", "e", "-padx", pads(0, 8), "-pady", 3});
  made.push_back(label);

  const std::string control = child_path(form, "c_" + key);
  const std::string var = var_stem + key;
  const FormKind* kind = find_form_kind(row.kind.value_or(""));
  const bool is_ref_default = row.kind == "ref_default";
  const bool tick = kind != nullptr && kind->control == FormControl::tick;
  // The kind picks the control: a tick box, a drop-down for the choice kinds, or a plain entry. A
  // kind that the table does not know ends up as an entry as well. In each case the variable is
  // set before the widget is made, so the widget shows the stored value from the start.
  if (tick) {
    tk.call({"set", var, ticked_by(init, key) ? 1 : 0});
    // A checkbutton writes 1 and 0 unless told otherwise, which is why the confirm button and the
    // reference box compare the variable with "1".
    tk::Words words{"checkbutton", control, "-variable", var};
    words.insert(words.end(),
                 {"-background", PAPER, "-activebackground", PAPER, "-highlightthickness", 0});
    if (is_ref_default) words.insert(words.end(), {"-text", REF_DEFAULT_TEXT});
    tk.call(words);
  } else if (kind != nullptr && kind->control != FormControl::number_entry) {
    tk.call({"set", var, text_of(init, key)});
    std::vector<std::string> choices(kind->choices.begin(), kind->choices.end());
    // An editable choice accepts typed text besides its list and is wider; the others are
    // read-only, so the user can only pick from the list.
    const bool editable = kind->control == FormControl::editable_choice;
    tk.call({"ttk::combobox", control, "-textvariable", var, "-width", editable ? 20 : 12, "-font",
             F_SMALL, "-values", tk::Obj::list(choices), "-state",
             editable ? "normal" : "readonly"});
    // The wheel over a drop-down neither changes its value nor scrolls
    // the form: the literal "break" ends the event before the
    // drop-down's own binding.
    for (const std::string_view sequence : WHEEL_SEQUENCES) {
      tk.call({"bind", control, sequence, "break"});
    }
  } else {
    tk.call({"set", var, text_of(init, key)});
    tk.call({"entry", control, "-textvariable", var, "-width", 12, "-font", F_SMALL, "-relief",
             "solid", "-borderwidth", 1});
  }
  tk.call({"grid", control, "-row", r, "-column", 1, "-sticky", "w", "-pady", 3});
  made.push_back(control);
  controls.push_back({key, var, tick, control});

  // The reference box has its explanation as its own text, so a hint of that row is not shown.
  if (!is_ref_default && row.hint && !row.hint->empty()) {
    const std::string grey = child_path(form, "h_" + key);
    // Broken where Chinese text may break, never before its punctuation.
    const std::string hint = wrap_lines(*row.hint, font_measure(tk, F_FOOT), HINT_WRAP);
    tk.call({"label", grey, "-text", hint, "-font", F_FOOT, "-foreground", HINT_FG, "-background",
             PAPER, "-wraplength", HINT_WRAP, "-justify", "left"});
    tk.call(
        {"grid", grey, "-row", r, "-column", 2, "-sticky", "w", "-padx", pads(6, 0), "-pady", 3});
    made.push_back(grey);
  }
  return made;
}

void ManualFormWindow::bind_ref_default(const std::string& win, const std::string& form,
                                        const std::string& var_stem, const FormRows& rows) {
  // The box hides the reference rows while ticked; the hidden controls keep
  // their values and come back with them.
  tk::Interp& tk = interp_;
  const std::string ref_var = var_stem + std::string(REF_USE_DEFAULT_KEY);
  const bool has_ref_box =
      std::any_of(rows.controls.begin(), rows.controls.end(),
                  [](const Control& c) { return c.key == REF_USE_DEFAULT_KEY; });
  // Without the box there is no variable to watch, and without detail rows "grid" would be called
  // with no widget.
  if (!has_ref_box || rows.ref_detail.empty()) return;
  const auto apply_ref_state = [&tk, ref_var, ref_detail = rows.ref_detail, form] {
    const bool hide = tk.call({"set", ref_var}).text() == "1";
    // "grid remove" remembers each widget's row, column and padding, so "grid configure" with
    // nothing but the paths puts it back where it was. "grid forget" would lose those settings.
    tk::Words words{"grid", hide ? "remove" : "configure"};
    words.insert(words.end(), ref_detail.begin(), ref_detail.end());
    tk.call(words);
    // Triggers the binding made in build_body, so that the scroll region is set again after rows
    // were hidden or shown.
    tk.call({"event", "generate", form, "<Configure>"});
  };
  const std::string trace = tk.add_command(
      [apply_ref_state](const std::vector<std::string>&) {
        apply_ref_state();
        return std::string();
      },
      win);
  // A write trace reacts to every change of the variable, whether by mouse, keyboard or script.
  // The words Tcl passes to the command are not needed, since the state is read from the variable
  // itself.
  tk.call({"trace", "add", "variable", ref_var, "write", trace});
  // build_input set the variable before the trace existed, so the starting state has to be applied
  // once by hand.
  apply_ref_state();
}

void ManualFormWindow::build_bar(const std::string& win, const std::string& bar,
                                 const std::vector<Control>& controls,
                                 const std::string& remember_var,
                                 const std::shared_ptr<Outcome>& result) {
  // The remember box at the left, the buttons at the right.
  tk::Interp& tk = interp_;
  // Starts from the choice made at the last confirmation, not from the form values, which never
  // hold it at this point.
  tk.call({"set", remember_var, state_.manual_remember ? 1 : 0});
  const std::string remember = child_path(bar, "remember");
  tk.call({"checkbutton", remember, "-text", REMEMBER_TEXT, "-font", F_SMALL, "-variable",
           remember_var, "-background", PAPER, "-activebackground", PAPER, "-highlightthickness",
           0});
  tk.call({"pack", remember, "-side", "left", "-padx", 4, "-pady", 4});
  // The callback owns copies of the control list, the names and the shared outcome, so it depends
  // on no local variable of build_bar, which has returned long before a click.
  const std::string on_confirm = tk.add_command(
      [&tk, result, controls, remember_var, win, root = root_](const std::vector<std::string>&) {
        base::Json entered = base::Json::object();
        for (const Control& c : controls) {
          // Everything is read through the variables, so rows hidden by the reference box are
          // included with the values they had. Ticks become booleans and all other fields stay
          // text until form_values has processed them.
          const std::string value = tk.call({"set", c.var}).text();
          if (c.tick) {
            entered[c.key] = value == "1";
          } else {
            entered[c.key] = value;
          }
        }
        const ManualFormValues values = form_values(entered);
        const std::vector<FieldRefusal> refused = manual_form_refusals(values);
        // Runs before the test for refusals, so marks from an earlier attempt are also cleared on
        // fields that have since been corrected.
        mark_refused(tk, controls, refused);
        if (!refused.empty()) {
          // Nothing is saved or used: the form stays open.
          show_message(tk, root, MessageIcon::error, REFUSED_TITLE, refusal_message(refused));
          return std::string();
        }
        result->values = with_numbers_read(values);
        result->ok = true;
        // Has to follow the assignment of `values` above, which would otherwise replace the entry,
        // and to precede the destroy below, which is what ends the wait in ask().
        result->values[REMEMBER_KEY] = tk.call({"set", remember_var}).text() == "1";
        tk.call({"destroy", win});
        return std::string();
      },
      win);
  const std::string on_cancel = tk.add_command(
      [&tk, result, win](const std::vector<std::string>&) {
        result->ok = false;
        tk.call({"destroy", win});
        return std::string();
      },
      win);
  const std::string confirm = child_path(bar, "confirm");
  const std::string cancel = child_path(bar, "cancel");
  tk.call({"ttk::button", confirm, "-text", CONFIRM_TEXT, "-style", STYLE_PRIMARY, "-command",
           on_confirm});
  // Widgets packed to the right fill from the edge inwards: the confirm button comes first and
  // sits outermost, with cancel to its left.
  tk.call({"pack", confirm, "-side", "right", "-padx", 6, "-pady", 6});
  tk.call({"ttk::button", cancel, "-text", CANCEL_TEXT, "-command", on_cancel});
  tk.call({"pack", cancel, "-side", "right", "-padx", 6, "-pady", 6});
}

// Asks Tk for the sizes and the position of the main window, lets manual_form_placement choose the
// rectangle and applies it. The window is still withdrawn, so the user does not see it jump. All
// rows must be built before this, because their requested width counts.
void ManualFormWindow::place(const std::string& win, const std::string& form) {
  const auto number = [this](std::string_view what, const std::string& of) {
    return std::stoi(interp_.call({"winfo", what, of}).text());
  };
  // Wide enough for the whole form beside its scroll bar, with the body's
  // padding, where the screen allows.
  interp_.call({"update", "idletasks"});
  const std::string body = child_path(win, "body");
  // The body's padding counts on both sides, plus 4 pixels to spare: a form of 600 and a scroll
  // bar of 16 give 600 + 16 + 32 + 4 = 652. The requested widths are only up to date because the
  // idle tasks ran first.
  const int form_w =
      number("reqwidth", form) + number("reqwidth", child_path(body, "scroll")) + 2 * BODY_PADX + 4;
  const DialogPlacement place = manual_form_placement(
      fonts_.scale(), number("rootx", root_), number("rooty", root_), number("screenwidth", win),
      number("screenheight", win), dpi_factor(interp_, win), form_w);
  // The result has the form "652x700+100+50". A negative position gives "+-20", which Tk reads as
  // 20 pixels beyond the left or top screen edge.
  interp_.call({"wm", "geometry", win,
                std::to_string(place.width) + "x" + std::to_string(place.height) + "+" +
                    std::to_string(place.x) + "+" + std::to_string(place.y)});
}

// Runs the form and carries a confirmation through: store the values, save or delete the
// remembered form, write the profile, then tell the application. A cancelled form leaves the state
// untouched.
void ManualFormWindow::open() {
  // A step may open its confirmation window meanwhile.
  if (state_.running) return;
  auto [ok, values] = ask(state_.manual_form_values);
  if (!ok) return;
  const base::Json* remember = base::json_get(values, REMEMBER_KEY);
  const bool keep = remember != nullptr && *remember == true;
  // Removed before the comparison and before the file name is computed. Otherwise ticking or
  // clearing the remember box alone would count as changed requirements and give the profile
  // another name.
  values.erase(std::string(REMEMBER_KEY));
  // Other values make another profile: what came from the earlier one goes.
  const bool changed = !state_.manual_filled || values != state_.manual_form_values;
  // Must come after `changed` is computed, which still needs the previous values.
  state_.manual_form_values = values;
  state_.manual_remember = keep;
  // Confirming without the box ticked also deletes a form remembered earlier, so a later start
  // does not bring back values the user no longer wants kept.
  if (keep) {
    save_config(values);
  } else {
    delete_config();
  }
  const base::Json profile = build_manual_profile(values);
  try {
    const std::filesystem::path path = base::private_temp_dir() / manual_profile_file_name(values);
    // The profile path and the flags are set only once the file is written. If writing throws,
    // they keep what they had before.
    write_profile_file(path, profile);
    state_.manual_profile_path = base::path_utf8(path);
    state_.manual_filled = true;
    // The path is posted ahead of the refreshes, since those concern the profile it names. It is
    // captured by value because `path` is a local of this block.
    link_.post([path = base::path_utf8(path)](App& app) { app.state().profile_path = path; });
    state_.profile_confirmed = true;
    link_.post([](App& app) { app.file_card().update_profile_box(); });
    link_.post([changed](App& app) {
      // Confirming the same values again only refreshes the wizard; results already obtained with
      // this profile need not be given up.
      if (changed) {
        app.processing().follow_inputs(InputChange::requirements);
      } else {
        app.processing().refresh_wizard();
      }
    });
    link_.post([](App& app) { app.file_card().refresh_manual_status(); });
  } catch (const std::exception& e) {
    // The debug log gets the raw exception text, the user a message made by user_error_text.
    link_.debug(std::string("[手动画像构建失败] ") + e.what());
    show_message(interp_, root_, MessageIcon::error, "构建失败",
                 base::user_error_text(
                     e, {}, std::string(base::DETAIL_BOX_MARK) + "手动格式画像生成失败："));
  }
}

}  // namespace dvn::gui
