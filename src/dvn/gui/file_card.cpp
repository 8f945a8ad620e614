// The left-hand card "文件选择": the thesis row, the choice of format source,
// the template row, the manual-form frame, the priority note drawn as a
// rounded box, the two summary lines and the loaded-profile strip. Built
// once; the inputs (inputs.cpp) pack and unpack the rows that come and go,
// so the card always keeps this order.
#include "dvn/gui/file_card.hpp"

#include <functional>
#include <utility>

#include "dvn/gui/fonts.hpp"
#include "dvn/gui/rounded_box.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

// The colours of the manual form's warm boxes: the frame and the note.
constexpr std::string_view WARM_BG = "#fdf3e7";
constexpr std::string_view WARM_LINE = "#e6c794";
constexpr std::string_view WARM_TEXT = "#7a4e0e";
// The pixels of the priority note's fill between its outline and its text
// frame, on every side: a smoothed corner of radius 10 passes about 1.25
// pixels inside its corner point, so the frame's square corners stay
// within the rounded ones.
constexpr int NOTE_INSET = 2;
// The space at either side of the note's text.
constexpr int NOTE_TEXT_PADX = 14;
// The loaded-profile strip.
constexpr std::string_view STRIP_BG = "#f0f3ec";
constexpr std::string_view STRIP_LINE = "#b7c6ae";
constexpr std::string_view STRIP_TEXT = "#4c5f49";
// The white file rows.
constexpr std::string_view ROW_BG = "#ffffff";
constexpr std::string_view ROW_LINE = "#e3dccb";

// A Frame with a one-pixel border drawn as its highlight in `line`.
void bordered_frame(tk::Interp& tk, const std::string& path, std::string_view bg,
                    std::string_view line) {
  tk.call({"frame", path, "-background", bg, "-highlightthickness", 1, "-highlightbackground", line,
           "-highlightcolor", line});
}

// The accent bar that opens a header or the format-source row.
void accent_bar(tk::Interp& tk, const std::string& path) {
  tk.call({"frame", path, "-width", 4, "-height", 15, "-background", ACCENT});
  tk.call({"pack", path, "-side", "left", "-padx", pads(0, 7)});
}

struct FileRowSpec {
  std::string_view name;  // the box's widget name in the card
  std::string_view icon, title, mark, mark_fg, description;
  std::string button_command;
};

// A file row: a white box with the cinnabar icon letter, the title with
// its mark over the description label, and the choose button at the right.
// Returns the box and the description label.
std::pair<std::string, std::string> file_row(tk::Interp& tk, const std::string& card,
                                             const FileRowSpec& spec) {
  const std::string box = child_path(card, spec.name);
  bordered_frame(tk, box, ROW_BG, ROW_LINE);
  tk.call({"pack", box, "-fill", "x", "-padx", 14, "-pady", 6});
  const std::string row = child_path(box, "row");
  tk.call({"frame", row, "-background", ROW_BG});
  tk.call({"pack", row, "-fill", "x", "-padx", 10, "-pady", 8});

  const std::string ic = child_path(row, "icon");
  tk.call({"label",
           ic,
           "-text",
           spec.icon,
           "-background",
           ROW_BG,
           "-foreground",
           CINNABAR,
           "-font",
           F_ICON,
           "-padx",
           7,
           "-pady",
           4,
           "-highlightthickness",
           1,
           "-highlightbackground",
           CINNABAR,
           "-highlightcolor",
           CINNABAR});
  tk.call({"pack", ic, "-side", "left", "-padx", pads(0, 8)});

  const std::string txt = child_path(row, "txt");
  tk.call({"frame", txt, "-background", ROW_BG});
  tk.call({"pack", txt, "-side", "left", "-fill", "x", "-expand", 1});
  const std::string tl = child_path(txt, "tl");
  tk.call({"frame", tl, "-background", ROW_BG});
  tk.call({"pack", tl, "-fill", "x"});
  tk.call({"label", child_path(tl, "title"), "-text", spec.title, "-background", ROW_BG,
           "-foreground", INK, "-font", F_SUBTITLE});
  tk.call({"pack", child_path(tl, "title"), "-side", "left"});
  tk.call({"label", child_path(tl, "mark"), "-text", " " + std::string(spec.mark), "-background",
           ROW_BG, "-foreground", spec.mark_fg, "-font", F_FOOT});
  tk.call({"pack", child_path(tl, "mark"), "-side", "left"});
  const std::string name_lbl = child_path(txt, "name");
  tk.call({"label", name_lbl, "-text", spec.description, "-background", ROW_BG, "-foreground",
           MUTED, "-font", F_FOOT});
  tk.call({"pack", name_lbl, "-anchor", "w"});

  const std::string button = child_path(row, "choose");
  tk.call({"ttk::button", button, "-text", "选择…", "-style", STYLE_GHOST, "-command",
           spec.button_command});
  tk.call({"pack", button, "-side", "right"});
  return {box, name_lbl};
}

