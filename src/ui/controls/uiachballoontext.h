#pragma once

#include "ui/controls/uitransballoontext.h"

#include <string_view>

// The centred banner of a completed achievement: bold lines with a shadow, centred in the
// size its creator gives it (it does not size itself).
class UIAchBalloonText : public UITransBalloonText {
public:
    void OnDraw() override;

    // Wraps the text into lines of at most that many bytes; an empty text changes nothing.
    void SetText(std::string_view text, int bytesPerLine);
    // The font kind of a style 1 to 9; other values change nothing.
    void SetFontKind(int style);
    // The size of its lines; unlike the other balloons the banner is not laid out again, it
    // keeps the size its creator gave it.
    void SetFontSize(int size);
    int GetFontKind() const { return m_fontKind; }

private:
    int m_fontKind = 0;
};
