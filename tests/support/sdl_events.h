#pragma once
// SDL's own input events, as a player's hand makes them, for the window's tests.
#include <SDL.h>

#include "platform/math/math.h"

namespace rumble::test {

// A left mouse button going down (SDL_MOUSEBUTTONDOWN) or up at a window pixel.
inline void push_mouse_button(Uint32 type, eng::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

}  // namespace rumble::test
