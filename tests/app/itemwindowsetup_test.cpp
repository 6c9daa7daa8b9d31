// The program's window manager makes the inventory, the count window and the storage windows
// by their ids, the storage handlers reach the storage through their interfaces, and the
// window manager's drop hook writes the item-move record.
#include "app/windowmgrsetup.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/itemtablescope.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/dialogs/uiitemcollectionwnd.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/items/uiitemstoresubwnd.h"
#include "windows/items/uiitemstorewnd.h"
#include "windows/items/uiitemwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

TEST(ItemWindowSetup, TheStorageHandlersReachTheStorageMadeById)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    EXPECT_NE(dynamic_cast<UIItemWnd*>(g_WindowMgr->MakeWindow(UIItemWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr->MakeWindow(UIItemDropCntWnd::kWindowId)), nullptr);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // 0x0B08: length 9, storage list kind 2, the storage's name.
        const std::vector<std::uint8_t> start { 0x08, 0x0B, 9, 0, 2, 'B', 'a', 'n', 'k' };
        mode.OnRecvItemListStart(CPacketView(start));
        auto* storage = dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->GetWindow(UIItemStoreWnd::kWindowId));
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->Title()->GetFullText(), "Bank");
        EXPECT_FALSE(storage->HasContents());
        mode.OnRecvItemListEnd(2, 0);
        EXPECT_TRUE(storage->HasContents());
    }
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        const int id = UIItemStoreListWnd::CategoryWindowId(category);
        auto* window = dynamic_cast<UIItemStoreSubWnd*>(g_WindowMgr->MakeWindow(id));
        ASSERT_NE(window, nullptr) << id;
        EXPECT_EQ(window->GetCategory(), category) << "the factory gives the category before creation";
        EXPECT_EQ(window->GetWidth(), 140);
    }
    EXPECT_NE(dynamic_cast<UIItemStoreFindWnd*>(g_WindowMgr->MakeWindow(UIItemStoreFindWnd::kWindowId)), nullptr);
    EXPECT_TRUE(g_WindowMgr->Hooks().recordItemDrop);
    DestroyWindowMgr();
    g_clientState.ClearStorageList();
    g_clientState.m_storageAccess = {};
}

// The count window's caption names the dragged item by the game mode's answer: an icon taken
// from the worn equipment (either set) by the item worn in the drag's slot, any other by the
// drag's own item.
TEST(ItemWindowSetup, TheCountWindowNamesTheWornItemOfAnEquipmentDrag)
{
    const ItemTableScope tables;
    ASSERT_TRUE(CreateWindowMgr());
    auto* countWindow = dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr->MakeWindow(UIItemDropCntWnd::kWindowId));
    ASSERT_NE(countWindow, nullptr);
    constexpr int kSlot = 4;
    g_clientState.SetEquipSlot(kSlot, ItemTableScope::Item(ItemTableScope::kSword, 0, { 0, 0, 0, 0 }));
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        SetGameModeView(&mode);
        struct SRow {
            int kind;
            const char* caption;
        };
        const SRow rows[] = { { 2, "Sword" }, { 24, "Sword" }, { 1, "Bow" }, { 6, "Bow" } };
        for (const SRow& row : rows) {
            mode.Drag().m_kind = row.kind;
            mode.Drag().m_slot = kSlot;
            mode.Drag().m_itemName = std::to_string(ItemTableScope::kBow);
            mode.Drag().m_identified = 1;
            countWindow->SetShow(1);
            EXPECT_EQ(countWindow->Title()->GetFullText(), row.caption) << row.kind;
            countWindow->SetShow(0);
        }
        mode.Drag().m_kind = 2;
        mode.Drag().m_slot = kSlot + 1;
        countWindow->SetShow(1);
        EXPECT_EQ(countWindow->Title()->GetFullText(), "") << "nothing worn in the drag's slot";
        countWindow->SetShow(0);
        SetGameModeView(nullptr);
    }
    g_clientState.ClearEquipSlots();
    DestroyWindowMgr();
}

// The item information window stays open for an item it cannot compare (nothing worn would be
// replaced, or the comparison option is off), as the inventory's right click shows it; a
// comparison window that was open still takes it along when it closes.
TEST(ItemWindowSetup, TheItemWindowStaysOpenForAnItemWithoutComparison)
{
    const ItemTableScope tables;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    SItemInfo worn = ItemTableScope::Item(ItemTableScope::kBow, 4, { 0, 0, 0, 0 });
    worn.m_location = 2;
    worn.m_wearLocation = 2;
    worn.m_count = 1;
    g_clientState.EquipItem(worn);
    SItemInfo sword = ItemTableScope::Item(ItemTableScope::kSword, 4, { 0, 0, 0, 0 });
    sword.m_location = 2;
    const SItemInfo card = ItemTableScope::Item(ItemTableScope::kCard, 6, { 0, 0, 0, 0 });
    const auto show = [](const SItemInfo& item) {
        if (UIWindow* info = g_WindowMgr->MakeWindow(UIItemCollectionWnd::kWindowId)) {
            info->SendMsg(nullptr, 24, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        g_WindowMgr->OnProcess(SMouseFrame {});
        return g_WindowMgr->GetWindow(UIItemCollectionWnd::kWindowId);
    };
    // The sword with the comparison option off, the card with nothing worn in its place.
    for (const int compare : { 0, 1 }) {
        g_clientState.m_bItemCompare = compare;
        UIWindow* info = show(compare == 0 ? sword : card);
        ASSERT_NE(info, nullptr) << "comparison option " << compare;
        EXPECT_NE(std::find(g_WindowMgr->Windows().begin(), g_WindowMgr->Windows().end(), info),
            g_WindowMgr->Windows().end());
        EXPECT_EQ(g_WindowMgr->GetWindow(234), nullptr);
    }
    ASSERT_NE(show(sword), nullptr);
    ASSERT_NE(g_WindowMgr->GetWindow(234), nullptr) << "the worn bow is compared";
    EXPECT_TRUE(g_WindowMgr->DeleteWindow(234));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIItemCollectionWnd::kWindowId), nullptr);
    g_clientState.m_bItemCompare = 0;
    g_clientState.ClearEquipSlots();
    DestroyWindowMgr();
}
