#pragma once

#include "ui/window/uiwindow.h"

class UIEditCtrlVarId;

// Two small edit boxes for minutes and seconds ("m" and "s" after them), each two digits
// long and holding at most 60: a value typed above 60 becomes 60 when its box reports Enter or
// loses the focus. Owned by its parent; the boxes are its children. Main thread only.
class UIShowAndEditTimeCtrl : public UIWindow {
public:
    static constexpr int kFieldId = 167;
    static constexpr int kMaxValue = 60;

    using UIWindow::Create;
    // Creates the control at 70 x 18.
    void Create();
    void SetMinutes(int minutes);
    void SetSeconds(int seconds);
    int GetMinutes() const { return m_minutes; }
    int GetSeconds() const { return m_seconds; }
    UIEditCtrlVarId* GetMinuteBox() const { return m_minuteBox; }
    UIEditCtrlVarId* GetSecondBox() const { return m_secondBox; }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (first value 167) from one of its boxes: the box's number, lowered to 60, is written
    // back. Every message answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    UIEditCtrlVarId* MakeBox(int x);

    UIEditCtrlVarId* m_minuteBox = nullptr; // children
    UIEditCtrlVarId* m_secondBox = nullptr;
    int m_minutes = 0;
    int m_seconds = 0;
};
