/*
 * Tracks press, hover and release for a button and reports clicks to its parent. A left press
 * takes the mouse capture; a release counts as a click only if the button still holds the capture
 * and the pointer is inside. m_state is 0 out, 1 over or 2 pressed and selects the look, while
 * m_disabled blocks input separately. The caption helpers at the end serve derived buttons.
 */
#include "ui/controls/uibutton.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

namespace {

constexpr int kHoverMessageValue = 254;
constexpr int kBehaviorButtonA = 184;
constexpr int kBehaviorButtonB = 185;
constexpr int kBehaviorSkipParent = 203;

bool RecordsEditTexts(int controlId)
{
    return controlId == 167 || controlId == 304;
}

struct SLookColors {
    std::uint32_t shadow;
    std::uint32_t basicText;
};

// Indexed by ELook without a range check, so callers must pass 0 to 3.
constexpr SLookColors kLookColors[] = {
    { 0xD7D7D7, 0x000000 },
    { 0xC7A796, 0x000000 },
    { 0xFFFFFF, 0x000000 },
    { 0xE2E2E2, 0x6F6F6F },
};

} // namespace

UIButton::UIButton() = default;

bool UIButton::HoldsCapture() const
{
    return GetUIHost().GetCapture() == this;
}

// Ends a press whether or not it was a click. The capture is given up here, before the callers
// send anything to the parent.
bool UIButton::SettleRelease(int x, int y)
{
    const bool inside = Contains(x, y);
    m_state = inside ? 1 : 0;
    Invalidate();
    GetUIHost().ReleaseCapture();
    return inside;
}

void UIButton::SendOnRelease(int x, int y, int message, std::intptr_t second)
{
    // The order matters: SettleRelease has side effects, so it runs only for an enabled button
    // with the capture, and before the parent test, so that a button without a parent also gives
    // up the capture.
    if (!m_disabled && HoldsCapture() && SettleRelease(x, y) && m_parent) {
        m_parent->SendMsg(this, message, m_id, second, 0, 0);
    }
}

void UIButton::SendOnPress(int message, std::intptr_t second)
{
    if (m_disabled) {
        return;
    }
    Invalidate();
    if (m_parent) {
        m_parent->SendMsg(this, message, m_id, second, 0, 0);
    }
}

void UIButton::SetToolTip(const char* text)
{
    // Null keeps the old text; an empty string clears it.
    if (text) {
        m_toolTip = text;
    }
}

void UIButton::SetState(int state)
{
    m_state = state;
    Invalidate();
}

void UIButton::SetInvalidateParent(int flag)
{
    // Works one way: no value turns the flag off again.
    if (flag == 1) {
        m_invalidateParent = true;
    }
}

void UIButton::InvalidateParentIfAsked()
{
    if (m_invalidateParent && m_parent) {
        m_parent->Invalidate();
    }
}

// Disabling here also hides the button. SetGreyed disables it but keeps it shown, and
// SetDisabledMark leaves visibility alone.
void UIButton::SetEnable(bool enable)
{
    m_disabled = !enable;
    Invalidate();
    SetShow(enable ? 1 : 0);
}

void UIButton::SetGreyed(bool greyed)
{
    // A hidden button goes on even with an unchanged flag, because it must be shown again.
    if (m_disabled == greyed && IsShown()) {
        return;
    }
    m_disabled = greyed;
    SetShow(1);
    Invalidate();
}

void UIButton::SetDisabledMark(bool disabled)
{
    m_disabled = disabled;
    Invalidate();
}

void UIButton::OnDraw()
{
    if (!m_smallLook) {
        return;
    }
    static constexpr const char* kNames[] = { "유저인터페이스\\sml_button_up.bmp",
        "유저인터페이스\\sml_button_act.bmp", "유저인터페이스\\sml_button_down.bmp" };
    if (m_state >= 0 && m_state <= 2) {
        DrawBitmap(0, 0, GetUIBitmap(kNames[m_state]), true);
    }
    TextOut(0, 0, m_caption, 0, 0, 12, 0);
}

void UIButton::OnLBtnDown(int, int)
{
    if (m_disabled) {
        return;
    }
    GetUIHost().SetCapture(this);
    m_state = 2;
    Invalidate();
}

