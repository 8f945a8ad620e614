// The profile as a run of the fix or the check reads it.
#pragma once

#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {

// The profile of one run: a copy of `profile` with its headingStyles
// in the entry form (normalize_heading_styles); the empty map when
// `profile` is null. A profile that is given but empty reads like none.
//
// Throws profile::ProfileError, naming the value and its kind, when the
// profile is no map, or when its headingStyles, levels, spec or spec.cats
// is present with a value that is neither null nor a map: the run would
// otherwise read no requirement from it and report a clean fix. (A null
// reads as absent.)
FormatProfile run_profile(const base::Json* profile);

// Whether the profile states anything: given and not the empty map.
inline bool has_requirements(const FormatProfile& profile) {
  return profile.json().is_object() && !profile.json().empty();
}

}  // namespace dvn::profile
