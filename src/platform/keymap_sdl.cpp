/*
 * Translates SDL key events into virtual keys, keyboard positions and the key form an input method
 * takes. Virtual keys come from the layout's letter first and then from the SDL scancode, by
 * ranges and a table. The position table serves two callers: the input method key takes its Linux
 * key code and X symbol from it, while the key position takes only the Linux code and passes it on
 * to PositionOfLinuxKey. Shifted characters come from ShiftedCharacter, so the input method sees
 * the same symbols as plain typing gives.
 */
#include "platform/keymap.h"

#include "platform/virtualkey.h"

#include <SDL.h>
#include <ibus.h>

#include <string_view>

namespace plat {
namespace {

// One row of the table VirtualKeyOfSdlKey searches last. Letters, the digits 1 to 9, function keys
// and the keypad's digits and period are missing from it because range tests before the search
// answer them.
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

// One physical key. Two scancodes may share a Linux code, as the backslash and the non-US hash key
// both do with 43.
struct PositionEntry {
    int scancode;
    // The Linux key code of the position.
    std::uint16_t keycode;
    // The X key symbol; 0 where the layout's character names the key.
    std::uint32_t keysym;
};

// Every key of a common keyboard, by position. The letters' Linux codes follow the rows of the
// keyboard, not the alphabet.
constexpr PositionEntry kPositions[] = {
    { SDL_SCANCODE_A, 30, 0 },
    { SDL_SCANCODE_B, 48, 0 },
    { SDL_SCANCODE_C, 46, 0 },
    { SDL_SCANCODE_D, 32, 0 },
    { SDL_SCANCODE_E, 18, 0 },
    { SDL_SCANCODE_F, 33, 0 },
    { SDL_SCANCODE_G, 34, 0 },
    { SDL_SCANCODE_H, 35, 0 },
    { SDL_SCANCODE_I, 23, 0 },
    { SDL_SCANCODE_J, 36, 0 },
    { SDL_SCANCODE_K, 37, 0 },
    { SDL_SCANCODE_L, 38, 0 },
    { SDL_SCANCODE_M, 50, 0 },
    { SDL_SCANCODE_N, 49, 0 },
    { SDL_SCANCODE_O, 24, 0 },
    { SDL_SCANCODE_P, 25, 0 },
    { SDL_SCANCODE_Q, 16, 0 },
    { SDL_SCANCODE_R, 19, 0 },
    { SDL_SCANCODE_S, 31, 0 },
    { SDL_SCANCODE_T, 20, 0 },
    { SDL_SCANCODE_U, 22, 0 },
    { SDL_SCANCODE_V, 47, 0 },
    { SDL_SCANCODE_W, 17, 0 },
    { SDL_SCANCODE_X, 45, 0 },
    { SDL_SCANCODE_Y, 21, 0 },
    { SDL_SCANCODE_Z, 44, 0 },
    { SDL_SCANCODE_1, 2, 0 },
    { SDL_SCANCODE_2, 3, 0 },
    { SDL_SCANCODE_3, 4, 0 },
    { SDL_SCANCODE_4, 5, 0 },
    { SDL_SCANCODE_5, 6, 0 },
    { SDL_SCANCODE_6, 7, 0 },
    { SDL_SCANCODE_7, 8, 0 },
    { SDL_SCANCODE_8, 9, 0 },
    { SDL_SCANCODE_9, 10, 0 },
    { SDL_SCANCODE_0, 11, 0 },
    { SDL_SCANCODE_RETURN, 28, IBUS_KEY_Return },
    { SDL_SCANCODE_ESCAPE, 1, IBUS_KEY_Escape },
    { SDL_SCANCODE_BACKSPACE, 14, IBUS_KEY_BackSpace },
    { SDL_SCANCODE_TAB, 15, IBUS_KEY_Tab },
    { SDL_SCANCODE_SPACE, 57, 0 },
    { SDL_SCANCODE_MINUS, 12, 0 },
    { SDL_SCANCODE_EQUALS, 13, 0 },
    { SDL_SCANCODE_LEFTBRACKET, 26, 0 },
    { SDL_SCANCODE_RIGHTBRACKET, 27, 0 },
    { SDL_SCANCODE_BACKSLASH, 43, 0 },
    { SDL_SCANCODE_NONUSHASH, 43, 0 },
    { SDL_SCANCODE_SEMICOLON, 39, 0 },
    { SDL_SCANCODE_APOSTROPHE, 40, 0 },
    { SDL_SCANCODE_GRAVE, 41, 0 },
    { SDL_SCANCODE_COMMA, 51, 0 },
    { SDL_SCANCODE_PERIOD, 52, 0 },
    { SDL_SCANCODE_SLASH, 53, 0 },
    { SDL_SCANCODE_NONUSBACKSLASH, 86, 0 },
    { SDL_SCANCODE_CAPSLOCK, 58, IBUS_KEY_Caps_Lock },
    { SDL_SCANCODE_F1, 59, IBUS_KEY_F1 },
    { SDL_SCANCODE_F2, 60, IBUS_KEY_F2 },
    { SDL_SCANCODE_F3, 61, IBUS_KEY_F3 },
    { SDL_SCANCODE_F4, 62, IBUS_KEY_F4 },
    { SDL_SCANCODE_F5, 63, IBUS_KEY_F5 },
    { SDL_SCANCODE_F6, 64, IBUS_KEY_F6 },
    { SDL_SCANCODE_F7, 65, IBUS_KEY_F7 },
    { SDL_SCANCODE_F8, 66, IBUS_KEY_F8 },
    { SDL_SCANCODE_F9, 67, IBUS_KEY_F9 },
    { SDL_SCANCODE_F10, 68, IBUS_KEY_F10 },
    { SDL_SCANCODE_F11, 87, IBUS_KEY_F11 },
    { SDL_SCANCODE_F12, 88, IBUS_KEY_F12 },
    { SDL_SCANCODE_PRINTSCREEN, 99, IBUS_KEY_Print },
    { SDL_SCANCODE_SCROLLLOCK, 70, IBUS_KEY_Scroll_Lock },
    { SDL_SCANCODE_PAUSE, 119, IBUS_KEY_Pause },
    { SDL_SCANCODE_INSERT, 110, IBUS_KEY_Insert },
    { SDL_SCANCODE_HOME, 102, IBUS_KEY_Home },
    { SDL_SCANCODE_PAGEUP, 104, IBUS_KEY_Page_Up },
    { SDL_SCANCODE_DELETE, 111, IBUS_KEY_Delete },
    { SDL_SCANCODE_END, 107, IBUS_KEY_End },
    { SDL_SCANCODE_PAGEDOWN, 109, IBUS_KEY_Page_Down },
    { SDL_SCANCODE_RIGHT, 106, IBUS_KEY_Right },
    { SDL_SCANCODE_LEFT, 105, IBUS_KEY_Left },
    { SDL_SCANCODE_DOWN, 108, IBUS_KEY_Down },
    { SDL_SCANCODE_UP, 103, IBUS_KEY_Up },
    { SDL_SCANCODE_NUMLOCKCLEAR, 69, IBUS_KEY_Num_Lock },
    { SDL_SCANCODE_KP_DIVIDE, 98, IBUS_KEY_KP_Divide },
    { SDL_SCANCODE_KP_MULTIPLY, 55, IBUS_KEY_KP_Multiply },
    { SDL_SCANCODE_KP_MINUS, 74, IBUS_KEY_KP_Subtract },
    { SDL_SCANCODE_KP_PLUS, 78, IBUS_KEY_KP_Add },
    { SDL_SCANCODE_KP_ENTER, 96, IBUS_KEY_KP_Enter },
    { SDL_SCANCODE_KP_1, 79, IBUS_KEY_KP_1 },
    { SDL_SCANCODE_KP_2, 80, IBUS_KEY_KP_2 },
    { SDL_SCANCODE_KP_3, 81, IBUS_KEY_KP_3 },
    { SDL_SCANCODE_KP_4, 75, IBUS_KEY_KP_4 },
    { SDL_SCANCODE_KP_5, 76, IBUS_KEY_KP_5 },
    { SDL_SCANCODE_KP_6, 77, IBUS_KEY_KP_6 },
    { SDL_SCANCODE_KP_7, 71, IBUS_KEY_KP_7 },
    { SDL_SCANCODE_KP_8, 72, IBUS_KEY_KP_8 },
    { SDL_SCANCODE_KP_9, 73, IBUS_KEY_KP_9 },
    { SDL_SCANCODE_KP_0, 82, IBUS_KEY_KP_0 },
    { SDL_SCANCODE_KP_PERIOD, 83, IBUS_KEY_KP_Decimal },
    { SDL_SCANCODE_APPLICATION, 127, IBUS_KEY_Menu },
    { SDL_SCANCODE_LANG1, 122, IBUS_KEY_Hangul },
    { SDL_SCANCODE_LANG2, 123, IBUS_KEY_Hangul_Hanja },
    { SDL_SCANCODE_LCTRL, 29, IBUS_KEY_Control_L },
    { SDL_SCANCODE_LSHIFT, 42, IBUS_KEY_Shift_L },
    { SDL_SCANCODE_LALT, 56, IBUS_KEY_Alt_L },
    { SDL_SCANCODE_LGUI, 125, IBUS_KEY_Super_L },
    { SDL_SCANCODE_RCTRL, 97, IBUS_KEY_Control_R },
    { SDL_SCANCODE_RSHIFT, 54, IBUS_KEY_Shift_R },
    { SDL_SCANCODE_RALT, 100, IBUS_KEY_Alt_R },
    { SDL_SCANCODE_RGUI, 126, IBUS_KEY_Super_R },
};

// The X symbol of what a printable key types; SDL names ASCII keys by their unshifted character.
std::uint32_t KeysymOfCharacter(std::int32_t keycode, bool shift, bool capsLock)
{
    // Control characters and Delete have no printable symbol, and SDL sets the mask bit in the
    // keycode of a key that has no character, such as F1. For these the table's symbol is the only
    // one.
    if (keycode < 0x20 || keycode == 0x7F || (keycode & SDLK_SCANCODE_MASK) != 0) {
        return 0;
    }
    // Only ASCII characters go through the common layout's shift table. A character beyond it is
    // used as its Unicode code point, whatever Shift and Caps Lock say.
    const gunichar character = keycode < 0x7F
        ? static_cast<unsigned char>(ShiftedCharacter(static_cast<char>(keycode), shift, capsLock))
        : static_cast<gunichar>(keycode);
    return ibus_unicode_to_keyval(character);
}

int KeypadKey(int scancode, bool numLock)
{
    // Keypad 1-9 then 0, as SDL orders them, with their Num Lock off meaning.
    constexpr int kDigits[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 };
    // Must stay in the same order as the digits above, since one index reads both arrays.
    constexpr int kNavigation[]
        = { VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR, VK_INSERT };
    // Nothing checks the index here: the caller must pass a scancode from SDL_SCANCODE_KP_1 to
    // SDL_SCANCODE_KP_0. The keypad's 0 gives index 9, so VK_NUMPAD0 with Num Lock on and
    // VK_INSERT with it off.
    const int index = scancode - SDL_SCANCODE_KP_1;
    return numLock ? VK_NUMPAD0 + kDigits[index] : kNavigation[index];
}

} // namespace

int VirtualKeyOfSdlKey(int scancode, std::int32_t keycode, bool numLock)
{
    // The layout's letter has to be tried before the position: on a French layout the key at
    // SDL_SCANCODE_Q types 'a' and must become 'A'.
    if (keycode >= 'a' && keycode <= 'z') {
        return static_cast<int>(keycode - 'a' + 'A');
    }
    // Reached when the key types no letter from a to z, as on a Cyrillic layout; its place on the
    // common layout then names it, so letter shortcuts still work there.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + scancode - SDL_SCANCODE_A;
    }
    // SDL puts 0 after 9, while in ASCII it stands before 1. Including it here would give ':', so
    // the table holds it.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + scancode - SDL_SCANCODE_1;
    }
    // The function keys need two ranges because SDL's scancodes for F12 and F13 are not
    // neighbours, though their virtual keys are.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + scancode - SDL_SCANCODE_F1;
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return VK_F1 + 12 + scancode - SDL_SCANCODE_F13;
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        return KeypadKey(scancode, numLock);
    }
    // The period follows Num Lock like the digits but lies outside their range, so it is handled
    // apart.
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

