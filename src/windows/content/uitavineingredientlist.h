#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiscrollwnd.h"

#include <vector>

class UITavineIngredientRow;

// The scrolling ingredient list of a Tavine box (150 x 204): the ingredient definitions the
// box's script gave (item id, and the count one put takes), one row per qualifying inventory
// item and the refine range rows must lie in. Rows that are hidden leave the row list at the
// next layout but stay hidden children until the box closes. Each box's list decides which
// items qualify. Owned by its box; main thread only.
class UITavineIngredientList : public UIScrollWnd {
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 204;
    // 6: a row (the sender) was selected; 23: build the rows; 87: lay them out.
    static constexpr int kSelectedMsg = 6;
    static constexpr int kBuildMsg = 23;
    static constexpr int kLayoutRowsMsg = 87;

    UITavineIngredientList();

    // Replaces the vertical bar by the boxes' own, 9 pixels wide.
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 15 pixels a notch while the list can scroll.
    void OnWheel(int delta) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // A row for the inventory item of that index when it qualifies; false when it does not.
    virtual bool AddCandidate(int itemIndex) = 0;

    // Appends a definition unless one has that item id (the first count stays).
    void AddDefinition(int itemId, int count);
    // The definition of that item id; null when none.
    const SItemInfo* FindDefinition(int itemId) const;
    // The listed row of that inventory index; null when none.
    UITavineIngredientRow* FindRow(int itemIndex) const;
    // The first listed row that is selected; null when none.
    UITavineIngredientRow* FindSelectedRow() const;
    // For each definition the identified inventory items of its id as candidates, rows whose
    // item left the inventory hidden, then the layout.
    void BuildRows();
    // Shown rows one under the other from y 7, 30 apart; hidden rows leave the row list.
    void LayOutRows();

    void SetRefineRange(int minimum, int maximum);
    int GetMinRefine() const { return m_minRefine; }
    int GetMaxRefine() const { return m_maxRefine; }
    bool IsRefineInRange(int refine) const { return refine >= m_minRefine && refine <= m_maxRefine; }
    const std::vector<SItemInfo>& GetDefinitions() const { return m_definitions; }
    const std::vector<UITavineIngredientRow*>& GetRows() const { return m_rows; }

protected:
    // Adds a created and set-up row as a scroll child, lists it and lays the rows out.
    void AddRow(UITavineIngredientRow* row);

    std::vector<SItemInfo> m_definitions;
    std::vector<UITavineIngredientRow*> m_rows; // children of the list, which deletes them
    int m_minRefine = 0;
    int m_maxRefine = 20;
};
