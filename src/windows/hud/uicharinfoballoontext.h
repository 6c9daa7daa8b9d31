#pragma once

#include "ui/controls/uitransballoontext.h"

#include <string>
#include <vector>

// The balloon of the character keep-selection: a character's statistics as pairs of a label
// and a value, one pair to a row. Owned by the window manager like every top-level window;
// the keep-selection window keeps it by serial. Main thread only.
class UICharInfoBalloonText : public UITransBalloonText {
public:
    static constexpr int kLabelX = 6;
    static constexpr int kValueX = 50;
    static constexpr int kTop = 6;
    static constexpr int kRowGap = 4;

    // Clears the surface to the transparent key, then draws the pairs with a one-pixel shadow:
    // each label at x 6, its value at x 50, the next row lower by the value's height + 4.
    void OnDraw() override;

    // The label and value texts, in pairs; a last text without a partner is not drawn.
    void SetPairs(std::vector<std::string> texts) { m_lines = std::move(texts); }
};
