#include "dvn/core/headings_fix/fix_tables.hpp"

#include "dvn/core/profile/keys.hpp"

namespace dvn::headings_fix {

std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept {
  if (level < 1 || level > BUILTIN_HEADING_LEVELS) return std::nullopt;
  return STYLE_FOR[static_cast<std::size_t>(level - 1)];
}

profile::LevelSpec generic_body() {
  namespace key = profile::key;
  profile::LevelSpec spec;
  spec.set(key::ZH_FONT, "宋体");
  spec.set(key::SZ, 24);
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
  return spec;
}

}  // namespace dvn::headings_fix
