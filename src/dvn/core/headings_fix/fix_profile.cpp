#include "dvn/core/headings_fix/fix_profile.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

#include "dvn/core/profile/profile_repair.hpp"

namespace dvn::headings_fix {

namespace {

using base::Json;

// Refuses `value` (the profile's `path`) unless it is absent, null or a map.
void require_map(const Json* value, std::string_view path) {
  if (value == nullptr || value->is_null() || value->is_object()) return;
  throw std::runtime_error("the profile value \"" + std::string(path) + "\" is " +
                           std::string(value->type_name()) + ", where a map belongs");
}

}  // namespace

profile::FormatProfile fix_profile(const Json* profile) {
  if (profile == nullptr) return profile::FormatProfile(Json::object());
  if (!profile->is_object()) {
    throw std::runtime_error("the profile is " + std::string(profile->type_name()) +
                             ", where a map belongs");
  }
  Json copy = *profile;
  require_map(base::json_get(copy, "headingStyles"), "headingStyles");
  require_map(base::json_get(copy, "levels"), "levels");
  const Json* spec = base::json_get(copy, "spec");
  require_map(spec, "spec");
  if (spec != nullptr) require_map(base::json_get(*spec, "cats"), "spec.cats");
  profile::normalize_heading_styles(copy);
  return profile::FormatProfile(std::move(copy));
}

}  // namespace dvn::headings_fix
