// The program's window manager makes the inventory, the count window and the storage windows
// by their ids, the storage handlers reach the storage through their interfaces, and the
// window manager's drop hook writes the item-move record. The item information window draws
// its boxes in the skin's pieces.
#include "3dlib/dcbitmap.h"
#include "app/resourcetypes.h"
#include "app/windowmgrsetup.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "nlib/sourcecharset.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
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
#include <filesystem>
#include <string>
#include <utility>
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

namespace {

// The bow worn in the place of the swords shown, which the item information window compares
// them with while the option is on.
void WearTheComparedBow()
{
    SItemInfo worn = ItemTableScope::Item(ItemTableScope::kBow, 4, { 0, 0, 0, 0 });
    worn.m_location = 2;
    worn.m_wearLocation = 2;
    worn.m_count = 1;
    g_clientState.EquipItem(worn);
}

} // namespace

// The item information window stays open for an item it cannot compare (nothing worn would be
// replaced, or the comparison option is off), as the inventory's right click shows it; a
// comparison window that was open still takes it along when it closes.
TEST(ItemWindowSetup, TheItemWindowStaysOpenForAnItemWithoutComparison)
{
    const ItemTableScope tables;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    WearTheComparedBow();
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

namespace {

// The texts a window's own drawing and its title's drawing write, with their places.
std::vector<STextCall> DrawnTexts(UIWindow& window)
{
    FakeTextBackend::Log().clear();
    window.OnDraw();
    for (UIWindow* child : window.Children()) {
        child->OnDraw();
    }
    return FakeTextBackend::Log();
}

} // namespace

// A category window closed at a height of whole rows opens again as tall, however often: its
// count stands under the same rows each time.
TEST(ItemWindowSetup, ACategoryWindowOpensAgainAsTallAsItWasClosed)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const FakeTextScope text;
    const int id = UIItemStoreListWnd::CategoryWindowId(3);
    UIWindow* window = g_WindowMgr->MakeWindow(id);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, 14, UIItemStoreSubWnd::kCornerGrip, 140, 250, 0);
    ASSERT_EQ(window->GetHeight(), 209);
    for (int opening = 0; opening < 3; ++opening) {
        g_WindowMgr->DeleteWindow(id);
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame that disposes of the closed window
        window = g_WindowMgr->MakeWindow(id);
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 55, 3, 600, 0, 0);
        const std::vector<STextCall> drawn = DrawnTexts(*window);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
            [](const STextCall& call) { return call.text == "3/600" && call.y == 209 - 20; }))
            << "opening " << opening;
    }
    DestroyWindowMgr();
}

// Each category window is titled with the name of the items it lists.
TEST(ItemWindowSetup, TheCategoryWindowsAreTitledByTheirCategories)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    LoadMsgStringTable(); // the Korean service's own texts
    const FakeTextScope text;
    const char* const titles[UIItemStoreListWnd::kCategoryCount]
        = { "아이템", "캐시", "방어구", "무기", "장비", "투사체", "카드", "기타" };
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        UIWindow* window = g_WindowMgr->MakeWindow(UIItemStoreListWnd::CategoryWindowId(category));
        ASSERT_NE(window, nullptr);
        const std::vector<STextCall> drawn = DrawnTexts(*window);
        const std::string title = titles[category];
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const STextCall& call) { return call.text == title; }))
            << "category " << category;
    }
    DestroyWindowMgr();
}

// The item information window (12) and the comparison beside it (234) lay the insides of their
// boxes from the box's background piece, each in its own look: the main box and, in window 12,
// the card row's box under it.
TEST(ItemWindowSetup, TheItemWindowsTileTheirBoxesWithTheBackgroundPiece)
{
    ItemTableScope tables;
    SetErrorBox([](const std::string&) {});
    RegisterResourceTypes(InstanceCResMgr());
    constexpr std::uint32_t kPlainInside = 0x336699;
    constexpr std::uint32_t kComparisonInside = 0x996633;
    for (const auto& [name, rgb] : { std::pair { "sysbox_bg.bmp", kPlainInside },
             std::pair { "basic_interface/sysbox_comparison_bg.bmp", kComparisonInside } }) {
        const std::vector<std::uint8_t> bytes = WriteBmp24(14, 14, std::vector<std::uint32_t>(14 * 14, rgb));
        tables.Root().WriteFile(
            std::filesystem::path(u8"data/texture/유저인터페이스/") / name, std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    WearTheComparedBow();
    g_clientState.m_bItemCompare = 1;
    SItemInfo sword = ItemTableScope::Item(ItemTableScope::kSword, 5, { ItemTableScope::kCard, 0, 0, 0 });
    sword.m_location = 2;
    auto* info = dynamic_cast<UIItemCollectionWnd*>(g_WindowMgr->MakeWindow(UIItemCollectionWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    info->SendMsg(nullptr, 24, reinterpret_cast<std::intptr_t>(&sword), 0, 0, 0);
    ASSERT_TRUE(info->IsCardRowShown());
    UIWindow* comparison = g_WindowMgr->GetWindow(234);
    ASSERT_NE(comparison, nullptr);
    const auto inside = [](UIWindow& window, int x, int y) {
        window.OnDraw();
        return window.Surface()->At(x, y) & 0xFFFFFFu;
    };
    EXPECT_EQ(inside(*info, 20, 20), kPlainInside);
    EXPECT_EQ(inside(*info, 200, info->GetHeight() - 29 + 20), kPlainInside) << "the card row";
    EXPECT_EQ(inside(*comparison, 20, 20), kComparisonInside);
    g_clientState.m_bItemCompare = 0;
    g_clientState.ClearEquipSlots();
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}
