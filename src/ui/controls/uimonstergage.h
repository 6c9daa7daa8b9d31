#pragma once

#include "ui/controls/uipcgage.h"

// The hit-point gauge under a monster: one bar in the monster colours, low below the
// threshold. It uses the first pair only.
class UIMonsterGage : public UIPcGage {
public:
    UIMonsterGage();

    void SetLowThreshold(int percent) { m_lowThreshold = percent; }

protected:
    // One bar whatever the two-bar flag, filled by the exact percentage, not the whole one.
    SPicture Picture() const override;

private:
    int m_lowThreshold = 25;
};
