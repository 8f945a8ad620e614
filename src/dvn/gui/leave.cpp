#include "dvn/gui/leave.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "dvn/base/process.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/step_engines.hpp"

namespace dvn::gui {

void remove_leftovers(StepEngines* engines) noexcept {
  // The converter first, so that it writes nothing more into its folder.
  base::end_running_processes();
  if (engines != nullptr) engines->close_conv_dirs();
  close_owned_folders();
  // The temporary paths registered in base (remove_registered_temporaries)
  // are removed here, as the last clean-up before the program leaves.
}

void leave_process(StepEngines* engines, int status) noexcept {
  remove_leftovers(engines);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace dvn::gui
