/*
 * Makes the working copy of a profile for one run: the container values are checked first, then
 * the old heading style form is rewritten in the copy, which leaves the caller's JSON as it was.
 */
#include "dvn/core/profile/run_profile.hpp"

#include <string>
#include <string_view>

#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/profile/profile_repair.hpp"

namespace dvn::profile {

namespace {

using base::Json;

// Refuses `value` (the profile's `path`) unless it is absent, null or a map.
void require_map(const Json* value, std::string_view path) {
  if (value == nullptr || value->is_null() || value->is_object()) return;
  throw ProfileError("the profile value \"" + std::string(path) + "\" is " +
                         std::string(value->type_name()) + ", where a map belongs",
                     base::ErrorKind::profile_wrong_type);
}

}  // namespace

FormatProfile run_profile(const Json* profile) {
  if (profile == nullptr) return FormatProfile(Json::object());
  if (!profile->is_object()) {
    throw ProfileError(
        "the profile is " + std::string(profile->type_name()) + ", where a map belongs",
        base::ErrorKind::profile_wrong_type);
  }
  Json copy = *profile;
  require_map(base::json_get(copy, key::HEADING_STYLES), key::HEADING_STYLES);
  require_map(base::json_get(copy, key::LEVELS), key::LEVELS);
  // Points into `copy`, so it is not to be used once `copy` is moved from below.
  const Json* spec = base::json_get(copy, key::SPEC);
  require_map(spec, key::SPEC);
  if (spec != nullptr) {
    require_map(base::json_get(*spec, key::CATS),
                std::string(key::SPEC) + "." + std::string(key::CATS));
  }
  // Comes after the checks: normalize_heading_styles passes over a headingStyles of the wrong kind
  // in silence, so require_map has to refuse it first.
  normalize_heading_styles(copy);
  return FormatProfile(std::move(copy));
}

}  // namespace dvn::profile
