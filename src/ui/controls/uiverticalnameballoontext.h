#pragma once

#include "ui/controls/uinameballoontext.h"

// The name balloon set in a column (name display styles 2 and 3): the emblem on top, each
// line a column from the left. Texts, cards and emblems are laid out in columns: a card as
// wide as its columns and as high as its longest one.
class UIVerticalNameBalloonText : public UINameBalloonText {
public:
    void OnDraw() override;
    void SetText(std::string_view text) override;
    void SetNameCard(const SNameCardView& card, bool cut, int monsterKind) override;
    // An emblem that exists gets room above the columns; the frame and the monster marks are
    // not drawn in a column.
    void SetEmblem(std::string_view name, int framed) override;
    // Keeps a non-empty emblem name and makes room for it above the column.
    void SetEmblemColumn(std::string_view name);
    int GetColumnHeight() const { return m_columnHeight; }

private:
    // The height of a line set in a column, with its margins.
    int ColumnHeight(std::string_view line);
    void MakeEmblemRoom();

    int m_columnHeight = 0;
};
