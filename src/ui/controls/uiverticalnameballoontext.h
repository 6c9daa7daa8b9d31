#pragma once

#include "ui/controls/uinameballoontext.h"

// The name balloon set in a column (name display styles 2 and 3): the emblem on top, each
// line a column from the left.
class UIVerticalNameBalloonText : public UINameBalloonText {
public:
    void OnDraw() override;
    void SetText(std::string_view text) override;
    // Keeps a non-empty emblem name and makes room for it above the column.
    void SetEmblemColumn(std::string_view name);
    int GetColumnHeight() const { return m_columnHeight; }

private:
    int m_columnHeight = 0;
};
