// The QR-code images of the information windows, shown about as wide as the
// window wants them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The whole factor by which an image `width` pixels wide is reduced to show
// about `target` pixels wide: width / target rounded half to even, at least
// 1 (300 for 150 gives 2, 225 for 150 gives 2, 75 gives 1).
int qr_factor(int width, int target) noexcept;

// The image `file` as a new Tk photo image reduced by qr_factor, or nullopt
// when the file is missing or cannot be read as an image (nothing is left
// behind then). The caller shows it and deletes it with its label
// (delete_with).
std::optional<std::string> qr_photo(tk::Interp& interp, const std::filesystem::path& file,
                                    int target);

// Deletes the photo image `photo` when the widget `widget` is destroyed.
void delete_with(tk::Interp& interp, std::string_view widget, const std::string& photo);

}  // namespace dvn::gui
