/*
 * Shows the storage items whose names contain a search text. Refill copies all storage entries,
 * sorts them by the saved options and then filters them, so SetSearchText has to come before it.
 * Message 348 only narrows the list as it stands; removed entries return with the next Refill.
 */
#include "windows/items/uiitemstorefindwnd.h"

#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {

constexpr int kFindMsgButton = 6;
constexpr int kFindMsgFilterAgain = 348;

} // namespace

void UIItemStoreFindWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* /*drag*/)
{
    EndDrag();
}

void UIItemStoreFindWnd::OnCreate(int width, int height)
{
    UIItemStoreSubWnd::OnCreate(width, height);
    m_closeButton = MakeCloseButton(nullptr, width);
    // Placed once more now that the close button exists.
    PlaceSizedChildren();
}

void UIItemStoreFindWnd::PlaceSizedChildren()
{
    UIItemStoreSubWnd::PlaceSizedChildren();
    if (m_closeButton) {
        m_closeButton->Move(GetWidth() - 16, 3);
    }
}

void UIItemStoreFindWnd::Refill()
{
    TakeStorageEntries([](const SItemInfo&, bool) { return true; });
    ApplySortOptions();
    // Filtering after sorting is enough, since erasing keeps the order. An empty text leaves the
    // whole storage listed.
    if (!m_searchText.empty()) {
        FilterByName();
    }
    Invalidate();
    UpdateScrollBar();
}

bool UIItemStoreFindWnd::FilterByName()
{
    if (m_itemList.empty()) {
        return false;
    }
    // The keys are built here because ApplySortOptions makes them only when a sort option is on.
    PrepareSortKeys();
    const int codePage = LanguageCodePage();
    std::erase_if(m_itemList, [&](const SItemInfo& item) {
        return !FindOnCharBoundary(item.GetAuxText(), m_searchText, codePage);
    });
    return true;
}

std::intptr_t UIItemStoreFindWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kFindMsgButton:
        if (value1 == kCloseButton) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kFindMsgFilterAgain:
        FilterByName();
        Invalidate();
        UpdateScrollBar();
        return 0;
    default:
        return UIItemStoreSubWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
