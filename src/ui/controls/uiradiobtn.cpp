/*
 * Paints one of two looks and passes presses to the window. OnDraw takes the custom pictures only
 * when both names are set, since each state needs its own, and otherwise the standard ones. Both
 * looks read the state that SendMsg stores, so the mark moves only once the window has answered a
 * press.
 */
#include "ui/controls/uiradiobtn.h"

#include "resource/bitmapres.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uimetrics.h"

namespace {
constexpr std::uint32_t kDisabledText = 0xB5B5B5;
constexpr int kStandardCaptionX = 13;
} // namespace

UIRadioBtn::UIRadioBtn()
{
    m_id = kDefaultId;
    m_state = 0;
}

void UIRadioBtn::SetText(std::string_view text)
{
    m_caption = text;
    Invalidate();
}

void UIRadioBtn::OnDraw()
{
    ClearDC(0xFFFF00FF);
    if (m_customOn.empty() || m_customOff.empty()) {
        DrawStandard();
    } else {
        DrawCustom();
    }
}

void UIRadioBtn::DrawStandard()
{
    // The variant matters only while the button is on; both variants share the off picture.
    const char* name = m_state == 0 ? "유저인터페이스\\radiobtn_off.bmp"
        : m_variant                 ? "유저인터페이스\\radiobtn_on1.bmp"
                                    : "유저인터페이스\\radiobtn_on.bmp";
    DrawBitmap(0, 0, GetUIBitmap(name), true);
    TextOut(kStandardCaptionX, 0, m_caption, 0, 0, m_fontSize, m_enabled != 0 ? m_textColor : kDisabledText);
}

void UIRadioBtn::DrawCustom()
{
    CBitmapRes* bitmap = GetUIBitmap(m_state != 0 ? m_customOn : m_customOff);
    // Stays 0 when there is no picture, so the caption then starts at the gap alone.
    int bitmapWidth = 0;
    if (bitmap) {
        bitmapWidth = bitmap->Width();
        // Centres the picture: height 20 with a picture of 13 gives 3.5, cut to 3.
        DrawBitmap(0, int(float(m_height - bitmap->Height()) * 0.5f), bitmap, true);
    }
    const int captionHeight = GetTextHeight(m_caption, 0, 0, m_fontSize);
    TextOut(bitmapWidth + kCaptionGap, int(float(m_height - captionHeight) * 0.5f), m_caption, 0, 0, m_fontSize,
        m_enabled == 1 ? m_textColor : kDisabledText);
}

void UIRadioBtn::OnLBtnDown(int, int)
{
    if (m_enabled != 0 && m_parent) {
        // Buttons left on the default id share it, so the value is what tells them apart.
        m_parent->SendMsg(this, 6, m_id, m_value, 0, 0);
    }
}

void UIRadioBtn::OnMouseHover(int x, int y)
{
    UIWindow::OnMouseMove(x, y);
    ShowToolTipAt(*this, m_toolTip, 10, -20);
}

std::intptr_t UIRadioBtn::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (message == 13) {
        m_state = int(value1);
        Invalidate();
    }
    return 0;
}
