// The confirmation window of an extracted profile, and the note on the
// template's comments that it shows.
#include <memory>
#include <utility>

#include "dvn/base/text.hpp"
#include "dvn/gui/confirm_window.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/profile_confirm.hpp"
#include "dvn/gui/profile_summary.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

// Where the window opens, from the main window's top-left corner.
constexpr int OFFSET_X = 90;
constexpr int OFFSET_Y = 30;
constexpr std::string_view CHOICE_STYLE = "Confirm.TCombobox";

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
  const base::Json* raw = base::json_get(profile, "comment_count");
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

ProfileConfirmWindow::ProfileConfirmWindow(tk::Interp& interp, const Fonts& fonts, std::string root,
                                           GrabStack& grabs)
    : interp_(interp), fonts_(fonts), root_(std::move(root)), grabs_(grabs) {}

ConfirmAnswer ProfileConfirmWindow::ask(const base::Json& profile) {
  tk::Interp& tk = interp_;
  auto answer = std::make_shared<ConfirmAnswer>();

  const std::string win = new_child_path(root_, "confirm");
  tk.call({"toplevel", win, "-background", PAPER});
  DestroyOnFailure guard(tk, win);
  tk.call({"wm", "title", win, CONFIRM_TITLE});
  tk.call({"wm", "transient", win, root_});
  const auto number = [&](std::string_view what, const std::string& of) {
    return std::stoi(tk.call({"winfo", what, of}).text());
  };
  tk.call({"wm", "geometry", win,
           fonts_.geo(620, 620) + "+" + std::to_string(number("rootx", root_) + OFFSET_X) + "+" +
               std::to_string(number("rooty", root_) + OFFSET_Y)});

  build_summary(win, profile);
  // The buttons are packed against the bottom before the form, so that a
  // small window keeps them in view and lets the form shrink instead.
  const std::string bar = child_path(win, "bar");
  tk.call({"frame", bar, "-background", PAPER});
  tk.call({"pack", bar, "-side", "bottom", "-fill", "x", "-pady", 10});
  auto rows = std::make_shared<std::vector<Row>>();
  const std::string canvas = build_form(win, profile, *rows);
  build_buttons(win, bar, rows, answer);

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
  tk.call({"text", summary, "-height", 6, "-wrap", "word", "-font", F_SMALL});
  tk.call({summary, "configure", "-background", "#fbf8f1", "-foreground", INK, "-relief", "flat"});
  tk.call({summary, "configure", "-padx", 10, "-pady", 6, "-highlightthickness", 0});
  tk.call({"pack", summary, "-fill", "x"});
  tk.call({summary, "insert", "end", base::join(profile_summary(profile), "\n")});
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
    const std::string name = child_path(form, "l" + std::to_string(index));
    tk.call({"label", name, "-text", field.label, "-background", PAPER, "-foreground", INK, "-font",
             F_SMALL});
    tk.call({"grid", name, "-row", index, "-column", 0, "-sticky", "e", "-padx", pads(0, 10),
             "-pady", 3});
    const std::string initial = initial_text(profile, field);
    const std::string widget = child_path(form, "f" + std::to_string(index));
    build_field(widget, field, initial);
    tk.call({"grid", widget, "-row", index, "-column", 1, "-sticky", "w", "-pady", 3});
    rows.push_back({&field, widget, initial});
    ++index;
  }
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
      // the user scrolls the form.
      for (const char* sequence : {"<MouseWheel>", "<Button-4>", "<Button-5>"}) {
        tk.call({"bind", widget, sequence, "break"});
      }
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
      [&tk, answer, rows, win](const std::vector<std::string>&) {
        std::vector<Edit> edits;
        for (const Row& row : *rows) {
          const std::string typed = tk.call({row.widget, "get"}).text();
          for (Edit& e : field_edits(*row.field, typed, row.initial)) edits.push_back(std::move(e));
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
