// Width-driven scaling of the window's fonts: when the main window is
// narrower than its reference width, every named font shrinks in proportion
// (never below 9 points, never above its base size), and dialogs opened later
// take a size scaled the same way. These are the rules; fonts.hpp applies
// them to the named fonts.
#pragma once

#include <optional>
#include <string>

namespace dvn::gui {

// The reference width of the main window in pixels.
inline constexpr int BASE_W = 900;
inline constexpr double MIN_SCALE = 0.8;
inline constexpr double MAX_SCALE = 1.0;
// The smallest point size that scaling gives.
inline constexpr int MIN_POINT_SIZE = 9;
// A width factor that moved less than this since the last application is
// not applied (about 18 pixels of width), so that a drag re-sizes the fonts
// only now and then.
inline constexpr double SCALE_STEP = 0.02;
// Narrower than this the window has not been laid out yet.
inline constexpr int MIN_LAID_OUT_WIDTH = 60;

// The scale for a width factor: clamped to MIN_SCALE..MAX_SCALE, so that
// widening the window never enlarges a font.
double clamp_scale(double factor) noexcept;

// The point size of a font of `base` points at `scale`: base x scale to the
// nearest integer, halfway cases to the even one, and at least
// MIN_POINT_SIZE.
int scaled_point_size(int base, double scale);

// The size of a dialog of nominal `w` x `h` pixels at `scale`: the integer
// parts of w x scale and h x scale, at least 420 and 380.
struct DialogSize {
  int width, height;
};
DialogSize dialog_size(int w, int h, double scale) noexcept;

// dialog_size as Tk's geometry text "WxH".
std::string geo(int w, int h, double scale);

// The hysteresis of the main window's scaling (its last applied factor).
class WidthScaling {
 public:
  // The width factor to apply now for a root window `width` pixels wide, or
  // nullopt: the window is not laid out yet (under MIN_LAID_OUT_WIDTH), or
  // the factor moved less than SCALE_STEP since the last application. The
  // first laid-out width always gives a factor.
  std::optional<double> on_width(int width) noexcept;
  // The factor last applied (before clamping); nullopt before the first.
  std::optional<double> last() const noexcept { return last_; }

 private:
  std::optional<double> last_;
};

}  // namespace dvn::gui
