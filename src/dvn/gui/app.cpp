#include "dvn/gui/app.hpp"

#include <algorithm>

#include "dvn/gui/theme.hpp"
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
    : dialogs(toolkit_file_dialogs(interp)),
      desktop(std::make_unique<ProcessDesktop>(ProcessDesktop::for_process())),
      engines(engine_layer_steps()),
      interp_(interp),
      fonts_(fonts),
      root_(std::move(root)),
      status_var_("::dvn::status_var"),
      input_mode_var_("::dvn::input_mode"),
      self_(std::make_shared<std::atomic<App*>>(this)) {
  interp_.call({"wm", "title", root_, APP_TITLE});

  const MainWindowSize size = main_window_size(int_of(interp_, {"winfo", "screenwidth", root_}),
                                               int_of(interp_, {"winfo", "screenheight", root_}));
  interp_.call(
      {"wm", "geometry", root_, std::to_string(size.width) + "x" + std::to_string(size.height)});
  interp_.call({"wm", "minsize", root_, MAIN_MIN_W, MAIN_MIN_H});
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

  interp_.call({"set", status_var_, STATUS_START});
  interp_.call({"set", input_mode_var_, state.input_mode});

  build_styles(interp_);
  build_widgets();
  restore_manual_config();

  shortcut_timer_ = interp_.after(800, root_, [this] { maybe_auto_shortcut(); });
}

App::~App() {
  self_->store(nullptr);
  interp_.cancel(shortcut_timer_);
  // The root may be gone already (the window was closed).
  interp_.try_call({"bind", root_, "<Configure>", ""});
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) interp_.try_call({"destroy", *it});
}

void App::hold_grab(const std::string& window) {
  grabs_.push_back(window);
  interp_.call({"grab", "set", window});
}

void App::release_grab(const std::string& window) {
  std::erase(grabs_, window);
  interp_.try_call({"grab", "release", window});
  // Back to the modal window beneath, unless it has gone meanwhile.
  while (!grabs_.empty()) {
    if (interp_.try_call({"grab", "set", grabs_.back()})) return;
    grabs_.pop_back();
  }
}

const std::string& App::command_name(Command command) const { return commands_.at(command); }

}  // namespace dvn::gui
