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

// A key pressed and let go (SDL_KEYDOWN then SDL_KEYUP).
inline void push_key_press(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

}  // namespace rumble::test
