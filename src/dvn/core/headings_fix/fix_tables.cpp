#include "dvn/core/headings_fix/fix_tables.hpp"

namespace dvn::headings_fix {

std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept {
  if (level < 1 || level > BUILTIN_HEADING_LEVELS) return std::nullopt;
  return STYLE_FOR[static_cast<std::size_t>(level - 1)];
}

profile::LevelSpec generic_body() {
  return profile::LevelSpec(base::Json{{"zh_font", "宋体"},
                                       {"sz", 24},
                                       {"size", "小四"},
                                       {"indent_chars", 2},
                                       {"indent_type", "first"},
                                       {"line_rule", "auto"},
                                       {"line_val", 360}});
}

profile::LevelSpec generic_heading() { return profile::LevelSpec(base::Json{{"zh_font", "黑体"}}); }

}  // namespace dvn::headings_fix
