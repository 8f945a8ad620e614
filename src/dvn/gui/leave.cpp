#include "dvn/gui/leave.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "dvn/base/process.hpp"
#include "dvn/base/temporaries.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/step_engines.hpp"

namespace dvn::gui {

void remove_leftovers(StepEngines* engines) noexcept {
  // The converter first, so that it writes nothing more into its folder.
  base::end_running_processes();
  if (engines != nullptr) engines->close_conv_dirs();
  close_owned_folders();
  // Last, the temporary files that a writer still holds (a corrected copy
  // or a report half written when the window closed).
  base::remove_registered_temporaries();
}

void leave_process(StepEngines* engines, int status) noexcept {
  remove_leftovers(engines);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace dvn::gui
