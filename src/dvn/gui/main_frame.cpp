// The frame of the main window around its two cards: the top bar of links,
// the header, the cinnabar rule, the two equal columns, the footer, a thin
// rule and the status bar. From top to bottom the window reads: top bar,
// header, rule, main area (taking all spare height), status bar, thin rule,
// footer, since the last three are packed against the bottom in that order.
// They come before the main area in the packer's list, so that a window too
// low for everything (the minimum height with tall fonts) takes the missing
// height from the cards, never from the status bar or the footer.
#include "dvn/gui/main_frame.hpp"

#include <functional>
#include <utility>

#include "dvn/gui/contacts.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/wizard.hpp"

namespace dvn::gui {
namespace {

using tk::Obj;

constexpr std::string_view LINK_ACTIVE_FG = "#33465c";
constexpr std::string_view SEPARATOR_FG = "#c9c0ae";

// The two columns of the main area: equal widths, each at least this wide.
constexpr int COLUMN_MIN_W = 470;

}  // namespace

MainFrame::MainFrame(tk::Interp& interp, Fonts& fonts, std::string root,
                     const AppServices& services, TopBarActions actions)
    : interp_(interp),
      fonts_(fonts),
      root_(std::move(root)),
      services_(services),
      actions_(std::move(actions)) {
  interp_.call({root_, "configure", "-background", PAPER});
  build_top_bar();
  build_header();
  build_columns();
  build_footer();
  build_status_bar();
  set_bar("idle");
}

MainFrame::~MainFrame() {
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) interp_.try_call({"destroy", *it});
}

std::string MainFrame::made(std::string path) {
  built_.push_back(path);
  return path;
}

void MainFrame::build_top_bar() {
  tk::Interp& tk = interp_;
  // A link of the top bar: a fixed font, so that it keeps its size when the
  // window's fonts scale.
  const Obj link_font = fonts_.fixed("KaiTi", 13);
  const Obj separator_font = fonts_.fixed("Microsoft YaHei", 12);
  const auto link = [&](const std::string& parent, std::string_view name, std::string_view text,
                        std::function<void()> command) {
    const std::string label = child_path(parent, name);
    tk.call({"label", label, "-text", text, "-background", PAPER, "-foreground", ACCENT, "-font",
             link_font, "-cursor", "hand2"});
    tk.bind(label, "<Button-1>", {},
            [command = std::move(command)](const std::vector<std::string>&) { command(); });
    bind_hover(tk, label, ACCENT, LINK_ACTIVE_FG);
    return label;
  };
  const auto separator = [&](const std::string& parent, std::string_view name) {
    const std::string label = child_path(parent, name);
    tk.call({"label", label, "-text", "｜", "-background", PAPER, "-foreground", SEPARATOR_FG,
             "-font", separator_font});
    tk.call({"pack", label, "-side", "right", "-padx", pads(0, 8)});
  };

  // Packed from the right: [桌面图标 ｜] 关 于 ｜ 帮 助.
  const std::string topbar = made(child_path(root_, "topbar"));
  tk.call({"frame", topbar, "-background", PAPER});
  tk.call({"pack", topbar, "-fill", "x", "-padx", 20, "-pady", pads(10, 0)});
  const std::string spacer = child_path(topbar, "spacer");
  tk.call({"label", spacer, "-background", PAPER});
  tk.call({"pack", spacer, "-side", "left", "-expand", 1});
  tk.call({"pack", link(topbar, "help", "帮 助", [this] { actions_.help(); }), "-side", "right"});
  separator(topbar, "sep1");
  tk.call({"pack", link(topbar, "about", "关 于", [this] { actions_.about(); }), "-side", "right",
           "-padx", pads(0, 8)});
  if (is_frozen_exe()) {
    separator(topbar, "sep2");
    tk.call({"pack",
             link(topbar, "desktop", "桌面图标", [this] { create_desktop_shortcut(false); }),
             "-side", "right", "-padx", pads(0, 8)});
  }
}

void MainFrame::build_header() {
  tk::Interp& tk = interp_;
  const std::string header = made(child_path(root_, "header"));
  tk.call({"frame", header, "-background", PAPER});
  tk.call({"pack", header, "-fill", "x", "-padx", 20, "-pady", pads(16, 8)});
  tk.call({"label", child_path(header, "title"), "-text", "D o r v a n e", "-background", PAPER,
           "-foreground", INK, "-font", F_TITLE});
  tk.call({"pack", child_path(header, "title")});
  tk.call({"label", child_path(header, "subtitle"), "-text", "DORVANE · 高校论文格式规范引擎",
           "-background", PAPER, "-foreground", "#8b8378", "-font", F_SUBTITLE});
  tk.call({"pack", child_path(header, "subtitle"), "-pady", pads(5, 0)});

  const std::string rule = made(child_path(root_, "rule"));
  tk.call({"frame", rule, "-height", 2, "-background", CINNABAR});
  tk.call({"pack", rule, "-fill", "x", "-padx", 20});
}

