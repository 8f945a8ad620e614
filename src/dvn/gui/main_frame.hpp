// The frame of the main window around its two cards: the top bar of links
// (with the desktop shortcut of the packaged program), the header, the two
// columns that the cards fill, the footer and the status bar. Window thread
// only; destroying it removes the widgets it built in the root.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/gui/app_services.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The window's title.
inline constexpr std::string_view APP_TITLE = "Dorvane · 桌面版";

// The status bar at the foot of the window.
struct StatusBarWidgets {
  std::string dot, left, right;
};

// What the top bar's links "帮 助" and "关 于" open.
struct TopBarActions {
  std::function<void()> help, about;
};

class MainFrame {
 public:
  // Builds the frame in `root`, the status bar "idle". The desktop
  // shortcut uses `services.desktop` at each use. Throws tk::TclError.
  MainFrame(tk::Interp& interp, Fonts& fonts, std::string root, const AppServices& services,
            TopBarActions actions);
  ~MainFrame();
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // The two columns of the main area, for the cards.
  const std::string& left_column() const noexcept { return left_; }
  const std::string& right_column() const noexcept { return right_; }
  const StatusBarWidgets& status_bar() const noexcept { return bar_; }

  // The status bar in the state "idle", "running" (with `hint`), "done" or
  // "error" (any other name: the idle texts in MUTED).
  void set_bar(std::string_view bar_state, std::optional<std::string_view> hint = std::nullopt);
  // The narrower spacing of a short window (compact) around the title and
  // the cards, so that the cards keep the height they ask for; else the
  // spacing as built.
  void set_compact(bool compact);

  // The first-run shortcut attempt on the desktop (shortcut.hpp), silent.
  void maybe_auto_shortcut();
  // The top bar's link "桌面图标": makes the shortcut on the desktop; unless
  // `silent`, says how it went in a message box over the root. True when
  // the shortcut was written.
  bool create_desktop_shortcut(bool silent = false);

 private:
  // Each builds one band of the frame, the widgets it makes in the root
  // kept in `built_`.
  void build_top_bar();
  void build_header();
  void build_columns();
  void build_footer();
  void build_status_bar();
  std::string made(std::string path);

  tk::Interp& interp_;
  Fonts& fonts_;
  std::string root_;
  const AppServices& services_;
  TopBarActions actions_;
  std::string main_, left_, right_;
  StatusBarWidgets bar_;
  std::vector<std::string> built_;  // the widgets made in the root, to remove
};

}  // namespace dvn::gui
