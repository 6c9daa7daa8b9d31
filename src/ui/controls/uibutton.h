#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

// The base of every button: a state machine over the mouse (state 0 normal, 1 mouse over,
// 2 pressed), the click message to the parent (6 with the control id, which is the window id,
// and the value) or, without a parent, message 0 to the current mode, a tooltip balloon and
// the small default look. The variants only draw differently. Owned by its window; main
// thread only.
class UIButton : public UIWindow {
public:
    // Looks of the captioned variants; they pick the shadow and text colours of a caption.
    enum ELook { kLookOut = 0, kLookOver = 1, kLookPress = 2, kLookDisable = 3 };

    UIButton();

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // Disabling also hides the button, enabling shows it.
    virtual void SetEnable(bool enable);
    // Shows the button; greyed, it is drawn disabled and deaf to the mouse. Invalidates only
    // when that changes anything (windows set it on every draw).
    void SetGreyed(bool greyed);
    // The disabled mark alone: while set the button is drawn disabled and deaf to the mouse;
    // shown or hidden, it stays so. Invalidates.
    void SetDisabledMark(bool disabled);

    // A null text is ignored.
    void SetToolTip(const char* text);
    // Stores the state and invalidates.
    void SetState(int state);

    // Set by the creating window.
    void SetCaption(std::string_view caption) { m_caption = caption; }
    void SetSmallLook(bool on) { m_smallLook = on; }
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }
    bool IsDisabled() const { return m_disabled; }
    const std::string& GetToolTip() const { return m_toolTip; }
    const std::string& GetCaption() const { return m_caption; }
    // 1 turns the flag on for good: the bitmap and basic looks invalidate the parent after
    // each draw (windows that compose their buttons themselves ask for it).
    void SetInvalidateParent(int flag);

protected:
    bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool HoldsCapture() const;
    // The end of a press: state 1 for a release inside, else 0, invalidated, the capture
    // released; true when it was inside. Done before anybody hears of the click, because the
    // receiver may delete the button or hand the capture to another window.
    bool SettleRelease(int x, int y);
    // The click messages of the link and bitmap variants: on a release while the button holds
    // the capture, settles it and sends (id, second) when inside; on a right press, redraws
    // and sends at once. Nothing while disabled.
    void SendOnRelease(int x, int y, int message, std::intptr_t second);
    void SendOnPress(int message, std::intptr_t second);
    // The two caption passes of a look: the shadow (only with `shadow`; never bold for the
    // disabled look), then the text in `textColor`. The pressed and disabled looks put the
    // text one pixel down and right instead of the shadow.
    void DrawCaptionPasses(
        ELook look, int x, int y, std::string_view text, int fontSize, bool bold, std::uint32_t textColor, bool shadow);
    // The text colour of the basic look.
    static std::uint32_t BasicTextColor(ELook look);
    void InvalidateParentIfAsked();
    // Centred in the button, truncated toward zero, in font kind 0.
    void CenterText(std::string_view text, int fontSize, bool bold, int& x, int& y);

    std::string m_caption;
    std::string m_toolTip;
    bool m_disabled = false;
    bool m_smallLook = false;
    int m_value = 0;
    bool m_invalidateParent = false;
};