void MainFrame::build_columns() {
  tk::Interp& tk = interp_;
  // The main area: two columns of equal width.
  main_ = made(child_path(root_, "main"));
  tk.call({"frame", main_, "-background", PAPER});
  tk.call({"pack", main_, "-fill", "both", "-expand", 1, "-padx", 20, "-pady", 14});
  for (const int column : {0, 1}) {
    tk.call({"grid", "columnconfigure", main_, column, "-weight", 1, "-uniform", "half", "-minsize",
             COLUMN_MIN_W});
  }
  tk.call({"grid", "rowconfigure", main_, 0, "-weight", 1});
  left_ = child_path(main_, "left");
  right_ = child_path(main_, "right");
  tk.call({"frame", left_, "-background", PAPER});
  tk.call({"grid", left_, "-row", 0, "-column", 0, "-sticky", "nsew", "-padx", pads(0, 12)});
  tk.call({"frame", right_, "-background", PAPER});
  tk.call({"grid", right_, "-row", 0, "-column", 1, "-sticky", "nsew"});
}

void MainFrame::build_footer() {
  tk::Interp& tk = interp_;
  // The ownership line and, when the build names one, the link to the web
  // site.
  const std::string footer = made(child_path(root_, "footer"));
  tk.call({"frame", footer, "-background", PAPER});
  tk.call(
      {"pack", footer, "-side", "bottom", "-fill", "x", "-pady", pads(0, 18), "-before", main_});
  tk.call({"label", child_path(footer, "note"), "-text",
           "Dorvane · 桌面版 — 本机处理，文件不会上传任何服务器", "-background", PAPER,
           "-foreground", MUTED, "-font", F_FOOT});
  tk.call({"pack", child_path(footer, "note")});
  const std::string f2 = child_path(footer, "f2");
  tk.call({"frame", f2, "-background", PAPER});
  tk.call({"pack", f2, "-pady", pads(3, 0)});
  tk.call({"label", child_path(f2, "owner"), "-text", ownership_line(), "-background", PAPER,
           "-foreground", MUTED, "-font", F_FOOT});
  tk.call({"pack", child_path(f2, "owner"), "-side", "left"});
  if (site_link_shown())
    tk.call({"pack", site_label(tk, f2), "-side", "left", "-padx", pads(6, 0)});

  const std::string thin = made(child_path(root_, "thinrule"));
  tk.call({"frame", thin, "-height", 1, "-background", LINE});
  tk.call({"pack", thin, "-side", "bottom", "-fill", "x", "-padx", 20, "-before", main_});
}

void MainFrame::build_status_bar() {
  tk::Interp& tk = interp_;
  // Its build-time texts give way to the idle state at once.
  const std::string bar = made(child_path(root_, "statusbar"));
  tk.call({"frame", bar, "-background", PANEL});
  tk.call({"pack", bar, "-side", "bottom", "-fill", "x", "-padx", 20, "-pady", pads(6, 6),
           "-before", main_});
  bar_.dot = child_path(bar, "dot");
  bar_.left = child_path(bar, "left");
  bar_.right = child_path(bar, "right");
  tk.call(
      {"label", bar_.dot, "-text", "●", "-background", PANEL, "-foreground", OKC, "-font", F_FOOT});
  tk.call({"pack", bar_.dot, "-side", "left", "-padx", pads(0, 6)});
  tk.call({"label", bar_.left, "-text", APP_TITLE, "-background", PANEL, "-foreground", MUTED,
           "-font", F_FOOT});
  tk.call({"pack", bar_.left, "-side", "left"});
  tk.call({"label", bar_.right, "-text", STATUS_START, "-background", PANEL, "-foreground", MUTED,
           "-font", F_FOOT});
  tk.call({"pack", bar_.right, "-side", "right"});
}

void MainFrame::set_bar(std::string_view bar_state, std::optional<std::string_view> hint) {
  const BarLook look = bar_look(bar_state, hint);
  interp_.call({bar_.left, "configure", "-text", look.left, "-foreground", look.colour});
  interp_.call({bar_.dot, "configure", "-foreground", look.colour});
  interp_.call({bar_.right, "configure", "-text", look.right});
}

void MainFrame::set_compact(bool compact) {
  interp_.call({"pack", "configure", child_path(root_, "topbar"), "-pady",
                compact ? pads(2, 0) : pads(10, 0)});
  interp_.call({"pack", "configure", child_path(root_, "header"), "-pady",
                compact ? pads(2, 2) : pads(16, 8)});
  interp_.call({"pack", "configure", child_path(child_path(root_, "header"), "subtitle"), "-pady",
                compact ? pads(1, 0) : pads(5, 0)});
  interp_.call({"pack", "configure", main_, "-pady", compact ? 8 : 14});
}

void MainFrame::maybe_auto_shortcut() { gui::maybe_auto_shortcut(*services_.desktop); }

bool MainFrame::create_desktop_shortcut(bool silent) {
  return gui::create_desktop_shortcut(
      *services_.desktop, silent,
      [this](MessageKind kind, std::string_view title, std::string_view text) {
        show_message(interp_, root_,
                     kind == MessageKind::error ? MessageIcon::error : MessageIcon::info, title,
                     text);
      });
}

}  // namespace dvn::gui
