#pragma once
// A game controller's sticks as the game reads them. SDL reports each axis
// as a whole number from -32768 to 32767 with down positive; the game wants
// -1..1 with up positive, still in the middle (a worn stick rests a little off
// centre) and a full push reading a full value, as the on-screen stick does:
//
//   - a round dead zone about the centre reads zero;
//   - past it the push grows from 0 to full at `full_from` of the way out, so
//     the smallest tilt past the dead zone is a small value, not a jump;
//   - stretched from the round stick onto the square, so a full push reads
//     exactly 1 on the larger axis in every direction.
#include "platform/math/math.h"

namespace eng {

struct PadStickShape {
    float dead_zone = 0.2f;   // of the full throw
    float full_from = 0.95f;  // of the full throw
};

Vec2 pad_stick_value(int raw_x, int raw_y, PadStickShape shape = {});

}  // namespace eng
