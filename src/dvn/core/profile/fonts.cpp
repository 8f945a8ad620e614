/*
 * Decides whether a font name counts as CJK and reduces a font value to one family. The family
 * functions share one search for the earliest separator, while is_cjk_font looks up its argument
 * whole and cuts off no alternates.
 */
#include "dvn/core/profile/fonts.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "dvn/base/text.hpp"

namespace dvn::profile {

namespace {

const std::unordered_set<std::string_view>& cjk_name_set() {
  static const std::unordered_set<std::string_view> set(CJK_FONT_NAMES.begin(),
                                                        CJK_FONT_NAMES.end());
  return set;
}

// The separators between the family of a font value and its alternates.
constexpr std::array<std::string_view, 4> FAMILY_SEPARATORS = {";", ",", "；", "，"};

// The position of the first separator in `value`, or npos.
std::size_t first_separator(std::string_view value) noexcept {
  std::size_t first = std::string_view::npos;
  for (std::string_view separator : FAMILY_SEPARATORS) {
    // npos is the largest size_t, so a separator that is absent never wins: 宋体,SimSun;Song gives
    // the position of the comma.
    first = std::min(first, value.find(separator));
  }
  return first;
}

}  // namespace

std::string_view first_family(std::string_view value) noexcept {
  // Without a separator the count is npos and substr keeps the whole value.
  return base::strip(value.substr(0, first_separator(value)));
}

bool has_alternates(std::string_view value) noexcept {
  return first_separator(value) != std::string_view::npos;
}

std::string_view font_family(std::string_view value) noexcept {
  return has_alternates(value) ? first_family(value) : value;
}

bool is_cjk_font(std::optional<std::string_view> name) {
  if (!name || name->empty()) return false;
  std::string_view trimmed = base::strip(*name);
  if (trimmed.empty()) return false;
  const std::string lowered = base::lower(trimmed);
  // A name wholly in Chinese can match only here, because every fragment tried below is Latin.
  if (cjk_name_set().count(lowered) != 0) return true;
  for (std::string_view fragment : CJK_FONT_FRAGMENTS) {
    if (lowered.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace dvn::profile
