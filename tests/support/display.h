#pragma once
// A display for the window's tests: an Xvfb server of the test's own on a free
// display number (1280 x 720, 24-bit), started on first use and stopped when
// the test program ends; without Xvfb, the display the run already has.
// Returns "" once DISPLAY names a display to use, else why there is none
// (for GTEST_SKIP).
#include <string>

namespace rumble::test {

std::string ensure_display();

}  // namespace rumble::test
