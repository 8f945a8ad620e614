#include "dvn/gui/grab_stack.hpp"

#include <algorithm>

namespace dvn::gui {

void GrabStack::hold(const std::string& window) {
  grabs_.push_back(window);
  interp_.call({"grab", "set", window});
}

void GrabStack::release(const std::string& window) {
  std::erase(grabs_, window);
  interp_.try_call({"grab", "release", window});
  // Back to the modal window beneath, unless it has gone meanwhile.
  while (!grabs_.empty()) {
    if (interp_.try_call({"grab", "set", grabs_.back()})) return;
    grabs_.pop_back();
  }
}

}  // namespace dvn::gui