// A summary line: a mark and a text, both MUTED until a file is chosen.
std::pair<std::string, std::string> summary_line(tk::Interp& tk, const std::string& card,
                                                 std::string_view name, int pady_before,
                                                 int pady_after, std::string_view text) {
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
  return {dot, lbl};
}

// The priority note: a canvas whose rounded box spans its width and is as
// tall as the note's text, redrawn whenever either changes.
std::string priority_note(tk::Interp& tk, const std::string& card) {
  const std::string canvas = child_path(card, "tpl_info");
  tk.call({"canvas", canvas, "-background", PANEL, "-highlightthickness", 0});
  tk.call({"pack", canvas, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});

  const std::string body = child_path(canvas, "body");
  tk.call({"frame", body, "-background", WARM_BG});
  tk.call({"label", child_path(body, "text"), "-text",
           "格式优先级：模板批注 ＞ 样式 ＞ 通用规范；无模板时手动填写", "-background", WARM_BG,
           "-foreground", WARM_TEXT, "-font", F_SMALL_B, "-justify", "left", "-anchor", "w"});
  tk.call({"pack", child_path(body, "text"), "-fill", "x", "-padx", NOTE_TEXT_PADX, "-pady",
           pads(9, 9)});

  // The polygon first: a canvas's window items lie above its other items,
  // so the text frame covers the box's inside. The outline runs along
  // pixel 1 of the canvas on every side, the frame NOTE_INSET pixels inside
  // it, so that the outline shows all round.
  const std::string rect = tk.call({canvas, "create", "polygon", 0, 0, 20, 20, "-smooth", 1,
                                    "-fill", WARM_BG, "-outline", WARM_LINE})
                               .text();
  const std::string win = tk.call({canvas, "create", "window", 2 + NOTE_INSET, 2 + NOTE_INSET,
                                   "-anchor", "nw", "-window", body})
                              .text();

  const auto resize = [&tk, canvas, body, rect, win] {
    const int w = std::stoi(tk.call({"winfo", "width", canvas}).text());
    if (w <= 2) return;  // not laid out yet
    tk.call({canvas, "itemconfigure", win, "-width", w - 4 - 2 * NOTE_INSET});
    // A card too narrow for the note's one line (large text) wraps it
    // rather than cut it.
    if (const int wrap = w - 4 - 2 * NOTE_INSET - 2 * NOTE_TEXT_PADX; wrap > 80) {
      const std::string text = child_path(body, "text");
      if (tk.call({text, "cget", "-wraplength"}).text() != std::to_string(wrap))
        tk.call({text, "configure", "-wraplength", wrap});
    }
    const int h = std::stoi(tk.call({"winfo", "reqheight", body}).text());
    tk::Words coords{canvas, "coords", rect};
    for (const int v : round_pts(1, 1, w - 2, h + 2 + 2 * NOTE_INSET, 10)) coords.emplace_back(v);
    tk.call(coords);
    tk.call({canvas, "configure", "-height", h + 4 + 2 * NOTE_INSET});
  };
  for (const std::string& widget : {canvas, body}) {
    tk.bind(widget, "<Configure>", {}, [resize](const std::vector<std::string>&) { resize(); });
  }
  tk.after(20, canvas, resize);
  return canvas;
}

}  // namespace

