#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBitmapRes;

// A check box: an on and an off bitmap with an optional caption to their right. A click
// toggles it and tells the window (6 with the control id and the new state, then, with the
// group flag, 2 with the group value); clicks are ignored while disabled and while a replay
// plays. Control id 196 unless the window sets another.
class UICheckBox : public UIWindow {
public:
    static constexpr int kDefaultId = 196;

    UICheckBox();

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnSetCursor(int x, int y) override;

    // Keeps both names and takes the on bitmap's size (left as it was when it cannot be
    // loaded).
    void SetBitmap(std::string_view onName, std::string_view offName);
    // Keeps both names and the caption (null: empty), and fits the box to a caption.
    void SetBitmapEx(std::string_view onName, std::string_view offName, const char* caption);
    // Caption width (font kind 0, size 12) + the current state's bitmap width + 3.
    void FitToCaption();
    // Both ignored while disabled; SetCheck also tells the window (message 6).
    void SetCheck(int state);
    void SetCheckQuiet(int state);
    void SetHidden(bool hidden);
    void SetToolTip(const char* text);

    // Set by the creating window.
    void SetDisabled(int disabled) { m_disabled = disabled; }
    void SetTextColor(std::uint32_t color) { m_textColor = color; }
    void SetFontSize(int size) { m_fontSize = size; }
    void SetGroup(int value, int sendGroupMessage)
    {
        m_groupValue = value;
        m_groupMessage = sendGroupMessage;
    }
    int GetCheck() const { return m_state; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetToolTip() const { return m_toolTip; }
    const std::string& GetOnBitmapName() const { return m_onName; }

private:
    void ChangeCheck(int state);
    // The bitmap of the current state (on for 1, off otherwise); null when missing.
    CBitmapRes* StateBitmap() const;

    int m_disabled = 0;
    std::string m_onName;
    std::string m_offName;
    std::string m_caption;
    std::string m_toolTip;
    bool m_hidden = false;
    std::uint32_t m_textColor = 0;
    int m_fontSize = 12;
    int m_groupValue = -1;
    int m_groupMessage = 0;
};
