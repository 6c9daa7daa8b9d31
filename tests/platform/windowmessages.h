#pragma once

#include "platform/display.h"
#include "platform/windowmessage.h"
#include "support/utf8text.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// What a test expects of one message: its number and its two values (and, for compositions,
// the text and cursor).
struct ExpectedMessage {
    std::uint32_t id;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::string text = {};
    int cursor = 0;
};

inline bool operator==(const plat::WindowMessage& got, const ExpectedMessage& want)
{
    return got.id == want.id && got.wParam == want.wParam && got.lParam == want.lParam && got.text == want.text
        && got.cursor == want.cursor;
}

namespace plat {
inline void PrintTo(const WindowMessage& message, std::ostream* os)
{
    char line[96];
    std::snprintf(line, sizeof line, "{0x%04X, 0x%llX, 0x%llX, %zu text bytes, cursor %d}", message.id,
        static_cast<unsigned long long>(message.wParam), static_cast<unsigned long long>(message.lParam),
        message.text.size(), message.cursor);
    *os << line;
}
} // namespace plat

inline void PrintTo(const ExpectedMessage& message, std::ostream* os)
{
    plat::WindowMessage shown;
    shown.id = message.id;
    shown.wParam = message.wParam;
    shown.lParam = message.lParam;
    shown.text = message.text;
    shown.cursor = message.cursor;
    plat::PrintTo(shown, os);
}

// Every message the pump has now, up to the point where it reports none.
inline std::vector<plat::WindowMessage> Drain(plat::Window& window)
{
    std::vector<plat::WindowMessage> messages;
    plat::WindowMessage message;
    while (window.PeekMessage(message)) {
        messages.push_back(message);
    }
    return messages;
}

inline constexpr std::intptr_t kDown = plat::kKeyRepeatOne;
inline constexpr std::intptr_t kRepeat = plat::kKeyRepeatOne | plat::kKeyWasDown;
inline constexpr std::intptr_t kUp = plat::kKeyRepeatOne | plat::kKeyWasDown | plat::kKeyReleased;
inline constexpr std::intptr_t kAltDown = kDown | plat::kKeyAltDown;
inline constexpr std::intptr_t kAltUp = kUp | plat::kKeyAltDown;

// Key data `bits` of the key at `scanCode` (set 1), an extended key or not.
constexpr std::intptr_t At(std::intptr_t bits, int scanCode, bool extended = false)
{
    return bits | static_cast<std::intptr_t>(scanCode) << plat::kKeyScanCodeShift
        | (extended ? static_cast<std::intptr_t>(plat::kKeyExtended) : 0);
}
