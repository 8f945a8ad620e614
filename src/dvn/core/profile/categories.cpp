#include "dvn/core/profile/categories.hpp"

#include <algorithm>

namespace dvn::profile {

bool is_category_key(std::string_view key) noexcept {
  return std::find(CATEGORY_KEYS.begin(), CATEGORY_KEYS.end(), key) != CATEGORY_KEYS.end();
}

}  // namespace dvn::profile
