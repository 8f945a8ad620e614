/*
 * Turns requests into closures queued on the dispatcher, which then update the window's state and
 * cards. The App pointer is loaded when a closure runs, not when it is posted, so a successful
 * post does not promise that fn ran.
 */
#include "dvn/gui/app_link.hpp"

#include "dvn/gui/app.hpp"

namespace dvn::gui {

AppLink::AppLink(std::shared_ptr<tk::Dispatcher> dispatcher,
                 std::shared_ptr<std::atomic<App*>> self)
    : dispatcher_(std::move(dispatcher)), self_(std::move(self)) {}

bool AppLink::post(std::function<void(App&)> fn) const {
  return dispatcher_->post([self = self_, fn = std::move(fn)] {
    if (App* app = self->load()) fn(*app);
  });
}

void AppLink::debug(std::string line) const {
  post([line = std::move(line)](App& app) {
    constexpr std::size_t kKept = 200;
    std::vector<std::string>& msgs = app.state().msgs;
    msgs.push_back(line);
    // Drops the oldest lines: at 201 the first one goes.
    if (msgs.size() > kKept) msgs.erase(msgs.begin(), msgs.end() - kKept);
  });
}

void AppLink::set_status(std::string text, std::string_view colour) const {
  // The colour is copied because the caller's view may be gone when the closure runs.
  post([text = std::move(text), colour = std::string(colour)](App& app) {
    app.processing().show_status(text, colour);
  });
}

void AppLink::post_profile_state(const ProfileState& s) const {
  post([path = s.profile_path, confirmed = s.profile_confirmed,
        abandoned = s.profile_abandoned](App& app) {
    AppState& state = app.state();
    state.profile_path = path;
    state.profile_confirmed = confirmed;
    state.profile_abandoned = abandoned;
    app.file_card().update_profile_box();
  });
}

// The profile is captured by reference, so this relies on call() not returning before the lambda
// has finished.
ConfirmAnswer AppLink::ask_profile_confirm(const base::Json& profile) const {
  return call([&profile](App& app) { return app.confirm_window().ask(profile); });
}

}  // namespace dvn::gui
