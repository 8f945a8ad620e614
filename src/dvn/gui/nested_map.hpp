// Reading and writing a value at a path of keys in nested JSON objects (a
// format profile and its corrections).
#pragma once

#include <string>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::gui {

// The value at the end of `path`, walked from `d`: null when a step meets a
// value that is not an object or an object without the key; a stored null
// comes back as null too (both read as "nothing given"). The empty path
// gives `d` itself.
base::Json deep_get(const base::Json& d, const std::vector<std::string>& path);

// Sets the value at `path` in `d`, making an empty object of every step on
// the way that is not an object (absent, null or any other value is
// replaced). Throws std::invalid_argument when `d` is not an object or
// `path` is empty.
void deep_set(base::Json& d, const std::vector<std::string>& path, base::Json value);

}  // namespace dvn::gui
