// Corrections printed readably in test failures.
#pragma once

#include <ostream>

#include "dvn/base/text.hpp"
#include "dvn/gui/profile_edits.hpp"

namespace dvn::gui {

inline void PrintTo(const Edit& edit, std::ostream* os) {
  *os << "(" << base::join(edit.path, ".") << ", \"" << edit.value << "\")";
}

}  // namespace dvn::gui