ImeKey ImeKeyOfSdlKey(int scancode, std::int32_t keycode, std::uint16_t modifiers)
{
    ImeKey key;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool capsLock = (modifiers & KMOD_CAPS) != 0;
    // The SDL masks for Shift, Ctrl, Alt and GUI cover both the left and right key, so the input
    // method gets one flag for either side.
    key.state = (shift ? ImeKey::kShift : 0) | (capsLock ? ImeKey::kCapsLock : 0)
        | ((modifiers & KMOD_CTRL) != 0 ? ImeKey::kControl : 0) | ((modifiers & KMOD_ALT) != 0 ? ImeKey::kAlt : 0)
        | ((modifiers & KMOD_NUM) != 0 ? ImeKey::kNumLock : 0) | ((modifiers & KMOD_GUI) != 0 ? ImeKey::kSuper : 0);
    // The character's symbol is set first so that a key missing from the table still has one. The
    // search below then adds the Linux code and replaces the symbol where the row names its own.
    key.keysym = KeysymOfCharacter(keycode, shift, capsLock);
    for (const PositionEntry& entry : kPositions) {
        if (entry.scancode == scancode) {
            key.keycode = entry.keycode;
            // A 0 in the row keeps the character's symbol. Shift with the 2 key of a US layout
            // thus gives '@' with Linux code 3, while Return, whose keycode is a control
            // character, gets its symbol from the row.
            if (entry.keysym != 0) {
                key.keysym = entry.keysym;
            }
            break;
        }
    }
    return key;
}

