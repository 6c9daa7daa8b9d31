#pragma once

#include "ui/lists/uilistaliases.h"
#include "ui/window/uiwindow.h"

#include <cstdint>

// The value bar of 64-bit values (experience): as the 32-bit value bar, on values it keeps
// itself. Owned by its parent window; main thread only.
class UIINT64BarGraph : public UIWindow, public UIINT64BarGraphAliases<UIINT64BarGraph> {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    // The two values as four 32-bit halves, low half first.
    void SetValues(
        std::uint32_t currentLow, std::int32_t currentHigh, std::uint32_t maximumLow, std::int32_t maximumHigh);
    // Every creator sets it right after construction.
    void SetNoLowWarning(bool off) { m_noLowWarning = off; }

    std::int64_t GetCurrent() const { return m_current; }
    std::int64_t GetMaximum() const { return m_maximum; }

private:
    bool m_noLowWarning = false;
    std::int64_t m_current = 0;
    std::int64_t m_maximum = 0;
};
