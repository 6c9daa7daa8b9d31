/*
 * Draws the clickable caption of a tree node and turns mouse events into numbered messages for the
 * parent view. The fitting methods start from the whole m_caption and set m_displayText, the
 * possibly shortened copy that OnDraw paints, before they resize the button. The mouse handlers
 * share m_state (2 pressed, 1 pointer inside, 0 outside) and m_dragArmed, which a left press sets
 * and the release uses up; a disabled button ignores them.
 */
#include "ui/lists/uitvtextbutton.h"

#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {
}

int UITVTextButton::TextWidth(std::string_view text)
{
    return GetTextWidth(text, 0, m_fontIndex, m_fontSize, m_outlinedText);
}

void UITVTextButton::SetText(std::string_view text)
{
    m_caption = text;
    FitToText();
}

void UITVTextButton::FitToText()
{
    if (m_caption.empty()) {
        return;
    }
    m_displayText = m_caption;
    const int pad = m_framed ? 4 : 2;
    Resize(TextWidth(m_caption) + pad, m_fontSize + pad);
}

void UITVTextButton::FitToWidth(int w, int h)
{
    if (w == m_width || m_caption.empty()) {
        return;
    }
    m_displayText = m_caption;
    int newWidth = 0;
    // With w = 80 on a button 100 wide, the text is cut to 78 pixels and the button becomes 82
    // wide, or 80 when framed.
    if (w < m_width) {
        m_displayText = ShortenTextToWidth(m_caption, w - 2, m_fontIndex, m_fontSize, m_outlinedText);
        newWidth = w + 2;
    } else {
        newWidth = TextWidth(m_caption) + 4;
    }
    if (m_framed) {
        newWidth -= 2;
    }
    Resize(newWidth, h);
}

void UITVTextButton::FitToRow(int available)
{
    if (available == m_width || m_caption.empty()) {
        return;
    }
    m_displayText = m_caption;
    int newWidth = 0;
    if (m_width > available) {
        m_displayText = ShortenTextToWidth(m_caption, available - 2, m_fontIndex, m_fontSize, m_outlinedText);
        newWidth = available;
    } else {
        // Measured from the whole caption, so a button shortened earlier gets its full text back:
        // 50 pixels of text give a width of 52, or 54 when framed.
        newWidth = TextWidth(m_caption) + 2;
    }
    if (m_framed) {
        newWidth += 2;
    }
    if (newWidth != m_width) {
        Resize(newWidth, m_height);
    }
}

void UITVTextButton::SetBox(bool on)
{
    if (m_box != on) {
        m_box = on;
        Invalidate();
    }
}

void UITVTextButton::SetHighlight(bool on, std::uint32_t color)
{
    if (m_highlight != on || m_highlightColor != color) {
        m_highlight = on;
        m_highlightColor = color;
        Invalidate();
    }
}

void UITVTextButton::OnDraw()
{
    const int k = m_framed ? 1 : 0;
    ClearDC(kKeyColor);
    if (m_parent) {
        m_parent->Invalidate();
    }
    if (m_box) {
        if (m_framed) {
            DrawRoundBoxLine(k - 1, 0, m_width, m_height, m_frameColor);
        }
        if (m_fill) {
            DrawBox(k, 1, m_width - 2 * k, m_height - 2, m_fillColor);
        }
    }
    const std::uint32_t color = m_highlight ? m_highlightColor : m_textColor;
    if (m_outlinedText) {
        TextOutWithOutline(k + 1, 2, m_displayText, 0, color, m_outlineColor, m_fontIndex, m_fontSize);
    } else {
        TextOut(k + 1, 2, m_displayText, 0, m_fontIndex, m_fontSize, color);
    }
}

// x and y stay 0 for the messages sent without a position (107, 108 and 109).
void UITVTextButton::Report(int message, std::intptr_t x, std::intptr_t y)
{
    if (m_parent) {
        m_parent->SendMsg(this, message, reinterpret_cast<std::intptr_t>(m_node), x, y, 0);
    }
}

void UITVTextButton::OnLBtnDown(int, int)
{
    if (m_disabled) {
        return;
    }
    m_state = 2;
    Invalidate();
    m_dragArmed = true;
    Report(107);
}

void UITVTextButton::OnLBtnDblClk(int x, int y)
{
    if (m_disabled) {
        return;
    }
    m_state = 1;
    Invalidate();
    Report(97, x, y);
}

void UITVTextButton::OnMouseMove(int x, int y)
{
    if (m_disabled) {
        return;
    }
    if (Contains(x, y)) {
        if (m_state != 1) {
            m_state = 1;
            // After a press the flag is still set, so the first move inside takes the state from 2
            // to 1 without reporting 108.
            if (!m_dragArmed) {
                Report(108);
            }
        }
    } else if (m_state != 0) {
        m_state = 0;
        Invalidate();
        // Set directly instead of through the setters, since the Invalidate above covers both
        // changes.
        m_box = false;
        m_highlight = false;
    }
}

void UITVTextButton::OnSetCursor(int, int)
{
    if (!m_disabled) {
        GetUIHost().SetCursorAction(0);
    }
}

void UITVTextButton::OnLBtnUp(int x, int y)
{
    if (m_disabled) {
        return;
    }
    // Kept in a local because the flag must be down again before the next release is judged.
    const bool click = m_dragArmed;
    m_dragArmed = false;
    Invalidate();
    // A click on the pressed button, or a drop that comes from another node's button.
    if (click) {
        Report(98, x, y);
    } else {
        Report(109);
    }
}

void UITVTextButton::OnRBtnDown(int x, int y)
{
    if (m_disabled) {
        return;
    }
    Invalidate();
    Report(99, x, y);
}

void UITVTextButton::OnRBtnUp(int x, int y) { OnRBtnDown(x, y); }
