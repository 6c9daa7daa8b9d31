#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <vector>

// The base of the balloon texts: small top-level windows floating over the game view that
// show lines of text and never take the mouse. The plain balloon draws its lines on white.
// Made by the modes and owned by the window manager like any top-level window.
class UIBalloonText : public UIWindow {
public:
    // The font kind of a balloon or title font style: 1 to 9 select 21, 20, 22 ... 28; any
    // other style selects 0.
    static int FontKindOfStyle(int style);

    bool IsHitTestable() const override { return false; }
    void OnProcess() override { ++m_processCount; }
    void OnDraw() override;

    void SetTextColor(std::uint32_t color) { m_textColor = color; }
    std::uint32_t GetTextColor() const { return m_textColor; }
    void SetShadowColor(std::uint32_t color) { m_shadowColor = color; }
    void SetFontStyle(std::int16_t style) { m_fontStyle = style; }
    void SetColorCodes(bool on) { m_colorCodes = on; }
    int GetFontSize() const { return m_fontSize; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetProcessCount() const { return m_processCount; }

protected:
    int m_fontSize = 12;
    std::vector<std::string> m_lines;
    std::uint32_t m_textColor = 0xFFFFFF;
    std::uint32_t m_shadowColor = 0;
    std::int16_t m_fontStyle = 0;
    bool m_colorCodes = false;
};
