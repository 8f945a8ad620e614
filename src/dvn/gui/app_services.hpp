// What the main window's controllers reach outside the window: the file
// choosers, the desktop, the opener of links and folders, and the engines
// that the steps run. The App owns one set and its controllers read it at
// each use, so that tests may put their own in place after the start.
#pragma once

#include <memory>

#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/file_dialogs.hpp"
#include "dvn/gui/leave.hpp"
#include "dvn/gui/shortcut.hpp"
#include "dvn/gui/step_engines.hpp"

namespace dvn::gui {

struct AppServices {
  std::unique_ptr<FileDialogs> dialogs;      // never null
  std::unique_ptr<DesktopPlatform> desktop;  // never null
  Spawner spawner = spawn_opener;
  std::shared_ptr<StepEngines> engines;  // never null
  LeaveFn leave;                         // how the program leaves on close; never empty
};

}  // namespace dvn::gui
