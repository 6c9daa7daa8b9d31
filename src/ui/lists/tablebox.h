#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

// One cell of a table grid (UIWindow::MakeTableBoxGrid): a rectangle filled in its colour
// inside a one-pixel margin that keeps whatever the surface holds. Takes no mouse input.
// Owned by its container; main thread only.
class TableBox : public UIWindow {
public:
    static constexpr std::uint32_t kDefaultFillColor = 0x00FFFFFF;

    void OnDraw() override;

    // GDI value, red in the lowest byte.
    void SetFillColor(std::uint32_t color) { m_fillColor = color; }
    std::uint32_t GetFillColor() const { return m_fillColor; }
    // A value the owner keeps with the cell.
    void SetValue(std::int32_t value) { m_value = value; }
    std::int32_t GetValue() const { return m_value; }

private:
    std::int32_t m_value = 0;
    std::uint32_t m_fillColor = kDefaultFillColor;
};
