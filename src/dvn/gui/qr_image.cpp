#include "dvn/gui/qr_image.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>

#include "dvn/base/paths.hpp"
#include "dvn/base/pynum.hpp"

namespace dvn::gui {

int qr_factor(int width, int target) noexcept {
  if (width <= 0 || target <= 0) return 1;
  const double ratio = static_cast<double>(width) / static_cast<double>(target);
  return static_cast<int>(std::max<std::int64_t>(1, base::round_to_int(ratio)));
}

std::optional<std::string> qr_photo(tk::Interp& interp, const std::filesystem::path& file,
                                    int target) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  tk::Obj made;
  try {
    made = interp.call({"image", "create", "photo", "-file", base::path_utf8(file)});
  } catch (const tk::TclError&) {
    return std::nullopt;  // not an image the toolkit reads
  }
  const std::string photo = made.text();
  std::string small;
  try {
    const int factor = qr_factor(std::stoi(interp.call({"image", "width", photo}).text()), target);
    if (factor == 1) return photo;
    small = interp.call({"image", "create", "photo"}).text();
    interp.call({small, "copy", photo, "-subsample", factor, factor});
  } catch (const std::exception&) {
    for (const std::string& made_photo : {photo, small}) {
      if (!made_photo.empty()) interp.try_call({"image", "delete", made_photo});
    }
    return std::nullopt;
  }
  interp.try_call({"image", "delete", photo});
  return small;
}

void delete_with(tk::Interp& interp, std::string_view widget, const std::string& photo) {
  // A binding of the toolkit's own command, not one of ours: the commands
  // that a widget owns are gone by the time its <Destroy> binding runs.
  interp.call({"bind", widget, "<Destroy>", tk::Obj::list({"image", "delete", photo})});
}

}  // namespace dvn::gui
