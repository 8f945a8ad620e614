// The width of a themed button whose text may be Chinese.
#pragma once

#include <string_view>

namespace dvn::gui {

// A themed button's width counts average Latin characters, and an
// East-Asian wide character takes about two: a width equal to the number of
// characters cuts Chinese text short ("上一步" would show two of its three
// characters). Each code point of the UTF-8 `text` counts 2 when it is
// East-Asian wide (Hangul Jamo, CJK radicals to Yi, Hangul syllables, CJK
// compatibility ideographs and forms, full-width forms, the CJK extension
// planes) and 1 otherwise; the width is that sum plus `pad`, at least 6.
int btn_display_width(std::string_view text, int pad = 2);

// Whether the code point `cp` is East-Asian wide, as counted above.
bool is_east_asian_wide(char32_t cp) noexcept;

}  // namespace dvn::gui
