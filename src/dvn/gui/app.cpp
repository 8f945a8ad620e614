#include "dvn/gui/app.hpp"

#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"

#ifdef _WIN32
#include "dvn/gui/desktop_win.hpp"
#else
#include "dvn/gui/desktop_entry.hpp"
#endif

namespace dvn::gui {
namespace {

// The desktop of the platform the program runs on.
#ifdef _WIN32
using ProcessDesktop = WindowsDesktop;
#else
using ProcessDesktop = LinuxDesktop;
#endif

int int_of(tk::Interp& interp, const tk::Words& words) {
  return std::stoi(interp.call(words).text());
}

}  // namespace

App::App(tk::Interp& interp, Fonts& fonts, std::string root)
    : interp_(interp),
      fonts_(fonts),
      root_(std::move(root)),
      services_{toolkit_file_dialogs(interp),
                std::make_unique<ProcessDesktop>(ProcessDesktop::for_process()), spawn_opener,
                engine_layer_steps(), nullptr},
      grabs_(interp),
      self_(std::make_shared<std::atomic<App*>>(this)) {
  services_.leave = [this](int status) { leave_process(services_.engines.get(), status); };
  interp_.call({"wm", "title", root_, APP_TITLE});
  interp_.call(
      {"wm", "protocol", root_, "WM_DELETE_WINDOW", interp_.add_command([this](const auto&) {
         close_window();
         return std::string();
       })});

  // On a finer screen than 96 dpi the window grows with its text.
  const MainWindowLimits limits = main_window_limits(
      int_of(interp_, {"winfo", "screenwidth", root_}),
      int_of(interp_, {"winfo", "screenheight", root_}), dpi_factor(interp_, root_));
  const MainWindowSize& size = limits.size;
  interp_.call(
      {"wm", "geometry", root_, std::to_string(size.width) + "x" + std::to_string(size.height)});
  interp_.call({"wm", "minsize", root_, limits.min_width, limits.min_height});
  if (size.zoomed) {
    // Under X11 the window manager maximises through an attribute; the
    // state "zoomed" exists only on Windows ("win32") and macOS. A window
    // manager that cannot maximise leaves the window as it is.
    if (interp_.call({"tk", "windowingsystem"}).text() == "x11") {
      interp_.try_call({"wm", "attributes", root_, "-zoomed", 1});
    } else {
      interp_.try_call({"wm", "state", root_, "zoomed"});
    }
  }
  // The icon: the start-up gave it to the root, as every later window's
  // default, before the root was first shown.

  bind_width_scaling(interp_, fonts_, scaling_, root_);
  build_styles(interp_);
  build_controllers();
  // A short window (a 1366x768 screen, the minimum size) takes the narrower
  // spacing, so that the cards keep the height they ask for.
  interp_.add_bind(root_, "<Configure>", {"%W", "%h"}, [this](const std::vector<std::string>& f) {
    if (f.at(0) != root_) return;
    const bool compact = std::stoi(f.at(1)) < COMPACT_BELOW_H;
    if (compact == compact_) return;
    compact_ = compact;
    frame_->set_compact(compact);
    file_card_->set_compact(compact);
  });
  manual_form_->restore();

  shortcut_timer_ = interp_.after(800, root_, [this] { frame_->maybe_auto_shortcut(); });
}

void App::build_controllers() {
  frame_.emplace(interp_, fonts_, root_, services_,
                 TopBarActions{[this] { info_->show_help(); }, [this] { info_->show_about(); }});
  file_card_.emplace(
      interp_, root_, frame_->left_column(), state_, services_,
      FileCardActions{[this] { processing_->refresh_wizard(); },
                      [this](InputChange change) { processing_->follow_inputs(change); },
                      [this] { manual_form_->open(); }});
  processing_.emplace(
      interp_, root_, frame_->right_column(), state_, *frame_, link(),
      ProcessingActions{[this] { steps_->run_step(); }, [this] { steps_->export_fix(); },
                        [this] { reset_wizard(); }});
  messages_.emplace(interp_, root_, grabs_);
  steps_.emplace(interp_, root_, state_, services_,
                 StepViews{*processing_, *file_card_, *frame_, *messages_}, link());
  confirm_.emplace(interp_, root_, grabs_);
  manual_form_.emplace(interp_, fonts_, root_, state_, grabs_, link(), *file_card_, *processing_);
  info_.emplace(interp_, fonts_, root_, services_);
}

App::~App() {
  self_->store(nullptr);
  interp_.cancel(shortcut_timer_);
  // Closing the window no longer reaches this App.
  interp_.try_call({"wm", "protocol", root_, "WM_DELETE_WINDOW", ""});
  // The root may be gone already (the window was closed).
  interp_.try_call({"bind", root_, "<Configure>", ""});
  info_.reset();
  manual_form_.reset();
  confirm_.reset();
  steps_.reset();
  messages_.reset();
  processing_.reset();
  file_card_.reset();
  frame_.reset();  // removes the widgets
}

void App::reset_wizard() {
  reset_choices(state_);
  file_card_->restart();
  processing_->restart();
}

void App::set_dialogs(std::unique_ptr<FileDialogs> dialogs) {
  services_.dialogs = std::move(dialogs);
}

void App::set_desktop(std::unique_ptr<DesktopPlatform> desktop) {
  services_.desktop = std::move(desktop);
}

void App::set_spawner(Spawner spawner) { services_.spawner = std::move(spawner); }

void App::set_engines(std::shared_ptr<StepEngines> engines) {
  services_.engines = std::move(engines);
}

void App::set_leave(LeaveFn leave) { services_.leave = std::move(leave); }

void App::close_window() {
  // A dialog that holds the grab waits in an event loop of its own, inside
  // which this runs: it goes first, then every other window of the root.
  const std::string grab = interp_.call({"grab", "current"}).text();
  if (!grab.empty()) interp_.try_call({"grab", "release", grab});
  for (const std::string& w : tk::Obj(interp_.call({"winfo", "children", root_})).elements()) {
    if (interp_.call({"winfo", "toplevel", w}).text() == w) interp_.try_call({"destroy", w});
  }
  interp_.try_call({"wm", "withdraw", root_});
  services_.leave(0);
}

AppLink App::link() const { return AppLink(interp_.dispatcher(), self_); }

}  // namespace dvn::gui
