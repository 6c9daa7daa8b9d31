#pragma once

#include "ui/lists/uiscrollbar.h"

#include <cstdint>

// The posting text box's thin vertical bar: arrows of 5 pixels, filled with the text box's
// frame colour, with the posting interface's thumb bitmap. Owned by its edit; main thread only.
class UITwitterScrollBar : public UIScrollBar {
public:
    static constexpr int kArrowSize = 5;

    UITwitterScrollBar();
    void OnDraw() override;
    void SetBarColor(std::uint32_t color) { m_barColor = color; }

private:
    std::uint32_t m_barColor = 0xFFFFFFFF;
};
