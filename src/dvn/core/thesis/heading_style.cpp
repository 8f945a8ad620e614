#include "dvn/core/thesis/heading_style.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/keys.hpp"

namespace dvn::thesis {

bool has_heading_style_pattern(std::string_view style_id) {
  static const base::Regex pattern{HEADING_STYLE_PATTERN};
  return pattern.search(style_id).has_value();
}

StyleIds heading_style_ids(const profile::FormatProfile& profile) {
  StyleIds ids;
  const base::Json& json = profile.json();
  if (!json.is_object() || json.empty()) return ids;
  const base::Json* styles = base::json_get(json, profile::key::HEADING_STYLES);
  if (styles == nullptr || !styles->is_object()) return ids;
  for (const base::Json& entry : *styles) {
    std::optional<std::string> sid = base::json_text(entry, profile::key::STYLE_ID);
    if (sid && !sid->empty()) ids.insert(std::move(*sid));
  }
  return ids;
}

HeadingStyleLevels heading_style_levels(const profile::FormatProfile& profile) {
  HeadingStyleLevels levels;
  const base::Json& json = profile.json();
  if (!json.is_object() || json.empty()) return levels;
  const base::Json* styles = base::json_get(json, profile::key::HEADING_STYLES);
  if (styles == nullptr || !styles->is_object()) return levels;
  for (const auto& [key, entry] : styles->items()) {
    const std::optional<std::string> sid = base::json_text(entry, profile::key::STYLE_ID);
    const std::optional<std::int64_t> level = base::py_int(key);
    if (!sid || sid->empty() || !level || *level < 1 || *level > 9) continue;
    levels[*sid].insert(static_cast<int>(*level));
  }
  return levels;
}

std::string resolve_heading_style(std::string_view target, const docxutils::StyleMap& styles,
                                  int level, const StyleIds& injected) {
  if (target.empty() || styles.contains(target) || injected.contains(target)) {
    return std::string(target);
  }
  const std::string n = std::to_string(level);
  const std::array<std::string, 5> names = {"heading " + n, "标题 " + n, "heading" + n, "标题" + n,
                                            n + "级标题"};
  for (const auto& [id, entry] : styles) {
    if (!id || id->empty()) continue;
    const std::string name = base::lower(base::strip(entry.name.value_or(std::string())));
    if (std::find(names.begin(), names.end(), name) != names.end()) return *id;
  }
  return std::string(target);
}

}  // namespace dvn::thesis
