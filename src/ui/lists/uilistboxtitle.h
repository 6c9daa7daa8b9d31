#pragma once

#include "ui/lists/uilistboxid.h"

// The title list: a UIListBoxID with 15-pixel rows that marks, behind rows that are not
// selected, the titles the client state lists as newly gained. Owned by its parent; main
// thread only.
class UIListBoxTitle : public UIListBoxID {
public:
    UIListBoxTitle();

    void SetMarkColour(std::uint32_t colour) { m_markColour = colour; }

protected:
    void DrawRow(int row, int y, std::uint32_t& color) override;

private:
    std::uint32_t m_markColour = 0x92C0FA;
};