void UIButton::OnLBtnDblClk(int x, int y)
{
    // The second press of a fast double click counts as a full press. The qualified call bypasses
    // an override in a derived class.
    UIButton::OnLBtnDown(x, y);
}

void UIButton::OnMouseMove(int x, int y)
{
    if (m_disabled) {
        return;
    }
    // Dragging a held press out and back in gives 2, 0, 2; without the capture, a pointer inside
    // gives 1.
    const int state = !Contains(x, y) ? 0 : HoldsCapture() ? 2 : 1;
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
    const UIHost& host = GetUIHost();
    if (m_parent
        && (m_parent == host.GetMember(EHostMember::BasicInfoWindow)
            || m_parent == host.GetMember(EHostMember::Window182))) {
        // Sent on every move, not only on a change. The value 254 stands where a click carries the
        // button's id, followed by 1 inside or 0 outside.
        m_parent->SendMsg(this, 6, kHoverMessageValue, state != 0 ? 1 : 0, 0, 0);
    }
}

void UIButton::OnMouseHover(int x, int y)
{
    if (m_parent && (m_id == kBehaviorButtonA || m_id == kBehaviorButtonB)
        && m_parent->GetId() != kBehaviorSkipParent) {
        // Button 185 gets an empty tooltip unless its parent's id is 0; otherwise the text comes
        // from Lua by the parent's id, and a failed call keeps the former text. This precedes the
        // disabled test, so a disabled button's text is refreshed too, though not shown.
        if (m_id == kBehaviorButtonB && m_parent->GetId() != 0) {
            m_toolTip.clear();
        } else if (CLuaBridge* lua = MainLuaBridge()) {
            std::string behavior;
            if (lua->Call("GetBeHaviorOfWindow", "d>s", m_parent->GetId(), &behavior)) {
                m_toolTip = behavior;
            }
        }
    }
    if (m_disabled) {
        return;
    }
    OnMouseMove(x, y);
    ShowToolTipAt(*this, m_toolTip, 0, kToolTipOffsetY);
}

void UIButton::OnMouseLeave(int x, int y)
{
    // Both edges count as inside: with m_x 10 and width 20, x from 10 to 30 leaves the state
    // alone.
    if (x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height) {
        return;
    }
    if (m_state != 0) {
        m_state = 0;
        Invalidate();
    }
}

void UIButton::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(m_disabled ? 0 : 2);
}

void UIButton::OnLBtnUp(int x, int y)
{
    // A release without the capture does not belong to a press on this button.
    if (m_disabled || !HoldsCapture()) {
        return;
    }
    if (!SettleRelease(x, y)) {
        return;
    }
    UIHost& host = GetUIHost();
    if (!m_parent) {
        host.SendModeMsg(0, m_id, m_value, 0, 0);
        return;
    }
    // The click is dropped when this option is off, but the state and the capture are already
    // settled by then.
    if (!host.GetWindowOption(3, m_parent->GetId())) {
        return;
    }
    // Comes before the click message, so the parent's handler runs with the texts already
    // recorded.
    if (RecordsEditTexts(m_id)) {
        m_parent->RecordEditTexts();
    }
    m_parent->SendMsg(this, 6, m_id, m_value, 0, 0);
}

void UIButton::DrawCaptionPasses(
    ELook look, int x, int y, std::string_view text, int fontSize, bool bold, std::uint32_t textColor, bool shadow)
{
    // Pressed and disabled captions move one pixel down and right even without a shadow: (10, 5)
    // becomes (11, 6), and a shadow then takes (10, 5). A disabled shadow is not bold, though its
    // caption may be.
    const bool shifted = look == kLookPress || look == kLookDisable;
    if (shadow) {
        const int at = shifted ? 0 : 1;
        TextOut(x + at, y + at, text, 0, 0, fontSize, kLookColors[look].shadow, look != kLookDisable && bold);
    }
    const int at = shifted ? 1 : 0;
    TextOut(x + at, y + at, text, 0, 0, fontSize, textColor, bold);
}

std::uint32_t UIButton::BasicTextColor(ELook look)
{
    return kLookColors[look].basicText;
}

void UIButton::CenterText(std::string_view text, int fontSize, bool bold, int& x, int& y)
{
    // The caller's values are overwritten, so x and y serve only as results.
    x = kCentred;
    y = kCentred;
    PlaceCentred(*this, text, fontSize, bold, x, y);
}
