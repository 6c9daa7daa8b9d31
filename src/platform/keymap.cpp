/*
 * Turns keys into the set-1 positions that key messages carry, and into the characters they type
 * without an input method. Two position lookups start from different numbers, a virtual key or a
 * Linux key code, and both answer with a scan code and an extended flag. Runs of consecutive codes
 * are computed and the remaining keys come from tables. The functions keep no state, and a key
 * they do not know gives scan code 0.
 */
#include "platform/keymap.h"

#include "platform/virtualkey.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace plat {

char ShiftedCharacter(char character, bool shift, bool capsLock)
{
    // Letters are expected in lower case, the form in which a layout names its keys. Shift and
    // Caps Lock cancel each other: 'a' with either one gives 'A', with both it stays 'a'.
    if (character >= 'a' && character <= 'z') {
        return shift != capsLock ? static_cast<char>(character - 'a' + 'A') : character;
    }
    if (!shift) {
        return character;
    }
    // The two strings pair up by index, so they must keep the same length and order: '2' is at
    // index 2 of the first, and index 2 of the second is '@'.
    constexpr std::string_view plain = "`1234567890-=[]\\;',./";
    constexpr std::string_view shifted = "~!@#$%^&*()_+{}|:\"<>?";
    const auto at = plain.find(character);
    // A character without a shifted partner, such as a space, comes back unchanged.
    return at == std::string_view::npos ? character : shifted[at];
}

KeyPosition CommonKeyPosition(int virtualKey)
{
    // Virtual keys of digits and letters equal their ASCII codes, and scan codes run on along each
    // keyboard row. 'S' is column 1 of the third row, so it gets 0x1E + 1 = 0x1F.
    constexpr std::string_view kRows[] = { "1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" };
    constexpr std::uint8_t kRowStarts[] = { 0x02, 0x10, 0x1E, 0x2C };
    // The range test comes before the cast to char, which would cut a larger number down to some
    // other key: 0x131 would become 0x31, the digit 1.
    for (std::size_t row = 0; row < std::size(kRows) && virtualKey > 0 && virtualKey < 0x80; ++row) {
        const std::size_t column = kRows[row].find(static_cast<char>(virtualKey));
        if (column != std::string_view::npos) {
            return { static_cast<std::uint8_t>(kRowStarts[row] + column), false };
        }
    }
    // F1 to F10 take 0x3B to 0x44. F11 and F12 do not continue that run, so the table below holds
    // them.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 10) {
        return { static_cast<std::uint8_t>(0x3B + virtualKey - VK_F1), false };
    }
    // F13 to F23 take 0x64 to 0x6E; F24 is in the table, at 0x76.
    if (virtualKey >= VK_F1 + 12 && virtualKey < VK_F1 + 23) {
        return { static_cast<std::uint8_t>(0x64 + virtualKey - VK_F1 - 12), false };
    }
    struct SVirtualKeyRow {
        int virtualKey;
        std::uint8_t scanCode;
        bool extended;
    };
    // Several keys share a scan code and differ only in the extended flag: 0x47 is the keypad's 7
    // without it and Home with it. Modifiers without a side get the left key's position.
    constexpr SVirtualKeyRow kKeys[] = {
        { VK_ESCAPE, 0x01, false },
        { VK_OEM_MINUS, 0x0C, false },
        { VK_OEM_PLUS, 0x0D, false },
        { VK_BACK, 0x0E, false },
        { VK_TAB, 0x0F, false },
        { VK_OEM_4, 0x1A, false },
        { VK_OEM_6, 0x1B, false },
        { VK_RETURN, 0x1C, false },
        { VK_CONTROL, 0x1D, false },
        { VK_LCONTROL, 0x1D, false },
        { VK_RCONTROL, 0x1D, true },
        { VK_OEM_1, 0x27, false },
        { VK_OEM_7, 0x28, false },
        { VK_OEM_3, 0x29, false },
        { VK_SHIFT, 0x2A, false },
        { VK_LSHIFT, 0x2A, false },
        { VK_OEM_5, 0x2B, false },
        { VK_OEM_COMMA, 0x33, false },
        { VK_OEM_PERIOD, 0x34, false },
        { VK_OEM_2, 0x35, false },
        { VK_DIVIDE, 0x35, true },
        { VK_RSHIFT, 0x36, false },
        { VK_MULTIPLY, 0x37, false },
        { VK_SNAPSHOT, 0x37, true },
        { VK_MENU, 0x38, false },
        { VK_LMENU, 0x38, false },
        { VK_RMENU, 0x38, true },
        { VK_SPACE, 0x39, false },
        { VK_CAPITAL, 0x3A, false },
        { VK_PAUSE, 0x45, false },
        { VK_NUMLOCK, 0x45, true },
        { VK_SCROLL, 0x46, false },
        { VK_NUMPAD0 + 7, 0x47, false },
        { VK_HOME, 0x47, true },
        { VK_NUMPAD0 + 8, 0x48, false },
        { VK_UP, 0x48, true },
        { VK_NUMPAD0 + 9, 0x49, false },
        { VK_PRIOR, 0x49, true },
        { VK_SUBTRACT, 0x4A, false },
        { VK_NUMPAD0 + 4, 0x4B, false },
        { VK_LEFT, 0x4B, true },
        { VK_NUMPAD0 + 5, 0x4C, false },
        { VK_CLEAR, 0x4C, false },
        { VK_NUMPAD0 + 6, 0x4D, false },
        { VK_RIGHT, 0x4D, true },
        { VK_ADD, 0x4E, false },
        { VK_NUMPAD0 + 1, 0x4F, false },
        { VK_END, 0x4F, true },
        { VK_NUMPAD0 + 2, 0x50, false },
        { VK_DOWN, 0x50, true },
        { VK_NUMPAD0 + 3, 0x51, false },
        { VK_NEXT, 0x51, true },
        { VK_NUMPAD0, 0x52, false },
        { VK_INSERT, 0x52, true },
        { VK_DECIMAL, 0x53, false },
        { VK_DELETE, 0x53, true },
        { VK_OEM_102, 0x56, false },
        { VK_F1 + 10, 0x57, false },
        { VK_F1 + 11, 0x58, false },
        { VK_LWIN, 0x5B, true },
        { VK_RWIN, 0x5C, true },
        { VK_APPS, 0x5D, true },
        { VK_HANJA, 0x71, false },
        { VK_HANGUL, 0x72, false },
        { VK_F1 + 23, 0x76, false },
    };
    for (const SVirtualKeyRow& entry : kKeys) {
        if (entry.virtualKey == virtualKey) {
            return { entry.scanCode, entry.extended };
        }
    }
    return {};
}