FileCard::FileCard(tk::Interp& interp, std::string root, const std::string& parent, AppState& state,
                   const AppServices& services, FileCardActions actions)
    : interp_(interp),
      root_(std::move(root)),
      state_(state),
      services_(services),
      actions_(std::move(actions)),
      input_mode_var_("::dvn::input_mode") {
  tk::Interp& tk = interp_;
  tk.call({"set", input_mode_var_, state_.input_mode});
  const std::string card = make_card(tk, parent);

  const std::string hdr = card_header(tk, card, "文件选择", 6);
  tk.call({"label", child_path(hdr, "tag"), "-text", "本机离线", "-background", "#e8f0f6",
           "-foreground", ACCENT, "-font", F_FOOT, "-padx", 8, "-pady", 2});
  tk.call({"pack", child_path(hdr, "tag"), "-side", "right"});

  widgets_.thesis_name = file_row(tk, card,
                                  {"thesis", "论", "待处理论文", "必选", CINNABAR,
                                   THESIS_NAME_START, command(card, &FileCard::pick_input)})
                             .second;
  build_mode_row(card);
  std::tie(widgets_.template_box, widgets_.template_name) =
      file_row(tk, card,
               {"template", "模", "学校模板", "可选", MUTED, TEMPLATE_NAME_START,
                command(card, &FileCard::pick_template)});
  build_manual_frame(card);
  widgets_.tpl_info = priority_note(tk, card);
  std::tie(widgets_.thesis_dot, widgets_.thesis_lbl) =
      summary_line(tk, card, "thesis_row", 10, 1, THESIS_LBL_START);
  std::tie(widgets_.tpl_dot, widgets_.tpl_lbl) =
      summary_line(tk, card, "tpl_row", 1, 12, TPL_LBL_START);
  build_profile_strip(card);
  update_profile_box();
  widgets_.inputs = {
      child_path(card, "thesis.row.choose"),       child_path(widgets_.template_box, "row.choose"),
      child_path(widgets_.mode_frame, "template"), child_path(widgets_.mode_frame, "manual"),
      child_path(widgets_.profile_box, "clear"),   widgets_.manual_btn};

  card_mark(tk, card, "壹 · 选择");
}

std::string FileCard::command(const std::string& card, void (FileCard::*method)()) {
  // Gone with the card.
  return interp_.add_command(
      [this, method](const std::vector<std::string>&) {
        (this->*method)();
        return std::string();
      },
      card);
}

void FileCard::build_mode_row(const std::string& card) {
  tk::Interp& tk = interp_;
  widgets_.mode_frame = child_path(card, "mode");
  const std::string& row = widgets_.mode_frame;
  tk.call({"frame", row, "-background", PANEL});
  tk.call({"pack", row, "-fill", "x", "-padx", 14, "-pady", pads(8, 0)});
  accent_bar(tk, child_path(row, "bar"));
  tk.call({"label", child_path(row, "title"), "-text", "格式来源", "-background", PANEL,
           "-foreground", INK, "-font", F_SMALL});
  tk.call({"pack", child_path(row, "title"), "-side", "left"});
  const std::string mode_command = tk.add_command(
      [this](const std::vector<std::string>&) {
        choose_input_mode();
        return std::string();
      },
      card);
  struct Radio {
    std::string_view name, text, value;
    tk::Obj padx;
  };
  for (const Radio& r : {Radio{"template", "使用学校模板", MODE_TEMPLATE, pads(10, 4)},
                         Radio{"manual", "手动填写格式", MODE_MANUAL, pads(4, 0)}}) {
    const std::string radio = child_path(row, r.name);
    tk.call({"radiobutton",
             radio,
             "-text",
             r.text,
             "-variable",
             input_mode_var_,
             "-value",
             r.value,
             "-background",
             PANEL,
             "-foreground",
             ACCENT,
             "-font",
             F_SMALL_B,
             "-activebackground",
             PANEL,
             "-highlightbackground",
             PANEL,
             "-command",
             mode_command});
    tk.call({"pack", radio, "-side", "left", "-padx", r.padx});
  }
}

