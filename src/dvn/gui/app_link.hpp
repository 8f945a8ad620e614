// A worker's hold on the main window: the calls that any thread may make on
// the App and its controllers, carried to the window thread by the
// dispatcher, in the order they are made. A link stays safe after the App
// has gone (the window closed while a step still ran): posted calls then do
// nothing, and a call that waits for an answer throws tk::WindowClosed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/tk/dispatcher.hpp"

namespace dvn::gui {

class App;

class AppLink {
 public:
  // `self` holds the App while it lives and null once it has gone.
  AppLink(std::shared_ptr<tk::Dispatcher> dispatcher, std::shared_ptr<std::atomic<App*>> self);

  // Runs `fn` with the App on the window thread after everything posted
  // before it; nothing when the App has gone by then. False when the
  // window has closed (`fn` is dropped unrun).
  bool post(std::function<void(App&)> fn) const;

  // Any thread but the window thread: runs `fn` with the App on the window
  // thread and waits for its result. Throws what `fn` throws, and
  // tk::WindowClosed when the App or its window has gone first.
  template <class F>
  auto call(F fn) const {
    return dispatcher_->call_and_wait([self = self_, &fn] {
      App* app = self->load();
      if (app == nullptr) throw tk::WindowClosed();
      return fn(*app);
    });
  }

  // Appends `line` to the in-memory debug list, which keeps its last 200.
  void debug(std::string line) const;
  // The status line's text and colour.
  void set_status(std::string text, std::string_view colour) const;
  // profile_path and the two flags of `s` into the window's state, then a
  // redraw of the loaded-profile strip.
  void post_profile_state(const ProfileState& s) const;
  // Any thread but the window thread: the confirmation window of `profile`
  // on the window thread, waited for. Throws what it throws, and
  // tk::WindowClosed when the program closes first.
  ConfirmAnswer ask_profile_confirm(const base::Json& profile) const;

 private:
  std::shared_ptr<tk::Dispatcher> dispatcher_;
  std::shared_ptr<std::atomic<App*>> self_;
};

}  // namespace dvn::gui
