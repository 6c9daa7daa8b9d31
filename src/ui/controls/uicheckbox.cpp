/*
 * Toggles between two named bitmaps and reports clicks to the parent. Clicks and both setters
 * change the state through ChangeCheck, which asks for the redraw; they differ in whether the
 * parent hears of it. The bitmaps are kept by name and looked up again at each draw, and nothing
 * is drawn until both names are set.
 */
#include "ui/controls/uicheckbox.h"

#include "resource/bitmapres.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

UICheckBox::UICheckBox()
{
    m_id = kDefaultId;
    m_state = 0;
}

CBitmapRes* UICheckBox::StateBitmap() const
{
    return GetUIBitmapForService(m_state == 1 ? m_onName : m_offName);
}

void UICheckBox::SetBitmap(std::string_view onName, std::string_view offName)
{
    m_onName = onName;
    m_offName = offName;
    TakeBitmapSize(m_onName, m_width, m_height);
    // The result is unused: the call is made for its loading, so the off bitmap is requested at
    // set-up and not first at a draw.
    GetUIBitmapForService(m_offName);
}

void UICheckBox::SetBitmapEx(std::string_view onName, std::string_view offName, const char* caption)
{
    m_onName = onName;
    m_offName = offName;
    GetUIBitmapForService(m_onName);
    GetUIBitmapForService(m_offName);
    m_caption = caption ? caption : "";
    FitToCaption();
}

void UICheckBox::FitToCaption()
{
    if (m_caption.empty()) {
        return;
    }
    const CBitmapRes* bitmap = StateBitmap();
    // A caption 60 pixels wide beside a 13 pixel bitmap gives 60 + 13 + 3 = 76. A missing bitmap
    // counts as 0.
    const int width = GetTextWidth(m_caption, 0, 0, kCaptionSize) + (bitmap ? bitmap->Width() : 0) + kCaptionGap;
    if (width != m_width) {
        Resize(width, m_height);
    }
}

void UICheckBox::ChangeCheck(int state)
{
    m_state = state;
    Invalidate();
    GetRootWindow()->Invalidate();
}

void UICheckBox::SetCheck(int state)
{
    if (m_disabled) {
        return;
    }
    ChangeCheck(state);
    if (m_parent) {
        m_parent->SendMsg(this, 6, m_id, m_state, 0, 0);
    }
}

void UICheckBox::SetCheckQuiet(int state)
{
    // Lets a parent set the box while it handles message 6; SetCheck would send that message again
    // from inside the handler.
    if (!m_disabled) {
        ChangeCheck(state);
    }
}

void UICheckBox::SetHidden(bool hidden)
{
    m_hidden = hidden;
    SetShow(hidden ? 0 : 1);
    Invalidate();
}

void UICheckBox::SetToolTip(const char* text)
{
    if (text) {
        m_toolTip = text;
    }
}

void UICheckBox::OnDraw()
{
    if (m_onName.empty() || m_offName.empty()) {
        return;
    }
    if (m_disabled) {
        // A disabled box shows neither bitmap nor caption; its surface is only filled with
        // magenta.
        ClearDC(0xFFFF00FF);
        return;
    }
    if (m_hidden) {
        return;
    }
    CBitmapRes* bitmap = GetUIBitmap(m_state == 1 ? m_onName : m_offName);
    const int bitmapWidth = bitmap ? bitmap->Width() : 0;
    if (bitmap) {
        // Centred vertically: a bitmap 13 high in a box 20 high starts at y 3.
        DrawBitmap(0, (m_height - bitmap->Height()) / 2, bitmap, true);
    }
    if (!m_caption.empty()) {
        TextOut(bitmapWidth + kCaptionGap, 0, m_caption, 0, 0, m_fontSize, m_textColor);
    }
}

void UICheckBox::OnLBtnDown(int, int)
{
    if (m_disabled || IsReplayPlaying()) {
        return;
    }
    // Swaps 0 and 1, so it relies on the setters being given only these two values.
    ChangeCheck(1 - m_state);
    // Held in a local, like the group values below, so that no member is read once the first
    // message has been handled.
    UIWindow* parent = m_parent;
    if (!parent) {
        return;
    }
    // The window may delete the box while it handles the first message.
    const int groupValue = m_groupValue;
    const bool groupMessage = m_groupMessage != 0;
    parent->SendMsg(this, 6, m_id, m_state, 0, 0);
    if (groupMessage) {
        parent->SendMsg(this, 2, groupValue, 0, 0, 0);
    }
}

void UICheckBox::OnMouseHover(int, int)
{
    if (!m_disabled) {
        ShowToolTipAt(*this, m_toolTip, 0, -20);
    }
}

void UICheckBox::OnSetCursor(int, int)
{
    if (!m_disabled) {
        GetUIHost().SetCursorAction(2);
    }
}
