// The program's named fonts. Widgets and styles refer to a font by its name
// (F_BODY ...), so that a size change of the named font reaches every widget
// at once: that is how the width-driven scaling works.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/gui/scaling.hpp"
#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/tk/obj.hpp"

namespace dvn::gui {

// The Tk names of the named fonts.
inline constexpr std::string_view F_TITLE = "F_TITLE";
inline constexpr std::string_view F_HDR = "F_HDR";
inline constexpr std::string_view F_BODY = "F_BODY";
inline constexpr std::string_view F_SMALL = "F_SMALL";
inline constexpr std::string_view F_SMALL_B = "F_SMALL_B";
inline constexpr std::string_view F_BTN = "F_BTN";
inline constexpr std::string_view F_STAT = "F_STAT";
inline constexpr std::string_view F_SUBTITLE = "F_SUBTITLE";
inline constexpr std::string_view F_CARD_HDR = "F_CARD_HDR";
inline constexpr std::string_view F_FOOT = "F_FOOT";
inline constexpr std::string_view F_DIALOG_TITLE = "F_DIALOG_TITLE";
inline constexpr std::string_view F_ICON = "F_ICON";

struct FontBase {
  std::string_view name;
  std::string_view family;  // as requested; resolve_family finds what is installed
  int size;                 // points
  bool bold;
};

// The named fonts in the order they are made.
inline constexpr std::array<FontBase, 12> FONT_BASE = {{
    {F_TITLE, "KaiTi", 20, true},
    {F_HDR, "KaiTi", 13, true},
    {F_BODY, "Microsoft YaHei", 12, false},
    {F_SMALL, "Microsoft YaHei", 10, false},
    {F_SMALL_B, "Microsoft YaHei", 10, true},
    {F_BTN, "Microsoft YaHei", 12, true},
    {F_STAT, "KaiTi", 12, false},
    {F_SUBTITLE, "Microsoft YaHei", 11, false},
    {F_CARD_HDR, "KaiTi", 13, true},
    {F_FOOT, "Microsoft YaHei", 10, false},
    {F_DIALOG_TITLE, "KaiTi", 14, true},
    {F_ICON, "KaiTi", 12, true},
}};

// The family to use for `family` on the operating system `os_name` ("Linux",
// "Darwin", "Windows") when the toolkit knows the families `known`: the
// family itself when known (exact, with case); else its substitute when the
// system has one and it is known ("KaiTi": Noto Serif CJK SC on Linux,
// STKaiti on macOS; every other family: Noto Sans CJK SC, PingFang SC);
// else the family unchanged, so that the toolkit applies its own fallback.
std::string resolve_family(std::string_view family, const std::set<std::string>& known,
                           std::string_view os_name);

// The operating system's name as the platform reports it ("Linux",
// "Windows").
std::string os_name();

// The named fonts of one Tk interpreter, with the scale last applied.
class Fonts {
 public:
  // Makes every font of FONT_BASE on the interpreter at its base size, with
  // the family resolved against the families the toolkit knows on this
  // display. Must run before any widget is built. Throws tk::TclError when a
  // font cannot be made (a font of that name exists already).
  Fonts(tk::Interp& interp, std::string os);

  // Sets every font to scaled_point_size(base, clamp_scale(factor)).
  void apply_scale(double factor);
  // The scale last applied, 1.0 until then.
  double scale() const noexcept { return scale_; }
  // The size text of a dialog of nominal w x h at the current scale.
  std::string geo(int w, int h) const { return gui::geo(w, h, scale_); }

  // A fixed font: given by family, size and weight, not a named font, so it
  // does not follow the scaling; the family is resolved like the named
  // fonts'. Usable as any widget's -font.
  tk::Obj fixed(std::string_view family, int size, bool bold = false) const;

  // The family resolved for a requested one on this display.
  std::string resolve(std::string_view family) const {
    return resolve_family(family, families_, os_);
  }

 private:
  tk::Interp& interp_;
  std::string os_;
  std::set<std::string> families_;
  std::vector<std::pair<std::string_view, int>> bases_;  // name, base size
  double scale_ = 1.0;
};

// Makes the named fonts follow the width of `root`: on every <Configure> of
// the root (which the toolkit also delivers for the widgets inside it) the
// root's width is read and, when `state` says so, applied to `fonts`. A width
// that cannot be read (the window going away) changes nothing. `fonts` and
// `state` must outlive the root window.
void bind_width_scaling(tk::Interp& interp, Fonts& fonts, WidthScaling& state,
                        std::string_view root = ".");

}  // namespace dvn::gui
