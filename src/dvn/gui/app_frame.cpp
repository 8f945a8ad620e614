// The frame of the main window around its two cards: the top bar of links,
// the header, the cinnabar rule, the two equal columns, the footer, a thin
// rule and the status bar. From top to bottom the window reads: top bar,
// header, rule, main area (taking all spare height), status bar, thin rule,
// footer, since the last three are packed against the bottom in that order.
// They come before the main area in the packer's list, so that a window too
// low for everything (the minimum height with tall fonts) takes the missing
// height from the cards, never from the status bar or the footer.
#include <functional>

#include "dvn/gui/app.hpp"
#include "dvn/gui/contacts.hpp"
#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

using tk::Obj;

constexpr std::string_view LINK_ACTIVE_FG = "#33465c";
constexpr std::string_view SEPARATOR_FG = "#c9c0ae";

// The two columns of the main area: equal widths, each at least this wide.
constexpr int COLUMN_MIN_W = 470;

}  // namespace

void App::build_widgets() {
  tk::Interp& tk = interp_;
  const auto made = [this](std::string path) {
    built_.push_back(path);
    return path;
  };
  tk.call({root_, "configure", "-background", PAPER});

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

  // The top bar, packed from the right: [桌面图标 ｜] 关 于 ｜ 帮 助.
  const std::string topbar = made(child_path(root_, "topbar"));
  tk.call({"frame", topbar, "-background", PAPER});
  tk.call({"pack", topbar, "-fill", "x", "-padx", 20, "-pady", pads(10, 0)});
  const std::string spacer = child_path(topbar, "spacer");
  tk.call({"label", spacer, "-background", PAPER});
  tk.call({"pack", spacer, "-side", "left", "-expand", 1});
  tk.call({"pack", link(topbar, "help", "帮 助", [this] { show_help(); }), "-side", "right"});
  separator(topbar, "sep1");
  tk.call({"pack", link(topbar, "about", "关 于", [this] { show_about(); }), "-side", "right",
           "-padx", pads(0, 8)});
  if (is_frozen_exe()) {
    separator(topbar, "sep2");
    tk.call({"pack",
             link(topbar, "desktop", "桌面图标", [this] { create_desktop_shortcut(false); }),
             "-side", "right", "-padx", pads(0, 8)});
  }

  // The header.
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

  // The main area: two columns of equal width.
  const std::string main = made(child_path(root_, "main"));
  tk.call({"frame", main, "-background", PAPER});
  tk.call({"pack", main, "-fill", "both", "-expand", 1, "-padx", 20, "-pady", 14});
  for (const int column : {0, 1}) {
    tk.call({"grid", "columnconfigure", main, column, "-weight", 1, "-uniform", "half", "-minsize",
             COLUMN_MIN_W});
  }
  tk.call({"grid", "rowconfigure", main, 0, "-weight", 1});
  const std::string left = child_path(main, "left");
  const std::string right = child_path(main, "right");
  tk.call({"frame", left, "-background", PAPER});
  tk.call({"grid", left, "-row", 0, "-column", 0, "-sticky", "nsew", "-padx", pads(0, 12)});
  build_left(left);
  tk.call({"frame", right, "-background", PAPER});
  tk.call({"grid", right, "-row", 0, "-column", 1, "-sticky", "nsew"});
  build_right(right);

  // The footer, with the ownership line and, when the build names one, the
  // link to the web site.
  const std::string footer = made(child_path(root_, "footer"));
  tk.call({"frame", footer, "-background", PAPER});
  tk.call({"pack", footer, "-side", "bottom", "-fill", "x", "-pady", pads(0, 18), "-before", main});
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
  tk.call({"pack", thin, "-side", "bottom", "-fill", "x", "-padx", 20, "-before", main});

  // The status bar; its build-time texts give way to the idle state at once.
  const std::string bar = made(child_path(root_, "statusbar"));
  tk.call({"frame", bar, "-background", PANEL});
  tk.call({"pack", bar, "-side", "bottom", "-fill", "x", "-padx", 20, "-pady", pads(6, 6),
           "-before", main});
  widgets.bar_dot = child_path(bar, "dot");
  widgets.bar_left = child_path(bar, "left");
  widgets.bar_right = child_path(bar, "right");
  tk.call({"label", widgets.bar_dot, "-text", "●", "-background", PANEL, "-foreground", OKC,
           "-font", F_FOOT});
  tk.call({"pack", widgets.bar_dot, "-side", "left", "-padx", pads(0, 6)});
  tk.call({"label", widgets.bar_left, "-text", APP_TITLE, "-background", PANEL, "-foreground",
           MUTED, "-font", F_FOOT});
  tk.call({"pack", widgets.bar_left, "-side", "left"});
  tk.call({"label", widgets.bar_right, "-text", STATUS_START, "-background", PANEL, "-foreground",
           MUTED, "-font", F_FOOT});
  tk.call({"pack", widgets.bar_right, "-side", "right"});

  set_bar("idle");
}

}  // namespace dvn::gui
