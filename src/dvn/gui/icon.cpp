#include "dvn/gui/icon.hpp"

#include <system_error>

namespace dvn::gui {

void apply_app_icon(tk::Interp& interp, std::string_view window, const std::filesystem::path& icon,
                    bool as_default) noexcept {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(icon, error)) return;
    // A photo of its own, kept for the windows that show it; a file that
    // cannot be read leaves no photo behind and no window changed.
    const std::string photo =
        interp.call({"image", "create", "photo", "-file", icon.string()}).text();
    if (!interp.try_call({"wm", "iconphoto", window, photo})) {
      interp.try_call({"image", "delete", photo});
      return;
    }
    if (as_default) interp.call({"wm", "iconphoto", window, "-default", photo});
  } catch (...) {
    // The icon is a nicety; the window works without it.
  }
}

}  // namespace dvn::gui
