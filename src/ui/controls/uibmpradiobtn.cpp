/*
 * Draws a button whose chosen look is set from outside: a press only reports to the parent, and
 * the look changes when message 13 arrives. Disabled outranks chosen, and chosen outranks pointer
 * over; the result picks the bitmap, the shadow and the caption style. SetCaptionStyle works out
 * centred positions at once, so the caption and the bitmaps have to be set before it.
 */
#include "ui/controls/uibmpradiobtn.h"

#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr int kSetChosenMsg = 13;

// The two passes of each shown state: the shadow colour, whether the shadow sits one pixel
// down and right (else the caption does), and the caption colour without a style record.
struct SShownLook {
    std::uint32_t shadowColor;
    bool shadowShifted;
    std::uint32_t plainCaptionColor;
};

// Indexed by EShown, so the rows must stay in the order normal, over, chosen, disabled.
constexpr SShownLook kLooks[] = {
    { 0x00D7D7D7, true, 0x00000000 },
    { 0x00C7A796, true, 0x00000000 },
    { 0x00FFFFFF, false, 0x00000000 },
    { 0x00E2E2E2, false, 0x006F6F6F },
};

} // namespace

UIBmpRadioBtn::UIBmpRadioBtn()
{
    m_id = kWindowId;
    // Here the window state means only chosen (1) or not; the pointer is tracked apart in
    // m_pointerOver.
    m_state = 0;
}

bool UIBmpRadioBtn::SetBitmap(std::string_view path, int state)
{
    const CBitmapRes* bitmap = path.empty() ? nullptr : InstanceCResMgr().GetAs<CBitmapRes>(path);
    if (!bitmap) {
        return false;
    }
    // Each side grows on its own: 60 x 20 followed by 50 x 24 gives 60 x 24. A bitmap for a state
    // outside the range still counts.
    Resize(std::max(m_width, int(bitmap->Width())), std::max(m_height, int(bitmap->Height())));
    if (state >= kNormal && state <= kDisabled) {
        m_paths[std::size_t(state)] = path;
    }
    return true;
}

void UIBmpRadioBtn::SetCaptionStyle(
    int state, int fontSize, std::uint32_t color, int fontStyle, bool shadow, int x, int y)
{
    // Turns kCentred into a fixed position before the style is stored. A later caption or size
    // does not move it until the style is set again.
    PlaceCentred(*this, m_caption, fontSize, fontStyle != 0, x, y);
    const SCaptionStyle style { state, x, y, fontSize, fontStyle, color, shadow };
    const auto found
        = std::find_if(m_styles.begin(), m_styles.end(), [&](const SCaptionStyle& s) { return s.state == state; });
    if (found != m_styles.end()) {
        *found = style;
    } else {
        m_styles.push_back(style);
    }
}

UIBmpRadioBtn::EShown UIBmpRadioBtn::ShownState() const
{
    if (m_disabled == 1) {
        return kDisabled;
    }
    if (m_state == 1) {
        return kChosen;
    }
    return m_pointerOver ? kOver : kNormal;
}

void UIBmpRadioBtn::OnDraw()
{
    ClearDC(kKeyColor);
    const EShown shown = ShownState();
    DrawBitmap(0, 0, GetUIBitmap(m_paths[shown]), false);
    if (m_caption.empty()) {
        return;
    }
    const SShownLook& look = kLooks[shown];
    // One of the two offsets is 1 and the other 0. With a style at (10, 5), the normal look puts
    // the shadow at (11, 6) and the caption at (10, 5); the chosen look swaps them, so the caption
    // seems pressed in.
    const int shadowAt = look.shadowShifted ? 1 : 0;
    const int captionAt = look.shadowShifted ? 0 : 1;
    const auto style
        = std::find_if(m_styles.begin(), m_styles.end(), [&](const SCaptionStyle& s) { return s.state == shown; });
    if (style != m_styles.end()) {
        const bool bold = style->fontStyle != 0;
        if (style->shadow) {
            TextOut(style->x + shadowAt, style->y + shadowAt, m_caption, 0, 0, style->fontSize, look.shadowColor, bold);
        }
        TextOut(style->x + captionAt, style->y + captionAt, m_caption, 0, 0, style->fontSize, style->color, bold);
        return;
    }
    // Without a style the caption is centred anew at each draw. The cast cuts the fraction: width
    // 60 and text 25 wide give 17.5, so x is 17.
    STextSize size;
    GetTextExtent(size, m_caption, 0, 0, kDefaultCaptionSize);
    const int x = int(double(m_width - size.cx) / 2.0);
    const int y = int(double(m_height - size.cy) / 2.0);
    TextOut(x + shadowAt, y + shadowAt, m_caption, 0, 0, kDefaultCaptionSize, look.shadowColor);
    TextOut(x + captionAt, y + captionAt, m_caption, 0, 0, kDefaultCaptionSize, look.plainCaptionColor);
}

void UIBmpRadioBtn::OnLBtnDown(int, int)
{
    // The button does not choose itself; m_state stays as it is until message 13 comes.
    if (m_disabled == 0 && m_parent) {
        m_parent->SendMsg(this, kClickMsg, m_id, m_value, 0, 0);
    }
}

void UIBmpRadioBtn::OnMouseHover(int, int)
{
    ShowToolTipAt(*this, m_toolTip, 0, kToolTipOffsetY);
}

void UIBmpRadioBtn::OnMouseEnter()
{
    m_pointerOver = true;
    Invalidate();
}

void UIBmpRadioBtn::OnMouseExit()
{
    m_pointerOver = false;
    Invalidate();
}

std::intptr_t UIBmpRadioBtn::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The base class's result is dropped, so a sender gets 0 for every message.
    if (message != kSetChosenMsg) {
        UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        return 0;
    }
    m_state = int(value1);
    Invalidate();
    return 0;
}
