// What the main window calls of the parts still to come: the step runner
// (run_step, set_status) and the export of the corrected thesis. Each is the
// smallest stand-in that keeps the window whole, and is replaced by the real
// one.
#include "dvn/gui/app.hpp"

namespace dvn::gui {

void App::run_step() {}

void App::export_fix() {}

void App::set_status(std::string text, std::string_view colour) {
  interp_.dispatcher()->post([self = self_, text = std::move(text), colour = std::string(colour)] {
    App* app = self->load();
    if (app == nullptr) return;
    app->interp_.call({"set", app->status_var_, text});
    app->interp_.call({app->widgets.status_lbl, "configure", "-foreground", colour});
    app->interp_.call({app->widgets.status_dot, "configure", "-foreground", colour});
  });
}

}  // namespace dvn::gui
