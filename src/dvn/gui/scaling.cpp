/*
 * Turns a window width into a factor, and a scale into font and dialog sizes. on_width returns the
 * raw factor; the size functions set only lower bounds, so clamp_scale has to cap it first.
 */
#include "dvn/gui/scaling.hpp"

#include <algorithm>
#include <cmath>

#include "dvn/base/pynum.hpp"

namespace dvn::gui {

double clamp_scale(double factor) noexcept {
  return std::max(MIN_SCALE, std::min(MAX_SCALE, factor));
}

int scaled_point_size(int base, double scale) {
  const auto size = base::round_to_int(static_cast<double>(base) * scale);
  return static_cast<int>(std::max<std::int64_t>(MIN_POINT_SIZE, size));
}

DialogSize dialog_size(int w, int h, double scale) noexcept {
  const auto part = [scale](int nominal, int floor) {
    return std::max(floor, static_cast<int>(std::trunc(static_cast<double>(nominal) * scale)));
  };
  return {part(w, 420), part(h, 380)};
}

std::string geo(int w, int h, double scale) {
  const DialogSize size = dialog_size(w, h, scale);
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::optional<double> WidthScaling::on_width(int width) noexcept {
  if (width < MIN_LAID_OUT_WIDTH) return std::nullopt;
  const double factor = static_cast<double>(width) / BASE_W;
  // Measured from the last applied factor, so small steps add up: after 900, 885 (0.983) is
  // skipped and 880 (0.978) applies.
  if (last_ && std::fabs(factor - *last_) < SCALE_STEP) return std::nullopt;
  last_ = factor;
  return factor;
}

}  // namespace dvn::gui
