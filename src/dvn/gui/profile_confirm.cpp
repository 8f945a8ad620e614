// The confirmation window of an extracted profile, and the note on the
// template's comments that it shows.
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "dvn/base/text.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/gui/confirm_window.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/profile_confirm.hpp"
#include "dvn/gui/profile_summary.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"

namespace dvn::gui {
namespace {

// A number of an event field (%b, %D); 0 for "??" and other text.
int event_field(const std::string& field) {
  try {
    return std::stoi(field);
  } catch (const std::exception&) {
    return 0;
  }
}

// A refused entry's background, and what a size field takes.
constexpr std::string_view REFUSED_BG = "#fbeae8";
constexpr std::string_view SIZE_TAKES = "字号名（如 小四）或磅数（如 12）";

// Where the window opens, from the main window's top-left corner.
constexpr int OFFSET_X = 90;
constexpr int OFFSET_Y = 30;
constexpr std::string_view CHOICE_STYLE = "Confirm.TCombobox";
// The most summary lines shown at once, and the fewest on a screen too
// short for every row; the rest scroll.
constexpr int SUMMARY_MAX_LINES = 8;
constexpr int SUMMARY_MIN_LINES = 3;
// The most columns of rows: three fit a 1366x768 screen with every row in
// view; a narrower screen takes fewer, and the rows scroll.
constexpr int MAX_COLUMNS = 3;
// The tag of the drop-down that stops the wheel before its class binding.
constexpr std::string_view NO_WHEEL_TAG = "DvnConfirmNoWheel";

// Destroys the window on the way out of a build that failed, so that no
// half-built window keeps the grab.
class DestroyOnFailure {
 public:
  DestroyOnFailure(tk::Interp& interp, std::string win) : interp_(interp), win_(std::move(win)) {}
  ~DestroyOnFailure() {
    if (armed_) interp_.try_call({"destroy", win_});
  }
  DestroyOnFailure(const DestroyOnFailure&) = delete;
  DestroyOnFailure& operator=(const DestroyOnFailure&) = delete;
  void disarm() noexcept { armed_ = false; }

