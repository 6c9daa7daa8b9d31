/*
 * Checks how SDL keys are translated for two consumers: Windows-style virtual keys for the
 * program, and X keysyms with Linux key codes for the input method. A third check covers which
 * press and release events are passed on. The tests are tables of independent calls without shared
 * state, so a new key needs just a new row.
 */
#include "platform/keymap.h"
#include "platform/virtualkey.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace plat;

TEST(KeyMap, SdlKeysGetTheVirtualKeysSavedHotkeysUse)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        bool numLock;
        int virtualKey;
    };
    // Letters come from the keycode, while digits and the keypad go by position. Num lock decides
    // between a keypad digit and its navigation key: KP_1 is VK_NUMPAD0 + 1 with it and VK_END
    // without. Function keys count up from VK_F1, so F12 is VK_F1 + 11. A key with no counterpart,
    // such as mute, gives 0.
    const Case cases[] = {
        { SDL_SCANCODE_A, SDLK_a, true, 'A' },
        { SDL_SCANCODE_Q, SDLK_a, true, 'A' }, // letters follow the layout
        { SDL_SCANCODE_A, 0x0444, true, 'A' }, // a non-Latin layout falls back to the position
        { SDL_SCANCODE_1, SDLK_AMPERSAND, true, '1' }, // the digit row keeps its digits
        { SDL_SCANCODE_0, SDLK_0, true, '0' },
        { SDL_SCANCODE_KP_1, SDLK_KP_1, true, VK_NUMPAD0 + 1 },
        { SDL_SCANCODE_KP_0, SDLK_KP_0, true, VK_NUMPAD0 },
        { SDL_SCANCODE_KP_1, SDLK_KP_1, false, VK_END },
        { SDL_SCANCODE_KP_5, SDLK_KP_5, false, VK_CLEAR },
        { SDL_SCANCODE_KP_0, SDLK_KP_0, false, VK_INSERT },
        { SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, VK_DECIMAL },
        { SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, VK_DELETE },
        { SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, VK_RETURN },
        { SDL_SCANCODE_F1, SDLK_F1, true, VK_F1 },
        { SDL_SCANCODE_F12, SDLK_F12, true, VK_F1 + 11 },
        { SDL_SCANCODE_F13, SDLK_F13, true, VK_F1 + 12 },
        { SDL_SCANCODE_TAB, SDLK_TAB, true, VK_TAB },
        { SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, VK_LSHIFT },
        { SDL_SCANCODE_RALT, SDLK_RALT, true, VK_RMENU },
        { SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, VK_RCONTROL },
        { SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, VK_OEM_1 },
        { SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, VK_OEM_3 },
        { SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, VK_SNAPSHOT },
        { SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, VK_NEXT },
        { SDL_SCANCODE_LANG1, 0, true, VK_HANGUL },
        { SDL_SCANCODE_LANG2, 0, true, VK_HANJA },
        { SDL_SCANCODE_MUTE, SDLK_MUTE, true, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyOfSdlKey(c.scancode, c.keycode, c.numLock), c.virtualKey)
            << SDL_GetScancodeName(c.scancode) << " num lock " << c.numLock;
    }
}

TEST(KeyMap, PrintScreenIsDeliveredOnlyOnItsRelease)
{
    struct Case {
        int virtualKey;
        bool pressed;
        bool delivered;
    };
    // Windows reports Print Screen to programs only when it is released, so the press is held
    // back. Other keys pass both ways.
    const Case cases[] = {
        { VK_SNAPSHOT, true, false },
        { VK_SNAPSHOT, false, true },
        { VK_SCROLL, true, true }, // the other screenshot key keeps its press
        { 'A', true, true },
        { 'A', false, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDeliveredKeyEvent(c.virtualKey, c.pressed), c.delivered)
            << "key " << c.virtualKey << " pressed " << c.pressed;
    }
}

TEST(KeyMap, SdlKeysReachTheInputMethodAsXSymbolsAndLinuxCodes)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        std::uint16_t modifiers;
        ImeKey key;
    };
    // SDL reports the same keycode with or without Shift, so the function must work out the symbol
    // from the modifiers: Shift gives 'A', and Shift with Caps Lock cancels out to 'a' while both
    // state bits stay set. The middle number is the Linux code of the physical key, which the
    // layout does not change: position A is 30 for 'a' and for the Cyrillic letter. A character
    // without an older keysym gets 0x01000000 plus its code point.
    const Case cases[] = {
        { SDL_SCANCODE_A, SDLK_a, KMOD_NONE, { 'a', 30, 0 } },
        { SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, { 'A', 30, ImeKey::kShift } },
        { SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_RSHIFT, { 'a', 30, ImeKey::kShift | ImeKey::kCapsLock } },
        { SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, { '!', 2, ImeKey::kShift } },
        { SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL | KMOD_LALT, { ' ', 57, ImeKey::kControl | ImeKey::kAlt } },
        { SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NUM, { 0xFF0D, 28, ImeKey::kNumLock } },
        { SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, { 0xFF56, 109, 0 } },
        { SDL_SCANCODE_LANG1, SDLK_UNKNOWN, KMOD_NONE, { 0xFF31, 122, 0 } }, // Hangul
        { SDL_SCANCODE_A, 0x0444, KMOD_NONE, { 0x06C6, 30, 0 } }, // a Cyrillic layout: Cyrillic_ef
        { SDL_SCANCODE_E, 0x0259, KMOD_NONE, { 0x0100'0259, 18, 0 } }, // no older symbol: Unicode's
        { SDL_SCANCODE_SEMICOLON, 0xE9, KMOD_NONE, { 0xE9, 39, 0 } }, // Latin-1 keeps its code
        { SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const ImeKey key = ImeKeyOfSdlKey(c.scancode, c.keycode, c.modifiers);
        // The three parts are compared separately, so a failure tells which one is wrong.
        EXPECT_EQ(key.keysym, c.key.keysym) << c.scancode << "/" << c.keycode;
        EXPECT_EQ(key.keycode, c.key.keycode) << c.scancode << "/" << c.keycode;
        EXPECT_EQ(key.state, c.key.state) << c.scancode << "/" << c.keycode;
    }
}
