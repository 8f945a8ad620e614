#include "dvn/gui/icon.hpp"

#include <system_error>

#include "dvn/base/paths.hpp"

namespace dvn::gui {

IconFile choose_icon(std::string_view windowing, bool ico_exists, bool png_exists) noexcept {
  if (windowing == "win32" && ico_exists) return IconFile::ico;
  return png_exists ? IconFile::png : IconFile::none;
}

void apply_app_icon(tk::Interp& interp, std::string_view window, const std::filesystem::path& icon,
                    bool as_default) noexcept {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(icon, error)) return;
    // A photo of its own, kept for the windows that show it; a file that
    // cannot be read leaves no photo behind and no window changed.
    const std::string photo =
        interp.call({"image", "create", "photo", "-file", base::path_utf8(icon)}).text();
    if (!interp.try_call({"wm", "iconphoto", window, photo})) {
      interp.try_call({"image", "delete", photo});
      return;
    }
    if (as_default) interp.call({"wm", "iconphoto", window, "-default", photo});
  } catch (...) {
    // The icon is a nicety; the window works without it.
  }
}

void apply_asset_icon(tk::Interp& interp, std::string_view window,
                      const std::filesystem::path& asset_dir, bool as_default) noexcept {
  try {
    const auto ico = asset_dir / ICON_ICO;
    const auto png = asset_dir / ICON;
    std::error_code error;
    const bool ico_exists = std::filesystem::is_regular_file(ico, error);
    const bool png_exists = std::filesystem::is_regular_file(png, error);
    switch (choose_icon(interp.call({"tk", "windowingsystem"}).text(), ico_exists, png_exists)) {
      case IconFile::ico:
        if (interp.try_call({"wm", "iconbitmap", window, base::path_utf8(ico)}) && as_default) {
          interp.try_call({"wm", "iconbitmap", window, "-default", base::path_utf8(ico)});
        }
        return;
      case IconFile::png:
        apply_app_icon(interp, window, png, as_default);
        return;
      case IconFile::none:
        return;
    }
  } catch (...) {
    // As for the .png: the window works without an icon.
  }
}

}  // namespace dvn::gui
