#pragma once

#include "ui/text/uieditctrl_custom.h"

#include <cstdint>
#include <string_view>

// A right-aligned money field that keeps its amount as digits grouped by commas while the
// player types: every frame after the text changed, everything but the digits is dropped
// and the number is written again with its commas, the caret staying by the same digit.
// Backspace and Delete step over a comma to the digit beside it. The owner reads the grouped
// text and converts it. Owned by its parent window; main thread only.
class UIEditCtrl_Currency : public UIEditCtrl_Custom {
public:
    UIEditCtrl_Currency();

    void OnProcess() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The digits of the text as a number, as many of its leading digits as a grouped text of
    // `maxLength` characters shows: a digit typed past the maximum is dropped like a letter
    // (at most the largest 64-bit number); 0 without digits.
    static std::int64_t ReadAmount(std::string_view text, int maxLength);

private:
    void Regroup();

    int m_lastLength = 0;
};
