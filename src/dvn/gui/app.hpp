// The main window: the one window object of the program, built in the root
// window. It starts the window (its title, size, font scaling and styles),
// builds the frame and a controller for each of its parts and windows, wires
// them to one another, and holds the one way for workers to reach the
// window thread (link()).
//
// The controllers share the window's state (app_state.hpp) and the services
// (app_services.hpp), which the App owns. Window thread only, except where
// a method says otherwise. The App must be destroyed before its
// interpreter; destroying it removes the widgets it built.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dvn/gui/app_link.hpp"
#include "dvn/gui/app_services.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/confirm_window.hpp"
#include "dvn/gui/file_card.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/grab_stack.hpp"
#include "dvn/gui/info_windows.hpp"
#include "dvn/gui/main_frame.hpp"
#include "dvn/gui/manual_dialog.hpp"
#include "dvn/gui/message_dialog.hpp"
#include "dvn/gui/processing_card.hpp"
#include "dvn/gui/scaling.hpp"
#include "dvn/gui/step_runner.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

class App {
 public:
  // Builds the main window in the root window `root` of `interp`, whose
  // named fonts `fonts` are made (and outlive the App): the title, the size
  // from the screen's (maximised on a large screen), the minimum size, the
  // font scaling with the width, the button styles, the frame with both cards
  // and the wizard at step 1, the status bar "idle"; then the remembered
  // manual form, and 800 ms later the first-run shortcut attempt. Throws
  // tk::TclError when a widget cannot be built.
  App(tk::Interp& interp, Fonts& fonts, std::string root = ".");
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  AppState& state() noexcept { return state_; }
  const AppState& state() const noexcept { return state_; }

  // The controllers.
  MainFrame& frame() noexcept { return *frame_; }
  FileCard& file_card() noexcept { return *file_card_; }
  ProcessingCard& processing() noexcept { return *processing_; }
  StepRunner& steps() noexcept { return *steps_; }
  MessageDialog& messages() noexcept { return *messages_; }
  ProfileConfirmWindow& confirm_window() noexcept { return *confirm_; }
  ManualFormWindow& manual_form() noexcept { return *manual_form_; }
  InfoWindows& info_windows() noexcept { return *info_; }

  // The services; tests put their own in place.
  void set_dialogs(std::unique_ptr<FileDialogs> dialogs);
  void set_desktop(std::unique_ptr<DesktopPlatform> desktop);
  void set_spawner(Spawner spawner);
  void set_engines(std::shared_ptr<StepEngines> engines);
  void set_leave(LeaveFn leave);

  // The main window's close button, at any moment: the open dialogs are
  // closed (a file dialog, a message box, the forms), the window goes, and
  // the program leaves through the services' leave with status 0, which
  // removes what a running step or an unexported fix left (leave.hpp)
  // without waiting for the step.
  void close_window();

  // A handle on the window for a worker; safe after the App has gone.
  AppLink link() const;

  // "再处理一篇": back to step 1 with every choice cleared.
  void reset_wizard();

 private:
  void build_controllers();

  tk::Interp& interp_;
  Fonts& fonts_;
  std::string root_;
  AppState state_;
  AppServices services_;
  WidthScaling scaling_;
  GrabStack grabs_;
  std::optional<MainFrame> frame_;
  std::optional<FileCard> file_card_;
  std::optional<ProcessingCard> processing_;
  std::optional<MessageDialog> messages_;
  std::optional<StepRunner> steps_;
  std::optional<ProfileConfirmWindow> confirm_;
  std::optional<ManualFormWindow> manual_form_;
  std::optional<InfoWindows> info_;
  std::uint64_t shortcut_timer_ = 0;
  bool compact_ = false;  // the narrower spacing of a short window
  // The height below which the window takes the narrower spacing.
  static constexpr int COMPACT_BELOW_H = 720;
  // Posted calls hold a share of this: after the App has gone (it is then
  // null) they do nothing. Set once, so that any thread may copy it.
  const std::shared_ptr<std::atomic<App*>> self_;
};

}  // namespace dvn::gui
