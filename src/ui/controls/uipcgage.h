#pragma once

#include "ui/controls/uigage.h"

// The gauge under a character (and in the mini party window): one bar of hit points, or two
// bars (hit points and spell points) when the two-bar flag is set. The owner sets the values.
class UIPcGage : public UIGage {
public:
    static constexpr float kLowPercent = 25.0f;

    void OnDraw() override;

    // Store the first (second) pair and redraw.
    void SetValue(int current, int maximum);
    void SetSecondValue(int current, int maximum);
    // Stores the flag without redrawing and answers it.
    int SetTwoBars(int flag);
    // The two-bar flag, which the monster gauge sets and its drawing ignores: the actors read
    // it as the gauge being enabled.
    int GetTwoBars() const { return m_twoBars; }

    int GetHpGageValue() const { return m_firstCurrent; }
    int GetHpGageMax() const { return m_firstMaximum; }

protected:
    int m_twoBars = 0;
    int m_firstCurrent = 0;
    int m_firstMaximum = 0;
    int m_secondCurrent = 0;
    int m_secondMaximum = 0;
};
