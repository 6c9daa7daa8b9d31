#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <string>

// The job icon of a row of the friend and party list window: a bitmap button drawn in grey for
// a member who is offline or gone. Clicks on it are clicks on its row: they go to the list
// window (34) at the same point. It asks its parent to redraw only when its look changed, so
// an unchanged list is not redrawn every frame.
//
// Owned by the list window; main thread only.
class UIJobIconButton : public UIBitmapButton {
public:
    static constexpr int kListWindowId = 34;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    // The same picture for the three button states; the name is kept even when the picture
    // is missing.
    void SetPicture(const std::string& name);
    const std::string& GetPicture() const { return m_picture; }
    void SetGrey(bool grey) { m_grey = grey; }
    bool IsGrey() const { return m_grey; }

private:
    // The list window, or null while it is not open.
    static UIWindow* ListWindow();

    bool m_grey = false;
    std::string m_picture;
    // What the last draw showed: the bitmap and the grey flag.
    std::string m_drawnName;
    bool m_drawnGrey = false;
    bool m_drawn = false;
};
