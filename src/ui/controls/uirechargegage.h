#pragma once

#include "ui/controls/uigage.h"

// The progress gauge of a timed action: elapsed time against total time, in one colour.
class UIRechargeGage : public UIGage {
public:
    void OnDraw() override;

    // Stores both and redraws.
    void SetValue(int current, int maximum);

private:
    int m_current = 0;
    int m_maximum = 100;
};
