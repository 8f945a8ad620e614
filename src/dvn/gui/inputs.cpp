// The behaviour behind the file card: the two file choosers, the switch
// between the template and the manual form as the source of the
// requirements, the manual-form button's looks and the loaded-profile strip.
// Whether a row is shown is asked of the packer, not of the screen: a row
// of an iconified window is packed but not mapped.
#include <filesystem>
#include <system_error>

#include "dvn/base/text.hpp"
#include "dvn/gui/app.hpp"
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

void App::pick_input() {
  const auto path =
      choose_file(interp_, *dialogs, root_, "选择待处理论文",
                  {widgets.thesis_name, widgets.thesis_dot, widgets.thesis_lbl, "论文已选择"});
  if (path) state.thesis_path = *path;
}

void App::pick_template() {
  const auto path =
      choose_file(interp_, *dialogs, root_, "选择学校模板",
                  {widgets.template_name, widgets.tpl_dot, widgets.tpl_lbl, "模板已选择"});
  if (!path) return;
  state.template_path = *path;
  // The next profile that the confirmation meets is shown to the user again;
  // a profile of the earlier template stays in force until step 1 runs.
  state.profile_abandoned = false;
  state.profile_confirmed = false;
  refresh_wizard();
}

void App::clear_profile() {
  state.profile_path.clear();
  update_profile_box();
}

void App::set_input_mode() {
  interp_.call({"set", input_mode_var_, state.input_mode});
  if (state.input_mode == MODE_MANUAL) {
    if (is_packed(interp_, widgets.template_box))
      interp_.call({"pack", "forget", widgets.template_box});
    if (!is_packed(interp_, *widgets.manual_frame))
      pack_after(interp_, *widgets.manual_frame, widgets.mode_frame, 2, 6);
  } else {
    if (is_packed(interp_, *widgets.manual_frame))
      interp_.call({"pack", "forget", *widgets.manual_frame});
    if (!is_packed(interp_, widgets.template_box))
      pack_after(interp_, widgets.template_box, widgets.mode_frame, 2, 2);
    if (!is_packed(interp_, widgets.tpl_info))
      pack_after(interp_, widgets.tpl_info, widgets.template_box, 4, 2);
    // Every application of template mode drops the profile in use, so the
    // later steps extract it again from the template.
    state.manual_filled = false;
    state.manual_profile_path.clear();
    state.profile_path.clear();
    update_profile_box();
  }
  refresh_manual_status();
  refresh_wizard();
}

void App::refresh_manual_status() {
  const ManualLook& look = state.manual_filled ? MANUAL_FILLED : MANUAL_UNFILLED;
  interp_.call({*widgets.manual_btn, "configure", "-text", look.text, "-background", look.bg,
                "-foreground", look.fg, "-activebackground", look.active_bg, "-activeforeground",
                look.active_fg});
  interp_.call({*widgets.manual_status, "configure", "-text", look.status});
}

void App::update_profile_box() {
  const std::string_view p = base::strip(state.profile_path);
  const bool packed = is_packed(interp_, widgets.profile_box);
  if (!p.empty() && names_a_file(p)) {
    const bool manual = state.input_mode == MODE_MANUAL && state.manual_filled;
    interp_.call({"set", widgets.profile_info_var, manual ? "已填写手动格式" : "已载入模板格式"});
    if (!packed) {
      const std::string& anchor = is_packed(interp_, *widgets.manual_frame)  ? *widgets.manual_frame
                                  : is_packed(interp_, widgets.template_box) ? widgets.template_box
                                                                             : widgets.mode_frame;
      pack_after(interp_, widgets.profile_box, anchor, 4, 8);
    }
  } else if (packed) {
    interp_.call({"pack", "forget", widgets.profile_box});
  }
}

}  // namespace dvn::gui
