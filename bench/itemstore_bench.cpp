// The storage's refill fan-out: 600 stored items with generated names spread over the eight
// categories, the storage with all eight category windows open over the window manager. One
// message 23 to the storage refills its own list, then every open category window and the
// search window, each taking its entries from the client state's storage list again.
//
// StorageRefillFanOut/1 (ours): ascending sort (every list builds its display names and sorts
// them) with the search window open on a text that matches a tenth of the items. Argument 0,
// the reference: the same fan-out in storage order without the search window, so the
// difference is the name building, the sorting and the search. The packet handlers send the
// message after every item move, so it must stay well inside a frame. The figure is
// microseconds per fan-out. Goal: under 2 ms.
#include "gamedata/itemtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/items/uiitemstoresubwnd.h"
#include "windows/items/uiitemstorewnd.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

constexpr int kStoredItems = 600;
constexpr int kFirstItemId = 30000;
// One item type per category, in category order.
constexpr std::array<int, UIItemStoreListWnd::kCategoryCount> kTypeOfCategory { 0, 18, 4, 5, 4, 10, 6, 3 };

// Names that do not come in storage order: a scrambled number before a fixed tail.
void FillStorage()
{
    ItemTable& table = GetItemTable();
    for (int n = 0; n < kStoredItems; ++n) {
        const int id = kFirstItemId + n;
        table[id].m_identifiedName = "Item " + std::to_string((n * 7919) % 1000) + " of the generated set";
        SItemInfo item;
        item.m_index = n + 1;
        item.SetItemId(id);
        item.m_count = 1 + n % 5;
        item.m_isIdentified = 1;
        item.m_itemType = kTypeOfCategory[static_cast<std::size_t>(n % UIItemStoreListWnd::kCategoryCount)];
        g_clientState.AddStorageItem(item, false);
    }
}

void StorageRefillFanOut(benchmark::State& state)
{
    const bool sorted = state.range(0) != 0;
    g_screenWidth = 1024;
    g_screenHeight = 768;
    UIWindowMgr::CreateInstance();
    SetUIHost(g_WindowMgr);
    g_WindowMgr->SetScreenSize(1024, 768);
    g_WindowMgr->RegisterWindowClass(
        UIItemStoreWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreWnd(); } });
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        g_WindowMgr->RegisterWindowClass(UIItemStoreListWnd::CategoryWindowId(category),
            { [](int) -> UIWindow* { return new UIItemStoreSubWnd(); } });
    }
    g_WindowMgr->RegisterWindowClass(
        UIItemStoreFindWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreFindWnd(); } });
    FillStorage();
    g_clientState.m_bItemDefaultSort = sorted ? 0 : 1;
    g_clientState.m_bItemAscendingOrder = sorted ? 1 : 0;
    g_clientState.m_bItemDescendingOrder = 0;
    auto* storage = dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->MakeWindow(UIItemStoreWnd::kWindowId));
    if (!storage) {
        state.SkipWithError("no storage window");
        return;
    }
    storage->SetStorageListComplete();
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        storage->CategoryBox(category)->SetCheck(1);
    }
    if (sorted) {
        storage->SearchEdit()->SetText("Item 1");
        storage->SendMsg(nullptr, 6, UIItemStoreWnd::kSearchButton, 0, 0, 0);
    }
    const auto* search = dynamic_cast<UIItemStoreFindWnd*>(g_WindowMgr->GetWindow(UIItemStoreFindWnd::kWindowId));
    if (sorted && (!search || search->Items().empty())) {
        state.SkipWithError("the search window found nothing");
    }
    for (auto _ : state) {
        storage->SendMsg(nullptr, 23, 0, 0, 0, 0);
        benchmark::DoNotOptimize(storage->Items().data());
    }
    state.SetLabel(sorted ? "ascending, search window open" : "storage order, no search window (reference)");
    UIWindowMgr::DestroyInstance();
    SetUIHost(nullptr);
    g_clientState.ClearStorageList();
    ClearItemTables();
}
BENCHMARK(StorageRefillFanOut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