KeyPosition PositionOfLinuxKey(std::uint16_t keycode)
{
    constexpr std::uint16_t kNumLock = 69;
    constexpr std::uint16_t kLastPlainKey = 88;
    // Num Lock is the one key of this range marked extended, because Pause has the same scan code
    // 0x45 without the mark.
    if (keycode > 0 && keycode <= kLastPlainKey) {
        return { static_cast<std::uint8_t>(keycode), keycode == kNumLock };
    }
    // F13 to F23 follow F12's code at a distance; F24 stands apart.
    constexpr std::uint16_t kF13 = 183;
    // Kept out of the run below, which would give it 0x6F instead of 0x76.
    constexpr std::uint16_t kF24 = 194;
    if (keycode >= kF13 && keycode < kF24) {
        return { static_cast<std::uint8_t>(0x64 + keycode - kF13), false };
    }
    struct SLinuxKeyRow {
        std::uint16_t keycode;
        std::uint8_t scanCode;
        bool extended;
    };
    constexpr SLinuxKeyRow kKeys[] = {
        { 96, 0x1C, true }, // keypad Enter
        { 97, 0x1D, true }, // right Ctrl
        { 98, 0x35, true }, // keypad divide
        { 99, 0x37, true }, // Print Screen
        { 100, 0x38, true }, // right Alt
        { 102, 0x47, true }, // Home
        { 103, 0x48, true }, // Up
        { 104, 0x49, true }, // Page Up
        { 105, 0x4B, true }, // Left
        { 106, 0x4D, true }, // Right
        { 107, 0x4F, true }, // End
        { 108, 0x50, true }, // Down
        { 109, 0x51, true }, // Page Down
        { 110, 0x52, true }, // Insert
        { 111, 0x53, true }, // Delete
        { 119, 0x45, false }, // Pause
        { 122, 0x72, false }, // Hangul
        { 123, 0x71, false }, // Hanja
        { 125, 0x5B, true }, // left system key
        { 126, 0x5C, true }, // right system key
        { 127, 0x5D, true }, // menu key
        { kF24, 0x76, false },
    };
    for (const SLinuxKeyRow& entry : kKeys) {
        if (entry.keycode == keycode) {
            return { entry.scanCode, entry.extended };
        }
    }
    return {};
}

} // namespace plat