bool TypedAltGraphLevel(std::int32_t keycode, std::uint16_t modifiers, std::string_view typedUtf8)
{
    // With the left Alt or a Ctrl key held as well, the press is treated as an ordinary
    // combination and not as AltGr.
    const bool rightAltAlone = (modifiers & KMOD_RALT) != 0 && (modifiers & (KMOD_LALT | KMOD_CTRL)) == 0;
    // Without typed text, or with a key that has no printable character, there is nothing to
    // compare.
    if (!rightAltAlone || typedUtf8.empty() || keycode < 0x20 || (keycode & SDLK_SCANCODE_MASK) != 0) {
        return false;
    }
    if (keycode < 0x7F) {
        // The text the key would give without the right Alt. On a German layout, Q with the right
        // Alt types "@", which differs from "q", so the Alt is AltGr; had it typed "q", it would
        // be a plain Alt.
        const char plain
            = ShiftedCharacter(static_cast<char>(keycode), (modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CAPS) != 0);
        // The view is one byte long, so text of several bytes, such as a euro sign, differs from
        // it in every case.
        return typedUtf8 != std::string_view(&plain, 1);
    }
    // A key named by a character beyond ASCII; SDL names it by that character.
    return typedUtf8 != SDL_GetKeyName(keycode);
}

KeyPosition PositionOfSdlKey(int scancode)
{
    // Goes by way of the Linux code so that set-1 codes are kept in one place. Right Ctrl, for
    // example, becomes Linux code 97 and then 0x1D with the extended flag.
    for (const PositionEntry& entry : kPositions) {
        if (entry.scancode == scancode) {
            return PositionOfLinuxKey(entry.keycode);
        }
    }
    // F13 to F24 have virtual keys but no row here, so they end up with scan code 0, which
    // MessageTranslator replaces with CommonKeyPosition's answer.
    return {};
}

bool IsDeliveredKeyEvent(int virtualKey, bool pressed)
{
    // Only the press is held back; the release of Print Screen and both events of any other key
    // pass.
    return !(pressed && virtualKey == VK_SNAPSHOT);
}

} // namespace plat
