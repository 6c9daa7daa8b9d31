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
