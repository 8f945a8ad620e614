/*
 * Builds two fallback format specs by value, one for body text and one for headings; they share no
 * state.
 */
#include "dvn/core/thesis/general_rules.hpp"

#include "dvn/core/profile/keys.hpp"

namespace dvn::thesis {

profile::LevelSpec generic_body() {
  namespace key = profile::key;
  profile::LevelSpec spec;
  spec.set(key::ZH_FONT, "宋体");
  spec.set(key::EN_FONT, profile::DEFAULT_EN_FONT);
  spec.set(key::SZ, 24);
  // States the same size as SZ (24 half-points are 12 pt), so change both together.
  spec.set(key::SIZE, "小四");
  spec.set(key::INDENT_CHARS, 2);
  spec.set(key::INDENT_TYPE, "first");
  spec.set(key::LINE_RULE, "auto");
  spec.set(key::LINE_VAL, 360);
  return spec;
}

profile::LevelSpec generic_heading() {
  profile::LevelSpec spec;
  spec.set(profile::key::ZH_FONT, "黑体");
  spec.set(profile::key::EN_FONT, profile::DEFAULT_EN_FONT);
  return spec;
}

}  // namespace dvn::thesis
