/*
 * Turns the caller's optional JSON into the FormatProfile of a run: it checks that the values used
 * as maps are maps, normalizes the heading styles on its own copy and wraps that copy.
 */
#include "dvn/core/headings_fix/fix_profile.hpp"

#include <string>
#include <string_view>

#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/profile/profile_repair.hpp"

namespace dvn::headings_fix {

namespace {

using base::Json;

// Refuses `value` (the profile's `path`) unless it is absent, null or a map.
void require_map(const Json* value, std::string_view path) {
  if (value == nullptr || value->is_null() || value->is_object()) return;
  throw profile::ProfileError("the profile value \"" + std::string(path) + "\" is " +
                              std::string(value->type_name()) + ", where a map belongs");
}

}  // namespace

profile::FormatProfile fix_profile(const Json* profile) {
  // Without a profile the run still gets a FormatProfile, built on an empty map.
  if (profile == nullptr) return profile::FormatProfile(Json::object());
  if (!profile->is_object()) {
    throw profile::ProfileError("the profile is " + std::string(profile->type_name()) +
                                ", where a map belongs");
  }
  // normalize_heading_styles edits its argument, and the caller's profile must stay as it is.
  Json copy = *profile;
  namespace key = profile::key;
  // The checks precede the normalizing, so a value of the wrong type ends in an error that names
  // its path.
  require_map(base::json_get(copy, key::HEADING_STYLES), key::HEADING_STYLES);
  require_map(base::json_get(copy, key::LEVELS), key::LEVELS);
  const Json* spec = base::json_get(copy, key::SPEC);
  require_map(spec, key::SPEC);
  // A JSON null passes require_map, so spec may still be null in that sense here.
  if (spec != nullptr) {
    require_map(base::json_get(*spec, key::CATS),
                std::string(key::SPEC) + "." + std::string(key::CATS));
  }
  profile::normalize_heading_styles(copy);
  return profile::FormatProfile(std::move(copy));
}

}  // namespace dvn::headings_fix
