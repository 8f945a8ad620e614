// How the window program leaves when its main window is closed, at any
// moment: a step's worker may still run an engine, a converter may still
// run, a dialog may be open.
//
// The worker is never joined and no static object is destroyed under it
// (the compiled patterns, the engine tables): the process ends through
// std::_Exit once nothing of the step is left on disk.
#pragma once

#include <functional>

namespace dvn::gui {

class StepEngines;

// What leaves: `status` is the exit status. The program's is
// leave_process; tests put their own in place.
using LeaveFn = std::function<void(int status)>;

// Removes what the program leaves behind: ends the process groups of the
// running converters (base::end_running_processes), removes the conversion
// folders of `engines` (when given) and every owned folder (the fix step's
// work folder and an unsaved corrected copy, close_owned_folders), and no
// step makes another afterwards. Any thread. Never throws.
void remove_leftovers(StepEngines* engines) noexcept;

// remove_leftovers, then the standard streams flushed and std::_Exit with
// `status`.
[[noreturn]] void leave_process(StepEngines* engines, int status) noexcept;

}  // namespace dvn::gui
