/*
 * Maps a heading level counted from 1 to its built-in style: level 1 reads STYLE_FOR[0], level 0
 * gives nullopt.
 */
#include "dvn/core/headings_fix/fix_tables.hpp"

namespace dvn::headings_fix {

std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept {
  if (level < 1 || level > BUILTIN_HEADING_LEVELS) return std::nullopt;
  return STYLE_FOR[static_cast<std::size_t>(level - 1)];
}

}  // namespace dvn::headings_fix
