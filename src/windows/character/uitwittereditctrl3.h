#pragma once

#include "ui/text/uieditctrl3.h"

#include <cstdint>

class UITwitterScrollBar;

// The posting window's text box: a multi-line edit of at most 140 characters with the thin
// posting bar 5 pixels in from its right edge and the characters left drawn in its bottom
// right corner. Owned by the posting window; main thread only.
class UITwitterEditCtrl3 : public UIEditCtrl3 {
public:
    static constexpr int kMaxChars = 140;
    static constexpr int kScrollBarInset = 5;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The bar's range follows the lines beyond those that fit; none when all fit.
    void UpdateScrollBar() override;

    void SetBarColor(std::uint32_t color);
    // 140 less the text's length.
    int GetCharsLeft();

private:
    UITwitterScrollBar* m_bar = nullptr; // the scroll bar child
};