 private:
  tk::Interp& interp_;
  std::string win_;
  bool armed_ = true;
};

}  // namespace

CommentNote comment_note(const base::Json& profile) {
  const base::Json* raw = base::json_get(profile, profile::key::COMMENT_COUNT);
  const std::optional<std::int64_t> count =
      raw != nullptr && !raw->is_boolean() ? base::json_int(*raw) : std::nullopt;
  if (count && *count > 0) {
    return {"#eef4ea", "#b9cdaa", "#3f6b35",
            "已读取学校模板批注 " + std::to_string(*count) +
                " 条 —— 以下要求以【批注】为准（最权威）。"};
  }
  return {"#fbeae8", "#e0b4ae", "#9e3b30",
          "该模板【未检测到批注】。学校批注是最权威的格式要求；无批注时以下要求来自模板样式定义 / "
          "通用规范，可能与学校规定有出入，请仔细核对后再确认。"};
}

ProfileConfirmWindow::ProfileConfirmWindow(tk::Interp& interp, std::string root, GrabStack& grabs)
    : interp_(interp), root_(std::move(root)), grabs_(grabs) {}

ConfirmAnswer ProfileConfirmWindow::ask(const base::Json& profile) {
  tk::Interp& tk = interp_;
  auto answer = std::make_shared<ConfirmAnswer>();

  const std::string win = new_child_path(root_, "confirm");
  tk.call({"toplevel", win, "-background", PAPER});
  DestroyOnFailure guard(tk, win);
  tk.call({"wm", "title", win, CONFIRM_TITLE});
  tk.call({"wm", "transient", win, root_});
  // Out of sight until it has its size (fit).
  tk.call({"wm", "withdraw", win});

  build_summary(win, profile);
  // The buttons are packed against the bottom before the form, so that a
  // small window keeps them in view and lets the form shrink instead.
  const std::string bar = child_path(win, "bar");
  tk.call({"frame", bar, "-background", PAPER});
  tk.call({"pack", bar, "-side", "bottom", "-fill", "x", "-pady", 10});
  auto rows = std::make_shared<std::vector<Row>>();
  const std::string form = build_form(win, profile, *rows);
  build_buttons(win, bar, rows, answer);
  const std::string canvas = fit(win, form, *rows);
  tk.call({"wm", "deiconify", win});

  tk.after(10, canvas, [&tk, canvas] { tk.try_call({canvas, "yview", "moveto", 0}); });

  grabs_.hold(win);
  guard.disarm();
  tk.call({"tkwait", "window", win});
  grabs_.release(win);
  // The main window closing takes this window with it: that is no answer.
  bool main_window_open = false;
  try {
    main_window_open = tk.call({"winfo", "exists", root_}).text() == "1";
  } catch (const tk::TclError&) {
  }
  if (!main_window_open) throw tk::WindowClosed();
  return *answer;
}

void ProfileConfirmWindow::build_summary(const std::string& win, const base::Json& profile) {
  tk::Interp& tk = interp_;
  const auto label = [&](const std::string& path, std::string_view text, std::string_view fg,
                         std::string_view font) {
    tk.call({"label", path, "-text", text, "-background", PAPER, "-foreground", fg, "-font", font});
  };
  label(child_path(win, "heading"), "已提取出学校模板的格式要求", INK, F_DIALOG_TITLE);
  tk.call({"pack", child_path(win, "heading"), "-pady", pads(14, 2)});
  label(child_path(win, "hint"), "请核对是否与学校规定一致；如有不准，可直接修改后确认。", MUTED,
        F_SMALL);
  tk.call({"pack", child_path(win, "hint"), "-pady", pads(0, 6)});

  const CommentNote note = comment_note(profile);
  const std::string note_frame = child_path(win, "note");
  tk.call({"frame", note_frame, "-background", note.background, "-highlightthickness", 1,
           "-highlightbackground", note.border, "-highlightcolor", note.border});
  tk.call({"pack", note_frame, "-fill", "x", "-padx", 16, "-pady", pads(0, 6)});
  const std::string note_text = child_path(note_frame, "text");
  tk.call({"label", note_text, "-text", note.text, "-background", note.background, "-foreground",
           note.foreground, "-font", F_SMALL, "-justify", "left", "-anchor", "w", "-wraplength",
           560});
  tk.call({"pack", note_text, "-fill", "x", "-padx", 10, "-pady", 6});

  const std::string summary_frame = child_path(win, "summary");
  tk.call({"frame", summary_frame, "-background", PANEL, "-highlightthickness", 1,
           "-highlightbackground", LINE, "-highlightcolor", LINE});
  tk.call({"pack", summary_frame, "-fill", "x", "-padx", 16, "-pady", 3});
  const std::string summary = child_path(summary_frame, "text");
  const std::vector<std::string> lines = profile_summary(profile);
  const int shown = std::min(static_cast<int>(lines.size()), SUMMARY_MAX_LINES);
  tk.call({"text", summary, "-height", std::max(shown, 1), "-wrap", "word", "-font", F_SMALL});
  tk.call({summary, "configure", "-background", "#fbf8f1", "-foreground", INK, "-relief", "flat"});
  tk.call({summary, "configure", "-padx", 10, "-pady", 6, "-highlightthickness", 0});
  // The lines that do not fit (more lines, or long ones wrapped) scroll.
  const std::string summary_bar = child_path(summary_frame, "scroll");
  tk.call({"ttk::scrollbar", summary_bar, "-orient", "vertical", "-command",
           tk::Obj::list({summary, "yview"})});
  tk.call({summary, "configure", "-yscrollcommand", tk::Obj::list({summary_bar, "set"})});
  tk.call({"pack", summary_bar, "-side", "right", "-fill", "y"});
  tk.call({"pack", summary, "-side", "left", "-fill", "x", "-expand", 1});
  tk.call({summary, "insert", "end", base::join(lines, "\n")});
  tk.call({summary, "configure", "-state", "disabled"});

  const std::string edit_hint = child_path(win, "edit_hint");
  label(edit_hint, "如需修正，直接修改下列项目（留空表示保持提取结果）", ACCENT, F_SMALL);
  tk.call({"pack", edit_hint, "-anchor", "w", "-padx", pads(18, 0), "-pady", pads(8, 2)});
}

std::string ProfileConfirmWindow::build_form(const std::string& win, const base::Json& profile,
                                             std::vector<Row>& rows) {
  tk::Interp& tk = interp_;
  const std::string area = child_path(win, "form");
  tk.call({"frame", area, "-background", PAPER});
  tk.call({"pack", area, "-fill", "both", "-expand", 1, "-padx", pads(18, 0), "-pady", 3});
  const std::string form = scroll_frame(tk, area, PAPER);
  // A read-only drop-down of the theme is grey like a disabled one; this
  // one can be changed, so it looks like the entries beside it.
  tk.call({"ttk::style", "map", CHOICE_STYLE, "-fieldbackground",
           tk::Obj::list({"readonly", "white"}), "-foreground", tk::Obj::list({"readonly", INK})});
  const std::string canvas = tk::Obj(tk.call({"winfo", "parent", form})).text();

  int index = 0;
  for (const EditField& field : edit_fields()) {
    // Each row a label and its field, placed on the grid by lay_out_rows.
    const std::string name = child_path(form, "l" + std::to_string(index));
    tk.call({"label", name, "-text", field.label, "-background", PAPER, "-foreground", INK, "-font",
             F_SMALL});
    const std::string initial = initial_text(profile, field);
    const std::string widget = child_path(form, "f" + std::to_string(index));
    build_field(widget, field, initial);
    rows.push_back({&field, widget, name, initial});
    ++index;
  }
  // The wheel scrolls the rows over their labels and fields too, as over
  // the form's background.
  const auto wheel = [&tk, canvas](const std::vector<std::string>& f) {
    tk.call({canvas, "yview", "scroll", wheel_units(event_field(f.at(0)), event_field(f.at(1))),
             "units"});
  };
  for (const Row& row : rows) {
    for (const std::string& target : {row.widget, row.label}) {
      for (const char* sequence : {"<MouseWheel>", "<Button-4>", "<Button-5>"}) {
        tk.bind(target, sequence, {"%b", "%D"}, wheel);
      }
    }
  }
  return form;
}

void ProfileConfirmWindow::lay_out_rows(const std::vector<Row>& rows, int columns) {
  tk::Interp& tk = interp_;
  const int count = static_cast<int>(rows.size());
  const int per_column = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    const int grid_row = i % per_column;
    const int column = 2 * (i / per_column);
    tk.call({"grid", row.label, "-row", grid_row, "-column", column, "-sticky", "e", "-padx",
             pads(column == 0 ? 0 : 14, 8), "-pady", 3});
    tk.call({"grid", row.widget, "-row", grid_row, "-column", column + 1, "-sticky", "w", "-padx",
             pads(0, 12), "-pady", 3});
  }
}

