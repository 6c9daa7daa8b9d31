#pragma once

#include <cstdint>

namespace plat {

// The virtual key of an SDL key event: letters by the layout's letter (as the original system
// named them), every other key by its position; the keypad's digits follow Num Lock. 0 for
// keys the program has no number for. Arguments are SDL's scancode and keycode; only
// src/platform/*.cpp files use this.
int VirtualKeyOfSdlKey(int scancode, std::int32_t keycode, bool numLock);

// False for a key event that the desktop system the program was designed for never
// delivers, so the program must not see it: the press of Print Screen, of which only the
// release arrives there (the window procedure takes the screenshot on that release, and a
// press as well would take a second one).
bool IsDeliveredKeyEvent(int virtualKey, bool pressed);

} // namespace plat
