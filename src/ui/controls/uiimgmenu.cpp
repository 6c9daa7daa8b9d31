/*
 * Keeps a menu's items as two flag lists and a hovered index, and turns pointer positions into
 * that index. Mouse moves go through Hover, which asks for a redraw when the item changes; OnDraw
 * then paints the highlight over the background, and OnLBtnUp reports the item. ItemFromPoint also
 * stores the item width or height by which OnDraw places the highlight, so a hovered index has to
 * come from it.
 */
#include "ui/controls/uiimgmenu.h"

#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFrameColor = 0x0099A8AC;
constexpr int kRaise = 3;

} // namespace

void UIImgMenu::SetItems(bool horizontal, int itemCount, std::string_view baseName)
{
    m_horizontal = horizontal;
    m_itemCount = std::max(itemCount, 0);
    m_backgroundPath = std::string(baseName) + ".bmp";
    m_imagePrefix = baseName;
    // New items start neither raised nor disabled, and the hover is dropped because the old index
    // may not exist in the new list.
    m_raised.assign(std::size_t(m_itemCount), 0);
    m_disabled.assign(std::size_t(m_itemCount), 0);
    m_hoveredItem = -1;
}

void UIImgMenu::Create(int w, int h, bool horizontal, int itemCount, std::string_view baseName)
{
    SetItems(horizontal, itemCount, baseName);
    UIWindow::Create(w + kFrame, h + kFrame);
}

bool UIImgMenu::IsItemRaised(int item) const
{
    return item >= 0 && item < m_itemCount && m_raised[std::size_t(item)] != 0;
}

bool UIImgMenu::IsItemDisabled(int item) const
{
    return item >= 0 && item < m_itemCount && m_disabled[std::size_t(item)] != 0;
}

int UIImgMenu::ItemFromPoint(int x, int y)
{
    // The edge pixels belong to no item: in a menu 103 wide, x counts from 1 to 99.
    if (m_itemCount < 1 || x <= 0 || x >= m_width - kFrame || y <= 0 || y >= m_height - kFrame) {
        return -1;
    }
    int index = 0;
    if (m_horizontal) {
        m_itemWidth = (m_width - kFrame) / m_itemCount;
        if (m_itemWidth < 1) {
            return -1;
        }
        index = x / m_itemWidth;
    } else {
        m_itemHeight = (m_height - kFrame) / m_itemCount;
        if (m_itemHeight < 1) {
            return -1;
        }
        index = y / m_itemHeight;
    }
    // The last item takes the remainder of the division: a width of 103 and 3 items give 33 pixels
    // each, and x 99 would be index 3, so it becomes 2.
    return std::min(index, m_itemCount - 1);
}

void UIImgMenu::OnDraw()
{
    DrawBox(0, 0, m_width, m_height, kFrameColor);
    DrawBitmap(1, 1, GetUIBitmap(m_backgroundPath), false);
    if (m_hoveredItem < 0 || IsItemDisabled(m_hoveredItem)) {
        return;
    }
    CBitmapRes* image = GetUIBitmap(m_imagePrefix + "_" + std::to_string(m_hoveredItem) + ".bmp");
    // A raised item's highlight moves 3 pixels along the menu's axis: in a row of 33-pixel items,
    // item 2 is drawn at x 67, or at 70 when raised.
    const int raise = IsItemRaised(m_hoveredItem) ? kRaise : 0;
    if (m_horizontal) {
        DrawBitmap(1 + m_hoveredItem * m_itemWidth + raise, 1, image, false);
    } else {
        DrawBitmap(1, 1 + m_hoveredItem * m_itemHeight + raise, image, false);
    }
}

void UIImgMenu::Hover(int x, int y)
{
    const int item = ItemFromPoint(x, y);
    if (item != m_hoveredItem) {
        m_hoveredItem = item;
        Invalidate();
    }
}

void UIImgMenu::OnMouseMove(int x, int y)
{
    Hover(x, y);
}

void UIImgMenu::OnMouseHover(int x, int y)
{
    Hover(x, y);
}

void UIImgMenu::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(kActionCursor);
}

void UIImgMenu::OnLBtnUp(int x, int y)
{
    m_hoveredItem = ItemFromPoint(x, y);
    if (m_hoveredItem < 0 || IsItemDisabled(m_hoveredItem)) {
        return;
    }
    UIHost& host = GetUIHost();
    if (UIWindow* target = host.GetWindow(m_targetId)) {
        target->SendMsg(nullptr, kChoiceMsg, m_hoveredItem, m_id, 0, 0);
    }
    // Runs even when the target window does not exist. It comes last, and nothing of the menu is
    // touched after it.
    host.DeleteWindow(kClosedWindowId);
}

void UIImgMenu::SetFlag(std::vector<std::uint8_t>& flags, std::intptr_t item, bool on)
{
    // Item 1 sets entry 0, whereas the choice message reports items counted from 0.
    if (item >= 1 && std::uint64_t(item) <= flags.size()) {
        flags[std::size_t(item - 1)] = on ? 1 : 0;
    }
}

std::intptr_t UIImgMenu::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 34: {
        const char* baseName = reinterpret_cast<const char*>(value3);
        // The count is clamped before the cast, so a value too wide for int cannot wrap round; a
        // null base name becomes an empty one.
        SetItems(value1 != 0, int(std::clamp<std::intptr_t>(value2, 0, INT32_MAX)), baseName ? baseName : "");
        Invalidate();
        return 0;
    }
    case 83:
        m_targetId = int(value1);
        return 0;
    case 102:
        m_id = int(value1);
        return 0;
    case 105:
        SetFlag(m_raised, value1, value2 != 0);
        return 0;
    case 106:
        SetFlag(m_disabled, value1, value2 != 0);
        return 0;
    default:
        UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        return 0;
    }
}
