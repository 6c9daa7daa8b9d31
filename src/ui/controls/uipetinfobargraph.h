#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

// The pet window's bar: a three-piece background stretched over the width and a three-piece
// blue bar for a percentage (100 full). Owned by its parent window; main thread only.
class UIPetInfoBarGraph : public UIWindow {
public:
    void OnDraw() override;

    // Stores the percentage and redraws.
    void SetPercent(std::uint32_t percent);

private:
    std::uint32_t m_percent = 0;
};
