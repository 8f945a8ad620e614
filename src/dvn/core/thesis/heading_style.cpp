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
#include "dvn/core/thesis/builtin_heading.hpp"

namespace dvn::thesis {

bool has_heading_style_pattern(std::string_view name) {
  static const base::Regex pattern{HEADING_STYLE_PATTERN};
  return pattern.search(name).has_value();
}

namespace {

// The school's heading styles: the non-empty style id of each entry of the
// profile's headingStyles map, with its key, when the profile states
// anything and that is a map.
template <class Visit>
void for_each_heading_style(const profile::FormatProfile& profile, Visit&& visit) {
  const base::Json& json = profile.json();
  if (!json.is_object() || json.empty()) return;
  const base::Json* styles = base::json_get(json, profile::key::HEADING_STYLES);
  if (styles == nullptr || !styles->is_object()) return;
  for (const auto& [key, entry] : styles->items()) {
    std::optional<std::string> sid = base::json_text(entry, profile::key::STYLE_ID);
    if (sid && !sid->empty()) visit(key, std::move(*sid));
  }
}

}  // namespace

StyleIds heading_style_ids(const profile::FormatProfile& profile) {
  StyleIds ids;
  for_each_heading_style(profile,
                         [&](const std::string&, std::string sid) { ids.insert(std::move(sid)); });
  return ids;
}

HeadingStyleLevels heading_style_levels(const profile::FormatProfile& profile) {
  HeadingStyleLevels levels;
  for_each_heading_style(profile, [&](const std::string& key, std::string sid) {
    const std::optional<std::int64_t> level = base::py_int(key);
    if (level && *level >= 1 && *level <= 9) levels[sid].insert(static_cast<int>(*level));
  });
  return levels;
}

std::string resolve_heading_style(std::string_view target, const docxutils::StyleMap& styles,
                                  int level, const StyleIds& injected) {
  if (target.empty() || injected.contains(target)) return std::string(target);
  // An id of the thesis is the style asked for unless its name says it is
  // Word's heading of another level: the profile's 「Heading1」 names a
  // style of the school, whose id the thesis may give its heading 2.
  if (const docxutils::StyleEntry* entry = styles.find(target)) {
    const std::optional<int> named = builtin_heading_level(target, entry);
    if (!named || *named == level) return std::string(target);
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
