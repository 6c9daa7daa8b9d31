#pragma once

#include "ui/window/uiframewnd.h"

// The keystrokes of the traditional-Chinese phonetic input (window 85), read from the
// language object when it draws; draws nothing for another language type. Made by the window
// manager's factory; main thread only.
class UIKeyStrokeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 85;

    explicit UIKeyStrokeWnd(int languageType);

    void OnCreate(int /*width*/, int /*height*/) override { }
    void OnDraw() override;

private:
    int m_languageType;
};
