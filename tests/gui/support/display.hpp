// A virtual display for the window tests: one Xvfb per test process, at 96
// dpi, started when a test first needs it and stopped when the process ends.
#pragma once

#include <string>

namespace dvn::testing {

// Starts the test display once (later calls return at once) and points
// DISPLAY at it. Returns the empty text when the display is up, otherwise
// why it could not start; the window tests then fail with that text, they
// are never skipped.
std::string start_test_display();

}  // namespace dvn::testing
