#pragma once

#include "ui/controls/uibargraph3.h"

// A framed value bar in the colour-chip colours, pure red below a quarter unless the creator
// turned the warning off; hovering shows the percentage. Nothing is drawn while the current
// value exceeds the maximum.
class UIBarGraph4 : public UIBarGraph3 {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    // Every creator sets it right after construction.
    void SetNoLowWarning(bool off) { m_noLowWarning = off; }

private:
    bool m_noLowWarning = false;
};
