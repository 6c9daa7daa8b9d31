#pragma once

#include "ui/window/uiframewnd.h"

#include <string>
#include <string_view>

// A picture button that shows or hides another window by its id, with one picture while that
// window is shown and another otherwise. Main thread only.
class UIMiniBtnWnd : public UIFrameWnd {
public:
    // The message the target gets with 254 and its new visibility.
    static constexpr int kToggledButton = 254;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;

    // Shows the target when hidden or absent (making it), hides it when shown.
    void Toggle();
    // Takes the two pictures (target shown, target hidden) only when both can be loaded;
    // otherwise keeps the pictures it has.
    void SetImageNames(std::string_view shownImage, std::string_view hiddenImage);
    void SetTargetId(int windowId) { m_targetId = windowId; }

    const std::string& ShownImage() const { return m_shownImage; }
    const std::string& HiddenImage() const { return m_hiddenImage; }

private:
    std::string m_shownImage;
    std::string m_hiddenImage;
    int m_targetId = -1;
};
