#pragma once

#include "platform/imecontext.h"
#include "platform/inputevent.h"

#include <cstdint>
#include <string_view>

namespace plat {

// The position of a virtual key on the common (US) layout, for key events that do not say where
// their key is (a scripted event): a key of the navigation block is the extended one, not the
// keypad's. Sided modifiers give their side. {0, false} for keys without one.
KeyPosition CommonKeyPosition(int virtualKey);

// The position of a Linux input key code. Those of the first 88 keys are their set-1 scan codes;
// the keys behind them are named one by one. {0, false} for keys the window system has no code for.
KeyPosition PositionOfLinuxKey(std::uint16_t keycode);

// The character a key makes without an input method: letters follow Shift and Caps Lock, the
// other keys take the shifted symbol of the common layout.
char ShiftedCharacter(char character, bool shift, bool capsLock);

// The virtual key of an SDL key event: letters by the layout's letter (as the original system
// named them), every other key by its position; the keypad's digits follow Num Lock. 0 for
// keys the program has no number for. Arguments are SDL's scancode and keycode; only
// src/platform/*.cpp files use this.
int VirtualKeyOfSdlKey(int scancode, std::int32_t keycode, bool numLock);

// The position of an SDL key event's key, by its SDL scancode; {0, false} for keys the
// program has no position for. Only src/platform/*.cpp files use this.
KeyPosition PositionOfSdlKey(int scancode);

// False for a key event that the desktop system the program was designed for never
// delivers, so the program must not see it: the press of Print Screen, of which only the
// release arrives there (the window procedure takes the screenshot on that release, and a
// press as well would take a second one).
bool IsDeliveredKeyEvent(int virtualKey, bool pressed);

// True when an SDL key press made with the right Alt alone typed text that the key does not
// type without it (its character, shifted as the common layout shifts it): the layout makes the
// right Alt its AltGr key, whose third level typed the text. SDL names that key the right Alt
// whatever the layout makes of it. Arguments are SDL's keycode and modifier state.
bool TypedAltGraphLevel(std::int32_t keycode, std::uint16_t modifiers, std::string_view typedUtf8);

// The key of an SDL key event as the input method takes it (SDL's scancode, keycode and
// modifier state). SDL names a printable key by what it types unshifted in the layout; with
// Shift the symbol becomes the shifted one of the common layout, as keys do with the input
// method off. Keys without an X symbol get 0.
ImeKey ImeKeyOfSdlKey(int scancode, std::int32_t keycode, std::uint16_t modifiers);

} // namespace plat