void FileCard::build_manual_frame(const std::string& card) {
  tk::Interp& tk = interp_;
  // Not shown until manual mode.
  widgets_.manual_frame = child_path(card, "manual");
  widgets_.manual_btn = child_path(widgets_.manual_frame, "button");
  widgets_.manual_status = child_path(widgets_.manual_frame, "status");
  bordered_frame(tk, widgets_.manual_frame, WARM_BG, WARM_LINE);
  const std::string open_form = tk.add_command(
      [this](const std::vector<std::string>&) {
        actions_.open_manual_form();
        return std::string();
      },
      card);
  tk.call({"button",
           widgets_.manual_btn,
           "-text",
           "手动填写格式要求 ›",
           "-background",
           "#e3a93b",
           "-foreground",
           "#5a3d12",
           "-relief",
           "flat",
           "-activebackground",
           "#f0bf5e",
           "-activeforeground",
           "#5a3d12",
           "-highlightbackground",
           WARM_BG,
           "-font",
           F_SMALL,
           "-padx",
           10,
           "-pady",
           4,
           "-cursor",
           "hand2",
           "-command",
           open_form});
  tk.call({"pack", widgets_.manual_btn, "-side", "left", "-padx", 10, "-pady", 8});
  tk.call({"label", widgets_.manual_status, "-text", "", "-background", WARM_BG, "-foreground",
           WARM_TEXT, "-font", F_SMALL});
  tk.call({"pack", widgets_.manual_status, "-side", "left", "-padx", pads(0, 10), "-pady", 8});
}

void FileCard::set_compact(bool compact) {
  const auto parent = [this](const std::string& w) {
    return interp_.call({"winfo", "parent", w}).text();
  };
  interp_.call({"pack", "configure", parent(widgets_.thesis_dot), "-pady",
                compact ? pads(4, 1) : pads(10, 1)});
  interp_.call(
      {"pack", "configure", parent(widgets_.tpl_dot), "-pady", compact ? pads(1, 4) : pads(1, 12)});
  interp_.call({"pack", "configure", child_path(child_path(widgets_.tpl_info, "body"), "text"),
                "-pady", compact ? pads(4, 4) : pads(9, 9)});
}

void FileCard::build_profile_strip(const std::string& card) {
  tk::Interp& tk = interp_;
  // Shown by update_profile_box only.
  widgets_.profile_box = child_path(card, "profile");
  widgets_.profile_info_var = "::dvn::profile_info";
  const std::string& box = widgets_.profile_box;
  bordered_frame(tk, box, STRIP_BG, STRIP_LINE);
  tk.call({"label", child_path(box, "dot"), "-text", "●", "-background", STRIP_BG, "-foreground",
           OKC, "-font", F_FOOT});
  tk.call({"pack", child_path(box, "dot"), "-side", "left", "-padx", pads(10, 4), "-pady", 6});
  tk.call({"set", widgets_.profile_info_var, "已载入模板格式"});
  tk.call({"label", child_path(box, "text"), "-textvariable", widgets_.profile_info_var,
           "-background", STRIP_BG, "-foreground", STRIP_TEXT, "-font", F_FOOT, "-anchor", "w"});
  tk.call({"pack", child_path(box, "text"), "-side", "left", "-fill", "x", "-expand", 1});
  tk.call({"ttk::button", child_path(box, "clear"), "-text", "清除", "-width", 6, "-style",
           STYLE_GHOST, "-command", command(card, &FileCard::clear_profile)});
  tk.call({"pack", child_path(box, "clear"), "-side", "right", "-padx", 8, "-pady", 3});
}

}  // namespace dvn::gui
