#pragma once

#include "ui/text/uieditctrl.h"

#include <cstdint>
#include <string>
#include <string_view>

// A search-style edit control: every focus starts an empty entry, and while unfocused an
// empty field shows a hint text. Owned by its parent window; main thread only.
class UIEditCtrl4 : public UIEditCtrl {
public:
    void OnSetFocus() override;
    void DrawEditText() override;

    // Replaces the hint and invalidates the parent.
    void SetHintText(std::string_view text);
    void SetHintColor(std::uint32_t color) { m_hintColor = color; }
    // Only the value 1 shows the hint.
    void SetHintEnabled(int enabled) { m_hintEnabled = enabled; }

private:
    std::uint32_t m_hintColor = 0xFFFFFFFFu;
    std::string m_hintText;
    int m_hintEnabled = 0;
};
