#pragma once

#include "ui/text/uieditctrl2.h"

#include <cstdint>

// A form field whose text is drawn aligned (left, right or centred), moved by offsets and in
// a chosen weight. The whole text is drawn from the aligned start, never scrolled. The owner
// sets the four settings after creating it. Owned by its parent window; main thread only.
class UIEditCtrl_Custom : public UIEditCtrl2 {
public:
    enum : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

    void DrawEditText() override;
    // Cuts at the last whole character within the maximum length, hands the cut text to the
    // language object while this is the focus edit, then pads the control's own text with
    // blanks to exactly the maximum.
    void ClampToMaxLength() override;

    // 1 draws and measures the text in bold.
    void SetFontFlag(std::uint8_t flag) { m_fontFlag = flag; }
    // The left margin is the x offset + 3; the y offset moves the text row.
    void SetXOffset(int offset) { m_xOffset = offset; }
    void SetYOffset(int offset) { m_yOffset = offset; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    int GetAlignment() const { return m_alignment; }

protected:
    std::uint8_t m_fontFlag = 0;
    int m_xOffset = 0;
    int m_yOffset = 0;
    int m_alignment = kAlignLeft;
};
