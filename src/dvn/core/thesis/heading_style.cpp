#include "dvn/core/thesis/heading_style.hpp"

#include <algorithm>
#include <array>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"

namespace dvn::thesis {

bool has_heading_style_pattern(std::string_view style_id) {
  static const base::Regex pattern{HEADING_STYLE_PATTERN};
  return pattern.search(style_id).has_value();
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
