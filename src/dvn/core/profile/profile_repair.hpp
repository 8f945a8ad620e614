// Repairs of loaded format profiles.
#pragma once

#include "dvn/base/json.hpp"

namespace dvn::profile {

// Rewrites the old form of a profile's `headingStyles`, where a level maps
// straight to a style id ("1": "Heading1"), into the entry form
// ("1": {"styleId": "Heading1"}), in place; other values, keys and their
// order stay as they are. A value that is no object, or whose
// `headingStyles` is missing or no object, is left untouched. Never throws
// on the shape of the value. Returns `profile`.
dvn::base::Json& normalize_heading_styles(dvn::base::Json& profile);

}  // namespace dvn::profile
