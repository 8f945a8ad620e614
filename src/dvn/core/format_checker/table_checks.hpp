// The check of the tables: a table with vertical lines is no three-line
// table. The fix redraws no table border, so the finding has no fix step.
#pragma once

#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// "中" naming the tables (numbered from 1 in document order, empty border
// maps included in the numbering) whose own borders hold a left, right or
// inside vertical line; at most 8 numbers are listed.
std::vector<Issue> check_three_line(const docxutils::TableBorders& tables);

}  // namespace dvn::format_checker
