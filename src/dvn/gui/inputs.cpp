// The behaviour behind the file card: the two file choosers, the switch
// between the template and the manual form as the source of the
// requirements, the manual-form button's looks and the loaded-profile strip.
// Whether a row is shown is asked of the packer, not of the screen: a row
// of an iconified window is packed but not mapped.
#include <filesystem>
#include <system_error>

#include "dvn/base/text.hpp"
#include "dvn/gui/file_card.hpp"
#include "dvn/gui/paths.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

// The manual-form button and the label beside it, unfilled and filled.
struct ManualLook {
  std::string_view text, bg, fg, active_bg, active_fg, status;
};
constexpr ManualLook MANUAL_UNFILLED{
    "手动填写格式要求 ›", "#e3a93b", "#5a3d12", "#f0bf5e", "#5a3d12", ""};
constexpr ManualLook MANUAL_FILLED{"重新填写格式 ›", "#f0e7d2", "#6f5526",
                                   "#e3dccb",        "#6f5526", "✓ 已填写手动格式（点此修改）"};

bool is_packed(tk::Interp& tk, std::string_view widget) {
  return tk.call({"winfo", "manager", widget}).text() == "pack";
}

// Packs `widget` right after `anchor` with fill x, padx 14 and pady
// (`before`, `after`).
void pack_after(tk::Interp& tk, std::string_view widget, std::string_view anchor, int before,
                int after) {
  tk.call(
      {"pack", widget, "-after", anchor, "-fill", "x", "-padx", 14, "-pady", pads(before, after)});
}

// A file row's description label and its summary line (mark and text).
struct ChosenLabels {
  const std::string &name, &dot, &lbl;
  std::string_view chosen;  // the summary's text once a file is chosen
};

// Opens the file chooser titled `title` over `parent`; a chosen file is
// shown by its name in `labels.name` and marked as chosen in the summary
// line. Returns the path, nullopt when cancelled (nothing changes then).
std::optional<std::string> choose_file(tk::Interp& tk, FileDialogs& dialogs,
                                       const std::string& parent, std::string_view title,
                                       const ChosenLabels& labels) {
  auto path = dialogs.open_file(parent, title, WORD_FILE_TYPES);
  if (!path) return std::nullopt;
  tk.call({labels.name, "configure", "-text", file_name(*path), "-foreground", INK});
  tk.call({labels.dot, "configure", "-text", "✓", "-foreground", OKC});
  tk.call({labels.lbl, "configure", "-text", labels.chosen, "-foreground", INK});
  return path;
}

}  // namespace

// A step works on the inputs it started with: while it runs, the calls
// that change one (a click that came before the controls were disabled, a
// key) do nothing.

void FileCard::pick_input() {
  if (state_.running) return;
  const auto path =
      choose_file(interp_, *services_.dialogs, root_, "选择待处理论文",
                  {widgets_.thesis_name, widgets_.thesis_dot, widgets_.thesis_lbl, "论文已选择"});
  if (!path) return;
  state_.thesis_path = *path;
  // The check and the fix of the earlier thesis are not this one's.
  actions_.inputs_changed(InputChange::thesis);
}

void FileCard::pick_template() {
  if (state_.running) return;
  const auto path =
      choose_file(interp_, *services_.dialogs, root_, "选择学校模板",
                  {widgets_.template_name, widgets_.tpl_dot, widgets_.tpl_lbl, "模板已选择"});
  if (!path) return;
  state_.template_path = *path;
  // The profile of the earlier template, and all that came from it, goes;
  // the next profile is shown to the user again.
  drop_profile();
}

void FileCard::clear_profile() {
  if (state_.running) return;
  drop_profile();
}

void FileCard::drop_profile() {
  state_.profile_path.clear();
  state_.profile_abandoned = false;
  state_.profile_confirmed = false;
  update_profile_box();
  actions_.inputs_changed(InputChange::requirements);
}

