#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A menu drawn as one background bitmap with one highlight bitmap per item, side by side or
// stacked: the item under the pointer is highlighted, and a click on an enabled item reports
// it to the target window (message 48 with the item index and the menu's own id) and closes
// window 122. Owned by its parent; main thread only.
class UIImgMenu : public UIWindow {
public:
    static constexpr int kChoiceMsg = 48;
    static constexpr int kDefaultTargetId = 343;
    static constexpr int kClosedWindowId = 122;
    static constexpr int kFrame = 3;

    using UIWindow::Create;
    // The menu is (w + 3) x (h + 3); item i's highlight is `baseName` + "_i.bmp", the background
    // `baseName` + ".bmp". A count below 1 means no items.
    void Create(int w, int h, bool horizontal, int itemCount, std::string_view baseName);
    // The item under a menu-local point, -1 for none.
    int ItemFromPoint(int x, int y);

    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // The pointer over the menu is the action cursor (2).
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // 34 (horizontal, item count, base name text) sets the items up again; 83 sets the target
    // window id, 102 the menu's own id; 105 and 106 (item counted from 1, flag) raise or
    // disable an item (items out of range are ignored). Others go to UIWindow::SendMsg. The
    // answer is 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetHoveredItem() const { return m_hoveredItem; }
    int GetItemCount() const { return m_itemCount; }
    int GetTargetId() const { return m_targetId; }
    bool IsItemRaised(int item) const;
    bool IsItemDisabled(int item) const;

private:
    void SetItems(bool horizontal, int itemCount, std::string_view baseName);
    void Hover(int x, int y);
    // Sets the flag of item `item` (counted from 1) when there is such an item.
    static void SetFlag(std::vector<std::uint8_t>& flags, std::intptr_t item, bool on);

    int m_hoveredItem = -1;
    int m_itemCount = 0;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    bool m_horizontal = false;
    std::vector<std::uint8_t> m_raised;
    std::vector<std::uint8_t> m_disabled;
    std::string m_backgroundPath;
    std::string m_imagePrefix;
    int m_targetId = kDefaultTargetId;
};
