/*
 * Estimates how wide a button must be by adding up the columns of its code points, looked up in a
 * table of inclusive ranges.
 */
#include "dvn/gui/button_width.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "dvn/base/utf8.hpp"

namespace dvn::gui {
namespace {

constexpr std::array<std::pair<char32_t, char32_t>, 8> kWideRanges = {{
    {0x1100, 0x115F},
    {0x2E80, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x3FFFD},
}};

}  // namespace

bool is_east_asian_wide(char32_t cp) noexcept {
  return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                     [cp](const auto& range) { return cp >= range.first && cp <= range.second; });
}

// "上一步" gives 3 × 2 + 2 = 8; "OK" gives 2 + 2 = 4, raised to 6. decode_utf8 moves pos forward, so
// the loop has no step of its own.
int btn_display_width(std::string_view text, int pad) {
  int sum = 0;
  for (std::size_t pos = 0; pos < text.size();)
    sum += is_east_asian_wide(base::decode_utf8(text, pos)) ? 2 : 1;
  return std::max(6, sum + pad);
}

}  // namespace dvn::gui
