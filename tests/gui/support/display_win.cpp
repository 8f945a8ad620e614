// On Windows the window tests draw on the desktop of the session that runs
// them (under Wine, on the display that Wine was given): there is no
// display to start.
#include "gui/support/display.hpp"

namespace dvn::testing {

std::string start_test_display(std::string_view) { return ""; }

}  // namespace dvn::testing
