#pragma once

#include "ui/lists/uicomboboxdefwnd.h"

// The light combo box of the adventurer agency and the login screens: its pictures come from
// one of two skin folders, its list draws flat, and its field may be centred (kept centred as
// the text changes). It draws no background of its own.
class UIComboBoxDef2Wnd : public UIComboBoxDefWnd {
public:
    enum : int { kAdventurerAgency = 0, kLogin = 1 };
    enum : int { kAlignLeft = 0, kAlignCentre = 1 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;

    // Set before creation by the owner.
    void SetSkinSet(int skinSet) { m_skinSet = skinSet; }
    void SetTextAlignment(int alignment) { m_alignment = alignment; }
    void SetTextYOffset(int offset) { m_textYOffset = offset; }

private:
    int CentredTextX() const;

    int m_skinSet = kAdventurerAgency;
    int m_alignment = kAlignLeft;
    int m_textYOffset = 0;
    int m_lastCentredX = 0;
};
