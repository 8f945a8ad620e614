// The texts of the profile confirmation window that do not need a display:
// its title and the note on the template's Word comments. The window itself
// is ProfileConfirmWindow (confirm_window.hpp).
#pragma once

#include <string>
#include <string_view>

#include "dvn/base/json.hpp"

namespace dvn::gui {

inline constexpr std::string_view CONFIRM_TITLE = "学校模板要求 · 请确认";

// The note above the summary, in its colours.
struct CommentNote {
  std::string_view background, border, foreground;
  std::string text;
};

// The note for `profile`: the green note with the count when its
// `comment_count` is a whole number above 0 (a number, an integral float
// or integer text), else the red note (absent, null, 0, negative, a
// fraction, other text, a truth value). Never throws.
CommentNote comment_note(const base::Json& profile);

}  // namespace dvn::gui
