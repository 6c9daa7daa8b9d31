#include "platform/keymap.h"

#include "platform/virtualkey.h"

#include <SDL.h>

namespace plat {
namespace {

struct KeyEntry {
    int scancode;
    int virtualKey;
};

// Keys named by their position.
constexpr KeyEntry kKeys[] = {
    { SDL_SCANCODE_0, '0' },
    { SDL_SCANCODE_RETURN, VK_RETURN },
    { SDL_SCANCODE_ESCAPE, VK_ESCAPE },
    { SDL_SCANCODE_BACKSPACE, VK_BACK },
    { SDL_SCANCODE_TAB, VK_TAB },
    { SDL_SCANCODE_SPACE, VK_SPACE },
    { SDL_SCANCODE_MINUS, VK_OEM_MINUS },
    { SDL_SCANCODE_EQUALS, VK_OEM_PLUS },
    { SDL_SCANCODE_LEFTBRACKET, VK_OEM_4 },
    { SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6 },
    { SDL_SCANCODE_BACKSLASH, VK_OEM_5 },
    { SDL_SCANCODE_NONUSHASH, VK_OEM_5 },
    { SDL_SCANCODE_SEMICOLON, VK_OEM_1 },
    { SDL_SCANCODE_APOSTROPHE, VK_OEM_7 },
    { SDL_SCANCODE_GRAVE, VK_OEM_3 },
    { SDL_SCANCODE_COMMA, VK_OEM_COMMA },
    { SDL_SCANCODE_PERIOD, VK_OEM_PERIOD },
    { SDL_SCANCODE_SLASH, VK_OEM_2 },
    { SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102 },
    { SDL_SCANCODE_CAPSLOCK, VK_CAPITAL },
    { SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT },
    { SDL_SCANCODE_SCROLLLOCK, VK_SCROLL },
    { SDL_SCANCODE_PAUSE, VK_PAUSE },
    { SDL_SCANCODE_INSERT, VK_INSERT },
    { SDL_SCANCODE_HOME, VK_HOME },
    { SDL_SCANCODE_PAGEUP, VK_PRIOR },
    { SDL_SCANCODE_DELETE, VK_DELETE },
    { SDL_SCANCODE_END, VK_END },
    { SDL_SCANCODE_PAGEDOWN, VK_NEXT },
    { SDL_SCANCODE_RIGHT, VK_RIGHT },
    { SDL_SCANCODE_LEFT, VK_LEFT },
    { SDL_SCANCODE_DOWN, VK_DOWN },
    { SDL_SCANCODE_UP, VK_UP },
    { SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK },
    { SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE },
    { SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY },
    { SDL_SCANCODE_KP_MINUS, VK_SUBTRACT },
    { SDL_SCANCODE_KP_PLUS, VK_ADD },
    { SDL_SCANCODE_KP_ENTER, VK_RETURN },
    { SDL_SCANCODE_APPLICATION, VK_APPS },
    { SDL_SCANCODE_LANG1, VK_HANGUL },
    { SDL_SCANCODE_LANG2, VK_HANJA },
    { SDL_SCANCODE_LCTRL, VK_LCONTROL },
    { SDL_SCANCODE_LSHIFT, VK_LSHIFT },
    { SDL_SCANCODE_LALT, VK_LMENU },
    { SDL_SCANCODE_LGUI, VK_LWIN },
    { SDL_SCANCODE_RCTRL, VK_RCONTROL },
    { SDL_SCANCODE_RSHIFT, VK_RSHIFT },
    { SDL_SCANCODE_RALT, VK_RMENU },
    { SDL_SCANCODE_RGUI, VK_RWIN },
};

int KeypadKey(int scancode, bool numLock)
{
    // Keypad 1-9 then 0, as SDL orders them, with their Num Lock off meaning.
    constexpr int kDigits[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 };
    constexpr int kNavigation[]
        = { VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR, VK_INSERT };
    const int index = scancode - SDL_SCANCODE_KP_1;
    return numLock ? VK_NUMPAD0 + kDigits[index] : kNavigation[index];
}

} // namespace

int VirtualKeyOfSdlKey(int scancode, std::int32_t keycode, bool numLock)
{
    if (keycode >= 'a' && keycode <= 'z') {
        return static_cast<int>(keycode - 'a' + 'A');
    }
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + scancode - SDL_SCANCODE_A;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + scancode - SDL_SCANCODE_1;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + scancode - SDL_SCANCODE_F1;
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return VK_F1 + 12 + scancode - SDL_SCANCODE_F13;
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        return KeypadKey(scancode, numLock);
    }
    if (scancode == SDL_SCANCODE_KP_PERIOD) {
        return numLock ? VK_DECIMAL : VK_DELETE;
    }
    for (const auto& entry : kKeys) {
        if (entry.scancode == scancode) {
            return entry.virtualKey;
        }
    }
    return 0;
}

bool IsDeliveredKeyEvent(int virtualKey, bool pressed)
{
    return !(pressed && virtualKey == VK_SNAPSHOT);
}

} // namespace plat
