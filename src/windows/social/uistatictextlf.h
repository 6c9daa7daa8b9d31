#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

// A static text that breaks its text into lines of its width and grows to their height. Mouse
// presses, releases and the wheel go on to its parent, so a press on the text drags what holds
// it. Owned by its parent; main thread only.
class UIStaticText_LF : public UIWindow {
public:
    static constexpr int kFontHeight = 12;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    // Keeps the text and resizes the control to its width and the height of its lines.
    void SetText(std::string_view text);
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    int m_lineSpacing = 0;
    int m_fontHeight = kFontHeight;
};
