// The start-up's platform pieces outside Windows: the toolkit finds its
// libraries where the system installed them, the display does the scaling,
// and a start-up failure goes to standard error.
#ifndef _WIN32

#include "dvn/gui/startup_platform.hpp"

namespace dvn::gui {

void prepare_process() noexcept {}

void make_dpi_aware() noexcept {}

ErrorBox native_error_box() { return {}; }

}  // namespace dvn::gui

#endif  // !_WIN32
