// A virtual display for the window tests: one Xvfb per test process and
// screen size, at 96 dpi unless the screen names another ("1920x1080@144"),
// started when a test first needs it and stopped when the process ends.
#pragma once

#include <string>
#include <string_view>

namespace dvn::testing {

// The screen of the test display that the window tests draw on.
inline constexpr std::string_view TEST_SCREEN = "1280x1024";

// Starts the test display with a screen of `screen` pixels ("WxH", or
// "WxH@D" at D dots per inch) once
// (later calls for that size return at once) and points DISPLAY at it.
// Returns the empty text when the display is up, otherwise why it could
// not start; the window tests then fail with that text, they are never
// skipped. (On Windows the tests draw on the session's desktop, whatever
// its size.)
std::string start_test_display(std::string_view screen = TEST_SCREEN);

}  // namespace dvn::testing
