#pragma once

#include "ui/controls/uipassivecontrol.h"

#include <string>
#include <string_view>

// A bitmap that only shows something; the mouse goes on to its window. State 0 shows the
// bitmap, state 1 nothing.
class UIStaticBitmap : public UIPassiveControl {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    // Keeps the name and takes the bitmap's size (resolved for the skin outside the Korean
    // service); a bitmap that cannot be loaded leaves the size as it was.
    void SetBitmap(std::string_view name);
    // A null text is ignored.
    void SetToolTip(const char* text);
    // Set: the parent hears of hovers too, at the same point.
    void SetPassHover(int passHover) { m_passHover = passHover; }
    const std::string& GetBitmapName() const { return m_bitmapName; }

private:
    std::string m_bitmapName;
    std::string m_toolTip;
    int m_passHover = 0;
};
