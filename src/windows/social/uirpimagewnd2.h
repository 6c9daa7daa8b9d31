#pragma once

#include "ui/window/uiframewnd.h"

#include <string>
#include <string_view>

// A frame (id 325) whose content is one picture given after it is made: the login window's
// background. Until SetImage it draws nothing; afterwards one untextured base quad of the
// window's size and the picture at its top left `repeat` times.
//
// Made by the window manager's factory; main thread only.
class UIRPImageWnd2 : public UIFrameWnd {
public:
    static constexpr int kWindowId = 325;

    UIRPImageWnd2();

    void OnDraw() override;
    void SetImage(std::string_view imageName, int repeatCount);

    const std::string& GetImageName() const { return m_imageName; }
    int GetRepeatCount() const { return m_repeatCount; }
    bool HasImage() const { return m_imageSet; }

private:
    std::string m_imageName;
    int m_repeatCount = 0;
    bool m_imageSet = false;
};