void FileCard::choose_input_mode() {
  const std::string chosen = interp_.call({"set", input_mode_var_}).text();
  if (state_.running) {
    interp_.call({"set", input_mode_var_, state_.input_mode});
    return;
  }
  const bool changed = chosen != state_.input_mode;
  state_.input_mode = chosen;
  // Template mode drops the profile each time it is chosen; manual mode
  // drops the template's when it replaces template mode.
  if (!changed && chosen == MODE_MANUAL) return;
  set_input_mode();
  drop_profile();
}

void FileCard::set_input_mode() {
  interp_.call({"set", input_mode_var_, state_.input_mode});
  if (state_.input_mode == MODE_MANUAL) {
    if (is_packed(interp_, widgets_.template_box))
      interp_.call({"pack", "forget", widgets_.template_box});
    if (!is_packed(interp_, widgets_.manual_frame))
      pack_after(interp_, widgets_.manual_frame, widgets_.mode_frame, 2, 6);
  } else {
    if (is_packed(interp_, widgets_.manual_frame))
      interp_.call({"pack", "forget", widgets_.manual_frame});
    if (!is_packed(interp_, widgets_.template_box))
      pack_after(interp_, widgets_.template_box, widgets_.mode_frame, 2, 2);
    if (!is_packed(interp_, widgets_.tpl_info))
      pack_after(interp_, widgets_.tpl_info, widgets_.template_box, 4, 2);
    // Every application of template mode drops the profile in use, so the
    // later steps extract it again from the template.
    state_.manual_filled = false;
    state_.manual_profile_path.clear();
    state_.profile_path.clear();
    update_profile_box();
  }
  refresh_manual_status();
  actions_.choices_changed();
}

void FileCard::refresh_manual_status() {
  const ManualLook& look = state_.manual_filled ? MANUAL_FILLED : MANUAL_UNFILLED;
  interp_.call({widgets_.manual_btn, "configure", "-text", look.text, "-background", look.bg,
                "-foreground", look.fg, "-activebackground", look.active_bg, "-activeforeground",
                look.active_fg});
  interp_.call({widgets_.manual_status, "configure", "-text", look.status});
}

void FileCard::update_profile_box() {
  const std::string_view p = base::strip(state_.profile_path);
  const bool packed = is_packed(interp_, widgets_.profile_box);
  if (!p.empty() && names_a_file(p)) {
    const bool manual = state_.input_mode == MODE_MANUAL && state_.manual_filled;
    interp_.call({"set", widgets_.profile_info_var, manual ? "已填写手动格式" : "已载入模板格式"});
    if (!packed) {
      const std::string& anchor = is_packed(interp_, widgets_.manual_frame) ? widgets_.manual_frame
                                  : is_packed(interp_, widgets_.template_box)
                                      ? widgets_.template_box
                                      : widgets_.mode_frame;
      pack_after(interp_, widgets_.profile_box, anchor, 4, 8);
    }
  } else if (packed) {
    interp_.call({"pack", "forget", widgets_.profile_box});
  }
}

void FileCard::restart() {
  set_input_mode();
  struct Start {
    const std::string& label;
    std::string_view text;
  };
  const Start starts[] = {
      {widgets_.thesis_name, THESIS_NAME_START}, {widgets_.template_name, TEMPLATE_NAME_START},
      {widgets_.thesis_dot, FILE_DOT_START},     {widgets_.thesis_lbl, THESIS_LBL_START},
      {widgets_.tpl_dot, FILE_DOT_START},        {widgets_.tpl_lbl, TPL_LBL_START},
  };
  for (const Start& start : starts) {
    interp_.call({start.label, "configure", "-text", start.text, "-foreground", MUTED});
  }
  update_profile_box();
}

void FileCard::enable_inputs(bool enabled) {
  for (const std::string& control : widgets_.inputs)
    interp_.call({control, "configure", "-state", enabled ? "normal" : "disabled"});
}

}  // namespace dvn::gui
