// The input grab of the main window's modal windows: the one that opened
// last holds it; when it closes, the grab goes back to the modal window
// beneath it, if one is still open. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

class GrabStack {
 public:
  explicit GrabStack(tk::Interp& interp) : interp_(interp) {}
  GrabStack(const GrabStack&) = delete;
  GrabStack& operator=(const GrabStack&) = delete;

  // `window` takes the grab. Throws tk::TclError.
  void hold(const std::string& window);
  // `window` gives it up (it may be gone already), back to the one beneath.
  void release(const std::string& window);

 private:
  tk::Interp& interp_;
  std::vector<std::string> grabs_;  // the open modal windows, the top last
};

}  // namespace dvn::gui
