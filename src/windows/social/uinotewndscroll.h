#pragma once

#include "ui/window/uiscrollwnd.h"

class UIStaticText_LF;

// The scrolling area of the note window: one line-breaking text on a light background. A press
// or release goes on to the note window, moved into its coordinates, so a press on the text
// drags the note. Owned by the note window; main thread only.
class UINoteWnd_Scroll : public UIScrollWnd {
public:
    // Where the area sits in the note window.
    static constexpr int kOffsetX = 23;
    static constexpr int kOffsetY = 27;
    static constexpr int kWheelStep = 12;

    UINoteWnd_Scroll(int width, int height);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // A wheel step towards the player scrolls 12 pixels down, while there is anything to scroll.
    void OnWheel(int delta) override;

    // Replaces the content by a text control of the area's width less the bar, holding `text`;
    // the bars are hidden.
    void SetText(std::string_view text);
    UIStaticText_LF* GetText() const { return m_text; }

private:
    UIStaticText_LF* m_text = nullptr; // child
};
