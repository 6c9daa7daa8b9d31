#pragma once

#include "ui/controls/uipassivecontrol.h"

#include <cstdint>
#include <string>
#include <string_view>

// A line of text that only shows something: the mouse goes on to its window (in the window's
// coordinates). A text too wide for the control can be shortened with "..."; the full text
// then shows in a balloon while the mouse hovers.
class UIStaticText : public UIPassiveControl {
public:
    UIStaticText();

    void OnDraw() override;
    // Shows the hover balloon first, then hands the move on.
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    void SetText(std::string_view text, int outline);
    void SetNumber(int number);
    // Keeps the whole text when it fits (or when there is no surface to measure on), else the
    // longest prefix of whole characters that fits with "..." behind it; at least one
    // character (or byte) is kept.
    void SetTextEllipsis(std::string_view text);
    // The same, counting the text in UTF-16 units of the install's code page and measuring
    // without bold.
    void SetTextEllipsisWide(std::string_view text);
    // Shortens a text too wide for the control, else shrinks the control to the text.
    void SetTextFit(std::string_view text, int outline);
    // Sizes the control to the text (+ 2 pixels).
    void SetTextAutoSize(std::string_view text);
    void SetFont(int fontKind, int fontSize, bool bold, bool italic);
    void SetColor(int red, int green, int blue);
    // The text colour as a GDI value (0x00BBGGRR).
    std::uint32_t GetTextColor() const { return std::uint32_t(m_blue << 16 | m_green << 8 | m_red) & 0xFFFFFF; }

    // Set by the creating window.
    void SetShadow(bool on) { m_shadow = on; }
    bool HasShadow() const { return m_shadow; }
    void SetBackgroundColor(std::uint32_t color) { m_backgroundColor = color; }
    void SetOutlineColor(std::uint32_t color) { m_outlineColor = color; }

    const std::string& GetShownText() const { return m_shownText; }
    const std::string& GetFullText() const { return m_fullText; }
    bool IsShortened() const { return m_toolTip; }

private:
    int TextWidth(std::string_view text, bool bold);
    void SetWholeText(std::string_view text);

    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_shadow = false;
    int m_outline = 0;
    std::uint32_t m_backgroundColor = 0xFFFF00FF;
    std::uint32_t m_outlineColor = 0x969696;
    int m_fontSize = 12;
    int m_fontKind = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_toolTip = false;
    std::string m_shownText;
    std::string m_fullText;
};
