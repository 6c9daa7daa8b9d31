#pragma once

#include "ui/lists/uicomboboxex.h"

// The drop-down list of the light combo boxes: flat colours, rows 18 high, texts left or
// centred, and a slim vertical bar.
class UIComboBoxEx2 : public UIComboBoxEx {
public:
    enum : int { kAlignLeft = 0, kAlignCentre = 1 };

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;

    void SetAlignment(int alignment) { m_alignment = alignment; }

private:
    int m_alignment = kAlignLeft;
};
