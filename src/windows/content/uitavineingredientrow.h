#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <string>

class UITavineIngredientList;

// One row of a Tavine box's ingredient list (136 x 30): a copy of an inventory item with its
// display name and the count one put takes. Selecting it tells the list, pressing it starts a
// drag, hovering names it and a right click shows the item. The two boxes' rows differ in how
// they draw the icon, whether they can be disabled and what a double click does. Owned by its
// list (a scroll child, deleted with it); main thread only.
class UITavineIngredientRow : public UIFrameWnd {
public:
    static constexpr int kWidth = 136;
    static constexpr int kHeight = 30;

    // Takes the inventory item, names it (the name also goes into the item's text) and keeps
    // the count of one put.
    void Setup(const SItemInfo& item, int putCount);

    // Rows keep the place the list gives them: no clamping to the screen, no snapping.
    void Move(int x, int y) override { UIWindow::Move(x, y); }
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    void OnDropItem(int x, int y, SItemDragRecord* item) override;

    virtual bool IsDisabled() const { return false; }
    const SItemInfo& GetItem() const { return m_item; }
    int GetItemIndex() const { return m_item.m_index; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    const std::string& GetName() const { return m_name; }
    int GetPutCount() const { return m_putCount; }

protected:
    // The icon at (4, 3) and the colour of the name.
    virtual void DrawIcon() = 0;
    virtual std::uint32_t NameColor() const { return 0; }
    UITavineIngredientList* List() const;

    SItemInfo m_item;
    bool m_selected = false;
    std::string m_name;
    int m_putCount = 0;
};
