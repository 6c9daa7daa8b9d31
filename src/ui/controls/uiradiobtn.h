#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

// A radio button. A press tells the window (6 with the control id and the value) but never
// changes the button: the window sets the state of each button of its group with message 13.
// Control id 198 unless the window sets another.
class UIRadioBtn : public UIWindow {
public:
    static constexpr int kDefaultId = 198;

    UIRadioBtn();

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // Message 13 sets the state to the first value; every message answers 0 and none goes on.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetText(std::string_view text);

    // Set by the creating window.
    void SetEnabled(int enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetVariant(int variant) { m_variant = variant; }
    void SetValue(int value) { m_value = value; }
    void SetToolTip(std::string_view text) { m_toolTip = text; }
    void SetCustomBitmaps(std::string_view onName, std::string_view offName)
    {
        m_customOn = onName;
        m_customOff = offName;
    }
    void SetFontSize(int size) { m_fontSize = size; }
    void SetTextColor(std::uint32_t color) { m_textColor = color; }

private:
    void DrawStandard();
    void DrawCustom();

    std::string m_caption;
    int m_enabled = 1;
    int m_variant = 0;
    int m_value = 0;
    std::string m_toolTip;
    std::string m_customOn;
    std::string m_customOff;
    int m_fontSize = 12;
    std::uint32_t m_textColor = 0;
};
