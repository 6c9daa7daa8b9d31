/*
 * Shows a caption as a button and reports clicks on it with a row value. The full caption is kept
 * apart from the display text, so shortening can always start again from the whole. SetText comes
 * first, as it sets the colours, the font and a rough size; the fitting methods then measure the
 * text and CenterIn places the result. Mouse moves pick the current colour, which the next draw
 * uses for text and underline alike.
 */
#include "ui/controls/uitextbutton.h"

#include "ui/controls/uicontrolsupport.h"
#include "ui/uicolours.h"

namespace {
constexpr int kOutlineExtraWidth = 4;
constexpr int kCaptionPadding = 12;
} // namespace

void UITextButton::SetText(
    std::string_view text, std::uint32_t color, int fontIndex, int fontSize, bool outlined, bool underlined)
{
    m_caption = text;
    m_displayText = text;
    m_currentColor = color;
    m_normalColor = color;
    // The hover colour is overwritten too, so a different one has to be set after this call.
    m_hoverColor = color;
    m_fontIndex = fontIndex;
    m_fontSize = fontSize;
    m_outlined = outlined;
    m_underlined = underlined;
    // An estimate from bytes, not a measurement: 10 bytes at size 12 give 60, and an outlined
    // caption then makes the button 60 + 4 + 12 = 76 wide and 14 high.
    const unsigned byteWidth = unsigned(fontSize) * unsigned(text.size()) / 2u;
    const int width = int(byteWidth) + (outlined ? kOutlineExtraWidth : 0) + kCaptionPadding;
    const int height = fontSize + 2;
    Resize(width, height);
    OnCreate(width, height);
    OnCreated(width, height);
}

void UITextButton::FitText(int maxWidth, int height)
{
    if (m_caption.empty()) {
        return;
    }
    // Starts from the whole caption, so a second call with a larger width brings back text that an
    // earlier call cut off.
    m_displayText = m_caption;
    const int width = GetTextWidth(m_caption, 0, m_fontIndex, m_fontSize, m_outlined) + 2;
    Resize(width, m_fontSize + 2);
    // The given height counts only in this branch; a caption that fits keeps font size + 2.
    if (maxWidth < width) {
        m_displayText = ShortenTextToWidth(m_caption, maxWidth, m_fontIndex, m_fontSize, m_outlined);
        Resize(maxWidth, height);
    }
}

void UITextButton::FitToText()
{
    if (m_caption.empty()) {
        return;
    }
    m_displayText = m_caption;
    Resize(GetTextWidth(m_caption, 0, m_fontIndex, m_fontSize, m_outlined) + 2, m_fontSize + 2);
}

void UITextButton::CenterIn(int w, int h)
{
    // The offset is added to the present position, so a second call shifts the button again. The
    // half is cut toward zero: a box of 100 and a button of 41 give 29.
    Move(m_x + int(double(w - m_width) / 2.0), m_y + int(double(h - m_height) / 2.0));
}

std::string UITextButton::GetParam(int n) const
{
    return n >= 0 && n < GetParamCount() ? m_params[std::size_t(n)] : std::string();
}

void UITextButton::DrawCaptionAt(int y)
{
    ClearDC(kKeyColor);
    if (m_parent) {
        m_parent->Invalidate();
    }
    if (m_outlined) {
        TextOutWithOutline(1, y, m_displayText, 0, m_currentColor, m_outlineColor, m_fontIndex, m_fontSize);
    } else {
        TextOut(1, y, m_displayText, 0, m_fontIndex, m_fontSize, m_currentColor);
    }
    if (m_underlined) {
        DrawBox(0, m_height - 1, m_width, 1, m_currentColor);
    }
}

void UITextButton::OnDraw()
{
    DrawCaptionAt(1);
}

void UITextButton::OnMouseMove(int x, int y)
{
    if (m_disabled) {
        return;
    }
    int state = 0;
    if (Contains(x, y)) {
        m_currentColor = m_hoverColor;
        state = HoldsCapture() ? 2 : 1;
    } else {
        m_currentColor = m_normalColor;
    }
    // The colour was already switched above; a redraw is asked for only when the state changes, so
    // moves within the button cost no drawing.
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
}

void UITextButton::OnMouseHover(int x, int y)
{
    if (m_disabled) {
        return;
    }
    // The parent hears of the hover before the base class handles it; a disabled button does
    // neither.
    ForwardMouse(m_parent, *this, &UIWindow::OnMouseHover, x, y);
    UIButton::OnMouseHover(x, y);
}

void UITextButton::OnLBtnUp(int x, int y)
{
    SendOnRelease(x, y, kLeftClickMsg, m_rowValue);
}

void UITextButton::OnRBtnDown(int, int)
{
    SendOnPress(kRightClickMsg, m_rowValue);
}

void UITextButton::OnRBtnUp(int x, int y)
{
    SendOnRelease(x, y, kRightClickMsg, m_rowValue);
}

void UITextButton::OnWheel(int delta)
{
    if (m_parent) {
        m_parent->OnWheel(delta);
    }
}
