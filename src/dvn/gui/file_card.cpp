// The left-hand card "文件选择", as far as the wizard needs it: the card with
// its header and footer mark, the thesis and template rows with their
// description labels, and the two summary lines. The file choosers, the
// choice of format source, the manual-form frame, the priority note and the
// loaded-profile strip join it with the inputs of the window.
#include "dvn/gui/app.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

void App::build_left(const std::string& parent) {
  tk::Interp& tk = interp_;
  const std::string card = make_card(tk, parent);
  const std::string hdr = card_header(tk, card, "文件选择", 6);
  tk.call({"label", child_path(hdr, "tag"), "-text", "本机离线", "-background", "#e8f0f6",
           "-foreground", ACCENT, "-font", F_FOOT, "-padx", 8, "-pady", 2});
  tk.call({"pack", child_path(hdr, "tag"), "-side", "right"});

  // A file row: a white box with the title and its mark over the
  // description label.
  const auto file_row = [&](std::string_view name, std::string_view title, std::string_view mark,
                            std::string_view mark_fg, std::string_view description) {
    const std::string box = child_path(card, name);
    tk.call({"frame", box, "-background", "#ffffff", "-highlightthickness", 1,
             "-highlightbackground", "#e3dccb", "-highlightcolor", "#e3dccb"});
    tk.call({"pack", box, "-fill", "x", "-padx", 14, "-pady", 6});
    const std::string line = child_path(box, "title");
    tk.call({"frame", line, "-background", "#ffffff"});
    tk.call({"pack", line, "-fill", "x", "-padx", 10, "-pady", pads(8, 0)});
    tk.call({"label", child_path(line, "text"), "-text", title, "-background", "#ffffff",
             "-foreground", INK, "-font", F_SUBTITLE});
    tk.call({"pack", child_path(line, "text"), "-side", "left"});
    tk.call({"label", child_path(line, "mark"), "-text", " " + std::string(mark), "-background",
             "#ffffff", "-foreground", mark_fg, "-font", F_FOOT});
    tk.call({"pack", child_path(line, "mark"), "-side", "left"});
    const std::string name_lbl = child_path(box, "name");
    tk.call({"label", name_lbl, "-text", description, "-background", "#ffffff", "-foreground",
             MUTED, "-font", F_FOOT});
    tk.call({"pack", name_lbl, "-anchor", "w", "-padx", 10, "-pady", pads(0, 8)});
    return name_lbl;
  };
  widgets.thesis_name = file_row("thesis", "待处理论文", "必选", CINNABAR, THESIS_NAME_START);
  widgets.template_name = file_row("template", "学校模板", "可选", MUTED, TEMPLATE_NAME_START);

  // A summary line: a mark and a text, both MUTED until a file is chosen.
  const auto summary = [&](std::string_view name, int pady_before, int pady_after,
                           std::string_view text) {
    const std::string row = child_path(card, name);
    tk.call({"frame", row, "-background", PANEL});
    tk.call({"pack", row, "-fill", "x", "-padx", 14, "-pady", pads(pady_before, pady_after)});
    const std::string dot = child_path(row, "dot");
    const std::string lbl = child_path(row, "text");
    tk.call({"label", dot, "-text", FILE_DOT_START, "-background", PANEL, "-foreground", MUTED,
             "-font", F_FOOT});
    tk.call({"pack", dot, "-side", "left", "-padx", pads(0, 6)});
    tk.call(
        {"label", lbl, "-text", text, "-background", PANEL, "-foreground", MUTED, "-font", F_FOOT});
    tk.call({"pack", lbl, "-side", "left"});
    return std::pair{dot, lbl};
  };
  std::tie(widgets.thesis_dot, widgets.thesis_lbl) = summary("thesis_row", 10, 1, THESIS_LBL_START);
  std::tie(widgets.tpl_dot, widgets.tpl_lbl) = summary("tpl_row", 1, 12, TPL_LBL_START);

  card_mark(tk, card, "壹 · 选择");
}

}  // namespace dvn::gui