std::string ProfileConfirmWindow::fit(const std::string& win, const std::string& form,
                                      const std::vector<Row>& rows) {
  tk::Interp& tk = interp_;
  const auto number = [&](std::string_view what, const std::string& of) {
    return std::stoi(tk.call({"winfo", what, of}).text());
  };
  const std::string canvas = tk.call({"winfo", "parent", form}).text();
  const int want_x = number("rootx", root_) + OFFSET_X;
  const int want_y = number("rooty", root_) + OFFSET_Y;
  const int screen_w = number("screenwidth", win);
  const int screen_h = number("screenheight", win);
  // The size the window asks for, its form's view asking for the whole
  // form, and where that goes on the screen.
  const auto placement = [&] {
    tk.call({"update", "idletasks"});
    tk.call({canvas, "configure", "-width", number("reqwidth", form), "-height",
             number("reqheight", form)});
    tk.call({"update", "idletasks"});
    return fit_dialog(want_x, want_y, number("reqwidth", win), number("reqheight", win), screen_w,
                      screen_h);
  };
  // The most columns whose window fits the screen's width.
  DialogPlacement place{};
  for (int columns = MAX_COLUMNS; columns >= 1; --columns) {
    lay_out_rows(rows, columns);
    place = placement();
    if (place.width == number("reqwidth", win)) break;
  }
  // A screen too short for every row takes lines of the summary first, so
  // that more rows show.
  if (const int short_by = number("reqheight", win) - place.height; short_by > 0) {
    const std::string summary = child_path(child_path(win, "summary"), "text");
    const int lines = std::stoi(tk.call({summary, "cget", "-height"}).text());
    const int line_height =
        std::max(1, std::stoi(tk.call({"font", "metrics", F_SMALL, "-linespace"}).text()));
    const int fewer =
        std::min(lines - SUMMARY_MIN_LINES, (short_by + line_height - 1) / line_height);
    if (fewer > 0) {
      tk.call({summary, "configure", "-height", lines - fewer});
      place = placement();
    }
  }
  // Cut to the screen, the rows scroll; the buttons, packed first, stay in
  // view.
  tk.call({"wm", "geometry", win,
           std::to_string(place.width) + "x" + std::to_string(place.height) + "+" +
               std::to_string(place.x) + "+" + std::to_string(place.y)});
  return canvas;
}

