#include "dvn/core/profile/profile_repair.hpp"

namespace dvn::profile {

using dvn::base::Json;

Json& normalize_heading_styles(Json& profile) {
  if (!profile.is_object()) return profile;
  auto it = profile.find("headingStyles");
  if (it == profile.end() || !it->is_object()) return profile;
  // Values are rewritten where they stand, so keys keep their order.
  for (Json& value : *it) {
    if (value.is_string()) {
      Json entry = Json::object();
      entry["styleId"] = std::move(value.get_ref<std::string&>());
      value = std::move(entry);
    }
  }
  return profile;
}

}  // namespace dvn::profile
