#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

// A size grip: dragged with the left button, it tells its window the new size on every move
// (14 with the type, the new width and height); the type says which edge or corner it drags
// (0 left, 1 right, 2 top, 3 bottom, 4 top-left, 5 top-right, 6 bottom-left, 7 bottom-right).
class UIResizer : public UIWindow {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int, int) override { }
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    // As UIStaticBitmap::SetBitmap.
    void SetBitmap(std::string_view name);
    // Invalidates, then keeps both colours.
    void SetColor(std::uint32_t lineColor, std::uint32_t backgroundColor);
    void SetType(int type) { m_type = type; }

private:
    bool HoldsCapture() const;

    std::string m_bitmapName;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_type = 0;
    int m_parentWidth = 0;
    int m_parentHeight = 0;
    std::uint32_t m_lineColor = 0xFFFF00FF;
    std::uint32_t m_backgroundColor = 0xFFFF00FF;
};
