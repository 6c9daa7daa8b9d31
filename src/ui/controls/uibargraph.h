#pragma once

#include "ui/window/uiwindow.h"

// A bar graph drawn from the skin's three-piece bar over its background picture, for a
// percentage (100 full); red below 25 %. Owned by its parent window; main thread only.
class UIBarGraph : public UIWindow {
public:
    void OnDraw() override;

    // Stores the percentage and redraws.
    void SetRatio(float percent);
    float GetRatio() const { return m_percent; }

protected:
    float m_percent = 0.0f;
};
