#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The messages of the main window. The window pump turns the input of the window system into
// these records, keeping the message numbers and the layout of their two values that the
// engine's window procedure and its tables were written against. Both values are
// pointer-sized; where a value packs two 16-bit words it is built by MakeLParam and read by
// LoWord/HiWord (signed where the word is a coordinate or a wheel delta).
namespace plat {

struct WindowMessage {
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // WM_IME_COMPOSITION only: the composition string (GCS_COMPSTR) or the reading of the keys
    // typed (GCS_COMPREADSTR) in the input code page, and the composition cursor as a byte
    // offset into it. WM_IME_NOTIFY with IMN_CHANGECANDIDATE: the selected candidate.
    std::string text;
    int cursor = 0;
    // WM_IME_NOTIFY with IMN_CHANGECANDIDATE only: the input method's whole candidate list, in
    // UTF-8 (the language object converts the ones it shows), and how many of them its pages hold.
    std::vector<std::string> candidates;
    int candidatePageSize = 0;
    // WM_KEYDOWN with VK_PROCESSKEY only: the key the input method took (a phonetic reading is
    // spelled from these keys).
    int imeVirtualKey = 0;
};

// Message numbers, by what the pump produces.
inline constexpr std::uint32_t WM_MOVE = 0x0003; // lParam: client top-left on the desktop
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006; // wParam: WA_ACTIVE or WA_INACTIVE; lParam 0
inline constexpr std::uint32_t WM_PAINT = 0x000F; // the window was exposed
inline constexpr std::uint32_t WM_CLOSE = 0x0010; // one per close request
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020; // lParam low word: HTCLIENT (pointer entered) or HTNOWHERE (left)
inline constexpr std::uint32_t WM_NCACTIVATE = 0x0086; // wParam: 1 activated, 0 deactivated
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100; // wParam: virtual key or VK_PROCESSKEY; lParam: key data
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102; // wParam: one byte of text in the input code page
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104; // keys pressed while Alt is held (without Ctrl), and F10
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr std::uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr std::uint32_t WM_IME_COMPOSITION = 0x010F; // lParam: GCS_ flags below; text, cursor
inline constexpr std::uint32_t WM_IME_NOTIFY = 0x0282; // wParam: IMN_CHANGECANDIDATE or IMN_CLOSECANDIDATE
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200; // wParam: MK_ flags; lParam: client x, y
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL
    = 0x020A; // wParam: high word delta, low word MK_ flags; lParam: desktop x, y

// The main window's class asks for no double-click messages: a second click arrives as
// another button-down, and the mouse state detects double clicks by their timing.

inline constexpr std::uintptr_t WA_INACTIVE = 0;
inline constexpr std::uintptr_t WA_ACTIVE = 1;

inline constexpr std::uintptr_t MK_LBUTTON = 0x0001;
inline constexpr std::uintptr_t MK_RBUTTON = 0x0002;
inline constexpr std::uintptr_t MK_SHIFT = 0x0004;
inline constexpr std::uintptr_t MK_CONTROL = 0x0008;
inline constexpr std::uintptr_t MK_MBUTTON = 0x0010;

inline constexpr int WHEEL_DELTA = 120; // one notch of the wheel

// A composition message carries the composition and its cursor (GCS_COMPSTR | GCS_CURSORPOS)
// or, alone, the reading of the keys typed so far (GCS_COMPREADSTR; empty when it has none).
inline constexpr std::intptr_t GCS_COMPREADSTR = 0x0001;
inline constexpr std::intptr_t GCS_COMPSTR = 0x0008;
inline constexpr std::intptr_t GCS_CURSORPOS = 0x0080;

// The candidate list changed (opened, paged, another one selected), or it closed.
inline constexpr std::uintptr_t IMN_CHANGECANDIDATE = 0x0003;
inline constexpr std::uintptr_t IMN_CLOSECANDIDATE = 0x0004;

inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;

// Key data of WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP and of the WM_CHAR a key types:
// bits 0-15 the repeat count (always 1: every repeat is its own message), bits 16-23 the key's
// scan code (set 1; a VK_PROCESSKEY key-down carries its real key's), bit 24 the key is an
// extended one, bit 29 Alt held, bit 30 the key was already down (a repeat, or any key-up), bit
// 31 the key is being released. Text the input method delivers comes as WM_CHAR with a repeat
// count of 1 only. The 32 bits are zero-extended to the pointer size.
inline constexpr std::uint32_t kKeyRepeatOne = 0x0000'0001u;
inline constexpr int kKeyScanCodeShift = 16;
inline constexpr std::uint32_t kKeyExtended = 1u << 24;
inline constexpr std::uint32_t kKeyAltDown = 1u << 29;
inline constexpr std::uint32_t kKeyWasDown = 1u << 30;
inline constexpr std::uint32_t kKeyReleased = 1u << 31;

// Two 16-bit words in one value, low word first, zero-extended.
constexpr std::intptr_t MakeLParam(int low, int high)
{
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low))
        | static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16);
}
constexpr std::uint16_t LoWord(std::uintptr_t value)
{
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
constexpr std::uint16_t HiWord(std::uintptr_t value)
{
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}
// The words read as signed numbers: coordinates and wheel deltas.
constexpr int SignedLoWord(std::uintptr_t value)
{
    return static_cast<std::int16_t>(LoWord(value));
}
constexpr int SignedHiWord(std::uintptr_t value)
{
    return static_cast<std::int16_t>(HiWord(value));
}

} // namespace plat
