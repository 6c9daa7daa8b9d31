#pragma once

#include "ui/text/uieditctrl.h"

#include <string>
#include <string_view>

// An edit control drawn over an interface bitmap, which also gives the control its size.
// Owned by its parent window; main thread only.
class UIBitmapEditCtrl : public UIEditCtrl {
public:
    void OnDraw() override;
    // Stores the name and takes the bitmap's size into the width and height fields (the
    // surface is made when the control is created); a bitmap that does not load leaves them.
    void SetBitmap(std::string_view name);

private:
    std::string m_bitmapName;
};
