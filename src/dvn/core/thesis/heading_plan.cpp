#include "dvn/core/thesis/heading_plan.hpp"

#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::thesis {

namespace {

using base::Json;

std::int64_t level_of_key(const std::string& key) {
  const std::optional<std::int64_t> level = base::py_int(key);
  if (!level)
    throw profile::ProfileError("the headingStyles key \"" + key + "\" is no whole number");
  return *level;
}

void generic(HeadingPlan& plan) {
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    const StyleDisplay& d = DISP_GENERIC[static_cast<std::size_t>(level - 1)];
    plan.style_for[level] = std::string(STYLE_FOR[static_cast<std::size_t>(level - 1)]);
    plan.disp[level] = StyleName{std::string(d.style_id), std::string(d.name)};
  }
}

}  // namespace

std::string template_name(std::string_view source) {
  if (source.size() >= 2 && source[1] == ':' &&
      ((source[0] >= 'A' && source[0] <= 'Z') || (source[0] >= 'a' && source[0] <= 'z'))) {
    source.remove_prefix(2);
  }
  const std::size_t cut = source.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? source : source.substr(cut + 1));
}

HeadingPlan plan_heading_styles(const profile::FormatProfile& profile) {
  HeadingPlan plan;
  // Whether the profile states anything: given and not the empty map.
  const bool stated = profile.json().is_object() && !profile.json().empty();
  const Json* styles =
      stated ? base::json_get(profile.json(), profile::key::HEADING_STYLES) : nullptr;
  const bool template_mode = styles != nullptr && styles->is_object() && !styles->empty();
  if (!template_mode) {
    generic(plan);
    plan.tmpl_name = std::string(GENERIC_TEMPLATE_NAME);
    return plan;
  }

  plan.template_exact = true;
  plan.heading_sids = heading_style_ids(profile);
  plan.heading_levels = heading_style_levels(profile);
  for (const auto& [level, sid] : style_map_from_profile(profile)) plan.style_for[level] = sid;
  for (const auto& [key, entry] : styles->items()) {
    const std::string sid = base::json_text(entry, profile::key::STYLE_ID).value_or(std::string());
    const std::string name = base::json_text(entry, profile::key::NAME).value_or(std::string());
    plan.disp[level_of_key(key)] = StyleName{sid, name.empty() ? sid : name};
  }
  const Json* source = base::json_get(profile.json(), profile::key::SOURCE);
  plan.tmpl_name = source != nullptr && source->is_string()
                       ? template_name(source->get<std::string>())
                       : std::string(UNNAMED_TEMPLATE_NAME);

  HeadingPlan builtin;
  generic(builtin);
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    if (plan.style_for.contains(level)) continue;
    plan.style_for[level] = builtin.style_for[level];
    plan.disp.try_emplace(level, builtin.disp[level]);
  }
  return plan;
}

}  // namespace dvn::thesis
