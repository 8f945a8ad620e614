#include "dvn/core/profile/profile_repair.hpp"

#include "dvn/core/profile/keys.hpp"

namespace dvn::profile {

using dvn::base::Json;

Json& normalize_heading_styles(Json& profile) {
  if (!profile.is_object()) return profile;
  auto it = profile.find(key::HEADING_STYLES);
  if (it == profile.end() || !it->is_object()) return profile;
  // Values are rewritten where they stand, so keys keep their order.
  for (Json& value : *it) {
    if (value.is_string()) {
      Json entry = Json::object();
      entry[key::STYLE_ID] = std::move(value.get_ref<std::string&>());
      value = std::move(entry);
    }
  }
  return profile;
}

}  // namespace dvn::profile
