// Readable findings in test failure messages.
#pragma once

#include <ostream>

#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

inline void PrintTo(const Issue& issue, std::ostream* os) {
  *os << "(" << issue.severity << ", " << issue.msg;
  if (issue.fix != FixStep::none) *os << ", fix step " << static_cast<int>(issue.fix);
  *os << ")";
}

}  // namespace dvn::format_checker