void ProfileConfirmWindow::build_field(const std::string& widget, const EditField& field,
                                       const std::string& initial) {
  tk::Interp& tk = interp_;
  switch (field.kind) {
    case EditKind::align: {
      std::vector<std::string> names;
      for (const Alignment& a : ALIGN_DISPLAY) names.emplace_back(a.display);
      tk.call({"ttk::combobox", widget, "-state", "readonly", "-width", 20, "-font", F_SMALL,
               "-values", tk::Obj::list(names), "-style", CHOICE_STYLE});
      tk.call({widget, "set", initial});
      // The class binding of a drop-down changes its value on the wheel,
      // even when it is read-only: a value must not change unseen while
      // the user scrolls the form. A tag between the widget (whose own
      // binding scrolls the form) and its class ends the event.
      for (const char* sequence : {"<MouseWheel>", "<Button-4>", "<Button-5>"}) {
        tk.call({"bind", NO_WHEEL_TAG, sequence, "break"});
      }
      tk.call({"bindtags", widget,
               tk::Obj::list({widget, std::string(NO_WHEEL_TAG), "TCombobox",
                              tk.call({"winfo", "toplevel", widget}).text(), "all"})});
      break;
    }
    case EditKind::ref: {
      const bool present = initial == REF_PRESENT;
      const std::string_view fg = present ? OKC : MUTED;
      tk.call({"entry", widget, "-width", 28, "-font", F_SMALL, "-relief", "flat"});
      tk.call({widget, "configure", "-borderwidth", 0, "-highlightthickness", 0});
      tk.call({widget, "configure", "-background", PAPER, "-disabledbackground", PAPER});
      tk.call({widget, "configure", "-foreground", fg, "-disabledforeground", fg});
      tk.call({widget, "insert", 0, initial});
      tk.call({widget, "configure", "-state", "disabled"});
      break;
    }
    case EditKind::text:
      tk.call(
          {"entry", widget, "-width", 22, "-font", F_SMALL, "-relief", "solid", "-borderwidth", 1});
      tk.call({widget, "insert", 0, initial});
      break;
  }
}

void ProfileConfirmWindow::build_buttons(const std::string& win, const std::string& bar,
                                         const std::shared_ptr<const std::vector<Row>>& rows,
                                         const std::shared_ptr<ConfirmAnswer>& answer) {
  tk::Interp& tk = interp_;
  const std::string confirm = tk.add_command(
      [&tk, answer, rows, win, root = root_](const std::vector<std::string>&) {
        std::vector<Edit> edits;
        std::vector<FieldRefusal> refused;
        for (const Row& row : *rows) {
          const std::string typed = tk.call({row.widget, "get"}).text();
          std::optional<FieldRule> rule;
          const bool bad = field_refused(*row.field, typed, row.initial, rule);
          if (row.field->kind == EditKind::text) {
            tk.call({row.widget, "configure", "-background", bad ? REFUSED_BG : "white"});
          }
          if (bad) {
            refused.push_back({row.widget, row.field->label, std::string(base::strip(typed)),
                               rule ? rule_text(*rule) : std::string(SIZE_TAKES)});
          }
          for (Edit& e : field_edits(*row.field, typed, row.initial)) edits.push_back(std::move(e));
        }
        if (!refused.empty()) {
          // Nothing is written: the window stays open.
          show_message(tk, root, MessageIcon::error, "格式要求有误", refusal_message(refused));
          return std::string();
        }
        answer->ok = true;
        answer->edits = std::move(edits);
        tk.call({"destroy", win});
        return std::string();
      },
      win);
  const std::string abandon = tk.add_command(
      [&tk, answer, win](const std::vector<std::string>&) {
        answer->ok = false;
        answer->edits.clear();
        tk.call({"destroy", win});
        return std::string();
      },
      win);
  tk.call({"ttk::button", child_path(bar, "ok"), "-text", "确认，使用此要求", "-style",
           STYLE_PRIMARY, "-command", confirm});
  tk.call({"ttk::button", child_path(bar, "abandon"), "-text", "放弃（不使用画像）", "-command",
           abandon});
  for (const char* b : {"ok", "abandon"}) {
    tk.call({"pack", child_path(bar, b), "-side", "left", "-padx", 6});
  }
}

}  // namespace dvn::gui
