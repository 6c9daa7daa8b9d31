/*
 * Tests the item windows, from the plain slot grid up to the inventory. A small grid class over
 * UIItemBaseWnd checks the walk, hit tests, scrolling and sizing with made-up entries. The count
 * tests run BoundDragCount over fixed source lists and then drive it through the count window,
 * where a drag is offered, a number is typed and the target is told before the drag ends. The
 * inventory tests fill the global g_clientState, open a UIItemWnd over it and read back messages,
 * packets, pixels and text. Globals and hooks outlive a test, so what it sets there has to be put
 * back.
 */
#include "3dlib/dcbitmap.h"
#include "appmode/modemsg.h"
#include "gamedata/replayflag.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "itemdragview.h"
#include "mode/game/replaydrop.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/manualclock.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "windows/items/itemdropcount.h"
#include "windows/items/uiitembasewnd.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitemwnd.h"
#include "windows/items/uinoticemessagebox_locksellitem.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// A plain grid with a scroll bar, as a derived window sets one up.
class GridWnd : public UIItemBaseWnd {
public:
    using UIItemBaseWnd::ChipColor;
    // Position i gets index i + 1 and item id 500 + i, so position 2 is index 3 with id 502. The
    // positions in hiddenAt count from 0 and must be below count, since they are used unchecked.
    GridWnd(int columns, int rows, int count, std::vector<int> hiddenAt = {})
    {
        m_columnCount = columns;
        m_rowCount = rows;
        for (int i = 0; i < count; ++i) {
            SItemInfo item;
            item.m_index = i + 1;
            item.SetItemId(500 + i);
            m_itemList.push_back(item);
        }
        for (int at : hiddenAt) {
            // The id 9100 together with the damaged mark makes the entry one that the walk leaves
            // out. It stays in the list and keeps its index.
            m_itemList[static_cast<std::size_t>(at)].SetItemId(9100);
            m_itemList[static_cast<std::size_t>(at)].m_isDamaged = 1;
        }
    }
    // This runs as part of Create. A grid that is only constructed, as in the walk test, has no
    // scroll bar.
    void OnCreate(int, int) override
    {
        m_scrollBar = new UIScrollBar;
        AddChild(m_scrollBar);
        UpdateScrollBar();
    }
    // Writes the row straight into the member without clamping, so a test can scroll a grid that
    // has no scroll bar.
    void SetFirstRow(int row) { m_firstRow = row; }
    // Collects the item indexes in slot order. The callback answers true to keep the walk going to
    // its end.
    std::vector<int> ShownIndexes() const
    {
        std::vector<int> shown;
        ForEachShownEntry([&](int, int, const SItemInfo& item) {
            shown.push_back(item.m_index);
            return true;
        });
        return shown;
    }
};

// The pointer is owned before Create runs, so the window is released through InfoWndDeleter
// however the test ends.
template <class Window> std::unique_ptr<Window, InfoWndDeleter> Made(Window* window, int width, int height)
{
    std::unique_ptr<Window, InfoWndDeleter> owned(window);
    owned->Create(width, height);
    return owned;
}

// hiddenAt holds list positions counted from 0, while shown holds item indexes counted from 1.
struct SWalkCase {
    int columns;
    int rows;
    int count;
    int firstRow;
    std::vector<int> hiddenAt;
    std::vector<int> shown;
};

TEST(ItemGridWalk, PlacesShownEntriesAfterTheScrolledRows)
{
    // In the fourth case positions 0 to 6 are scrolled away and position 8 is hidden. The seven
    // slots take position 7 and positions 9 to 14, which are indexes 8 and 10 to 15, so index 16
    // no longer fits.
    const std::vector<SWalkCase> cases {
        { 3, 2, 5, 0, {}, { 1, 2, 3, 4, 5 } },
        { 3, 1, 5, 0, {}, { 1, 2, 3 } },
        // A hidden entry takes no slot but still counts as a list position.
        { 3, 1, 5, 0, { 1 }, { 1, 3, 4 } },
        // With row 1 first and 7 columns the first 7 positions are skipped, hidden or not.
        { 7, 1, 16, 1, { 2, 8 }, { 8, 10, 11, 12, 13, 14, 15 } },
        // A column count of 0 places nothing.
        { 0, 2, 5, 0, {}, {} },
    };
    for (const SWalkCase& c : cases) {
        GridWnd grid(c.columns, c.rows, c.count, c.hiddenAt);
        grid.SetFirstRow(c.firstRow);
        EXPECT_EQ(grid.ShownIndexes(), c.shown) << c.columns << "x" << c.rows << " first " << c.firstRow;
    }
}

// The slots start at x 40 and y 17 and are 32 wide and high. With position 1 hidden, slots 0 to 3
// hold positions 0, 2, 3 and 4, and slots 4 and 5 are empty.
TEST(ItemGridWalk, HitTestsFollowTheWalk)
{
    auto grid = Made(new GridWnd(3, 2, 5, { 1 }), 280, 230);
    // Slot 1 holds list position 2 (index 3) because position 1 is hidden.
    EXPECT_EQ(grid->GetItemAt(40 + 32 + 5, 20).m_index, 3);
    EXPECT_EQ(grid->GetListIndexAt(40 + 32 + 5, 20), 2);
    // The grid ends 20 before the window's right edge, so 260 is already outside. One to the left,
    // (259 - 40) / 32 gives column 6, which is inside the window but beyond the 3 columns.
    EXPECT_EQ(grid->GetItemAt(280 - 20, 20).m_index, 0);
    EXPECT_EQ(grid->GetItemAt(280 - 21, 20).m_index, 0); // column 6 of 3
    // The list index clamps the column instead: column 6 becomes column 2.
    EXPECT_EQ(grid->GetListIndexAt(280 - 21, 20), 3);
    EXPECT_EQ(grid->GetListIndexAt(40 + 64, 17 + 32 + 5), -1); // slot 5 is empty
    EXPECT_EQ(grid->GetItemAt(39, 20).m_index, 0);
    // Access by list index takes no notice of hiding and returns the hidden entry itself. An index
    // outside 0 to 4 gives an empty item with index 0.
    EXPECT_EQ(grid->GetItemByListIndex(1).ItemIdNumber(), 9100);
    EXPECT_EQ(grid->GetItemByListIndex(5).m_index, 0);
    EXPECT_EQ(grid->GetItemByListIndex(-1).m_index, 0);
}

// Six entries fill 3 x 2 slots exactly, so there is no row to scroll to. This is the border case:
// a seventh entry would need a third row.
TEST(ItemGridScroll, FittingListIgnoresWheelAndPageKeys)
{
    auto grid = Made(new GridWnd(3, 2, 6), 280, 230);
    EXPECT_FALSE(grid->IsScrollable());
    grid->OnWheel(-120);
    grid->SendMsg(nullptr, 4, 0, 0, 0, 0);
    EXPECT_EQ(grid->GetFirstRow(), 0);
}

// The four cases fit a step of one row less than the visible ones, at most 3. One row of the old
// view therefore stays in sight: 2 rows step by 1, 4 and 6 rows by 3.
TEST(ItemGridScroll, WheelStepsByVisibleRows)
{
    struct SCase {
        int rows;
        int step;
    };
    for (const SCase c : { SCase { 2, 1 }, SCase { 3, 2 }, SCase { 4, 3 }, SCase { 6, 3 } }) {
        auto grid = Made(new GridWnd(1, c.rows, 40), 280, 230);
        // With 40 entries in one column each case has more rows than it shows, and no step here is
        // cut short by the end of the list.
        ASSERT_TRUE(grid->IsScrollable());
        grid->OnWheel(-120);
        EXPECT_EQ(grid->GetFirstRow(), c.step) << c.rows;
        grid->OnWheel(120);
        EXPECT_EQ(grid->GetFirstRow(), 0) << c.rows;
    }
}

TEST(ItemGridScroll, MessagesAnswerTheClampedChange)
{
    // 10 entries, 1 column, 4 rows: range 6 (hidden entries count).
    auto grid = Made(new GridWnd(1, 4, 10, { 0, 1 }), 280, 230);
    // Messages 9 and 10 step up and down and answer the change that really happened. At the top
    // there is nothing left to go up, so the answer is 0.
    EXPECT_EQ(grid->SendMsg(nullptr, 9, 0, 0, 0, 0), 0);
    // Message 7 asks for 100 rows, but the range is 10 - 4 = 6, so the row stops at 6 and 6 is
    // answered.
    EXPECT_EQ(grid->SendMsg(nullptr, 7, 100, 0, 0, 0), 6);
    EXPECT_EQ(grid->GetFirstRow(), 6);
    EXPECT_EQ(grid->SendMsg(nullptr, 9, 0, 0, 0, 0), -3);
    EXPECT_EQ(grid->SendMsg(nullptr, 10, 0, 0, 0, 0), 3);
    // Message 3 goes back a whole page of 4 rows, from 6 to 2. Unlike the steps above it answers 0
    // although the row changed.
    EXPECT_EQ(grid->SendMsg(nullptr, 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(grid->GetFirstRow(), 2);
}

// A width is 56 + 32 per column and a height 38 + 32 per row, so 7 columns and 6 rows give 280 x
// 230. Heights round down with at least 2 rows: 197 leaves 159, which is 4 whole rows and height
// 166. The widths come out as 248, 280 or 312; 250 already gives 280, and 311 still does.
TEST(ItemGridResize, SnapsToWholeSlots)
{
    struct SCase {
        int wantedWidth, wantedHeight, width, height, columns, rows;
    };
    for (const SCase c : { SCase { 250, 250, 280, 230, 7, 6 }, SCase { 240, 100, 248, 102, 6, 2 },
             SCase { 400, 0, 312, 102, 8, 2 }, SCase { 311, 197, 280, 166, 7, 4 } }) {
        auto grid = Made(new GridWnd(1, 1, 0), 100, 100);
        grid->SendMsg(nullptr, 14, UIItemBaseWnd::kCornerGrip, c.wantedWidth, c.wantedHeight, 0);
        EXPECT_EQ(grid->GetWidth(), c.width) << c.wantedWidth;
        EXPECT_EQ(grid->GetHeight(), c.height) << c.wantedHeight;
        EXPECT_EQ(grid->GetColumnCount(), c.columns);
        EXPECT_EQ(grid->GetRowCount(), c.rows);
    }
    // Another grip number in the same message must not resize the window, so the width stays at
    // 100.
    auto other = Made(new GridWnd(1, 1, 0), 100, 100);
    other->SendMsg(nullptr, 14, 3, 250, 250, 0);
    EXPECT_EQ(other->GetWidth(), 100);
}

// The fill beside the slots is the skin's colour-chip cell as a colour word, red lowest, as
// every other window fills with it: a chip read the other way round turns blue margins red.
TEST(ItemGridDraw, ChipColourIsTheColourWordOfTheCell)
{
    const InterfacePictures pictures;
    pictures.Write("colorchip.bmp", 32, 8);
    // With red moved to the lowest byte, 0x406080 becomes 0x806040. The two differ, so a swapped
    // reading cannot pass unnoticed.
    EXPECT_EQ(GridWnd::ChipColor(2, 2), ColorRefFromRgb(0x406080));
}

// Several types share a rank, as 4 and 14 do. A type without a place of its own, such as 20 or -1,
// gets 10, behind the others listed here.
TEST(ItemGridSort, TypeRanks)
{
    const std::map<int, int> ranks { { 0, 0 }, { 2, 0 }, { 18, 1 }, { 4, 2 }, { 14, 2 }, { 5, 3 }, { 15, 3 },
        { 10, 4 }, { 19, 4 }, { 6, 5 }, { 3, 6 }, { 7, 6 }, { 20, 10 }, { -1, 10 } };
    for (const auto& [type, rank] : ranks) {
        EXPECT_EQ(UIItemBaseWnd::GetItemTypeSortRank(type), rank) << type;
    }
}

TEST(ItemGridDrop, UntakenDropOnlyEndsTheDrag)
{
    InfoWndHost host;
    auto grid = Made(new GridWnd(1, 1, 0), 100, 100);
    // A record left at its defaults names no source the grid could take from. The drag must still
    // be ended, or it would stay in hand.
    SItemDragRecord drag;
    grid->OnDropItem(50, 50, &drag);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
}

TEST(ItemGridReplay, RecordItemMoveWritesTheDropRecordWhileRecording)
{
    UIWindowMgr::CreateInstance();
    std::vector<std::vector<std::uint8_t>> written;
    bool recording = false;
    SWindowMgrHooks hooks;
    // The hooks keep references to recording and written, so the manager instance is destroyed at
    // the end while both still exist.
    hooks.isReplayRecording = [&recording] { return recording; };
    // The span is just a view of the event, so its bytes are copied to be read after the call.
    hooks.recordReplayEvent
        = [&written](std::span<const std::uint8_t> event, char) { written.emplace_back(event.begin(), event.end()); };
    // The drop goes through this hook to WriteItemMove, and the bytes it makes arrive in written
    // through recordReplayEvent.
    hooks.recordItemDrop = &UIItemBaseWnd::WriteItemMove;
    g_WindowMgr->SetHooks(hooks);
    GridWnd grid(1, 1, 0);
    grid.SetId(8);
    SItemDragRecord drag;
    drag.m_kind = kDragFromShopList;
    drag.m_index = 5;
    drag.m_count = 2;
    grid.RecordItemMove(10, 20, &drag, -1);
    EXPECT_TRUE(written.empty()) << "nothing records";
    recording = true;
    // Of the four calls in this test this one alone writes. The first comes before recording is
    // on, the next has 16 in place of -1, and the last has no drag record.
    grid.RecordItemMove(10, 20, &drag, -1);
    grid.RecordItemMove(10, 20, &drag, 16); // a window whose moves are not recorded
    grid.RecordItemMove(10, 20, nullptr, -1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].size(), kReplayDropBytes);
    const std::optional<SReplayDrop> decoded = DecodeReplayDrop(written[0]);
    ASSERT_TRUE(decoded.has_value());
    // The window id in the record is the one given with SetId, not an argument of the call.
    EXPECT_EQ(decoded->windowId, 8);
    EXPECT_EQ(decoded->x, 10);
    EXPECT_EQ(decoded->y, 20);
    EXPECT_EQ(decoded->drag.m_kind, kDragFromShopList);
    EXPECT_EQ(decoded->drag.m_count, 2);
    UIWindowMgr::DestroyInstance();
}

// Lists of the count window's tests: a look-up not in a map finds nothing.
class TableSources final : public ICountSources {
public:
    // Keeps a missing index apart from a stored 0. BoundDragCount needs the difference, because a
    // list without the index leaves the dragged count as the bound.
    static std::optional<int> Find(const std::map<int, int>& list, int index)
    {
        const auto found = list.find(index);
        return found == list.end() ? std::nullopt : std::optional<int>(found->second);
    }
    std::optional<int> InventoryCount(int index) const override { return Find(inventory, index); }
    std::optional<int> StorageCount(int index) const override { return Find(storage, index); }
    std::optional<int> CartCount(int index) const override { return Find(cart, index); }
    // The shop list and the sale cart answer a plain number, so an index they lack counts as 0
    // here.
    int ShopListCount(int index) const override { return Find(shopList, index).value_or(0); }
    int PurchaseCartCount(std::string_view) const override { return purchaseCart; }
    int SaleCartCount(int index) const override { return Find(saleCart, index).value_or(0); }
    std::optional<int> VendingSourceCount(int index) const override { return Find(vendingSource, index); }
    std::optional<int> VendingSetupCount(int index) const override { return Find(vendingSetup, index); }
    std::optional<int> BuyingShopCount(int index) const override { return Find(buyingShop, index); }
    std::optional<int> VendingPurchaseCount(std::string_view) const override { return vendingPurchase; }
    int BarterMarketCount(std::string_view, int) const override { return barterMarket; }
    int BarterPurchaseCount(std::string_view, int) const override { return barterPurchase; }
    int BarterItemId() const override { return barterItemId; }
    int BarterFlag() const override { return barterFlag; }
    // Id 0 is never worn. Without that check the defaults, barter item 0 and worn id 0, would
    // match and purpose 24 would refuse.
    bool IsItemIdWorn(int itemId) const override { return itemId != 0 && itemId == wornId; }
    bool WindowExists(int windowId) const override { return windows.contains(windowId); }

    std::map<int, int> inventory, storage, cart, shopList, saleCart, vendingSource, vendingSetup, buyingShop;
    int purchaseCart = 0;
    std::optional<int> vendingPurchase;
    int barterMarket = 0, barterPurchase = 0, barterItemId = 0, barterFlag = 0, wornId = 0;
    std::set<int> windows;
};

// source becomes the kind of the drag record and recordCount its count. For a case that cancels,
// count, target and value1 are not compared.
struct SCountCase {
    const char* name;
    int purpose;
    int typed;
    int source;
    int recordCount;
    int asker;
    bool cancel;
    int count;
    int target;
    std::intptr_t value1;
};

TEST(ItemDropCount, OneTableOverThePurposes)
{
    // Each list gets a number of its own, so a bounded result shows which list was asked: 11 comes
    // from the purchase cart, 12 from the vending purchase and 16 from the barter purchase.
    TableSources sources;
    // Index 7 throughout: the inventory holds 10, the storage 4, the cart 6.
    sources.inventory = { { 7, 10 } };
    sources.storage = { { 7, 4 } };
    sources.cart = { { 7, 6 } };
    sources.shopList = { { 7, 9 } };
    sources.saleCart = { { 7, 3 } };
    sources.vendingSource = { { 7, 5 } };
    sources.vendingSetup = { { 7, 2 } };
    sources.buyingShop = { { 7, 8 } };
    sources.purchaseCart = 11;
    sources.vendingPurchase = 12;
    sources.barterMarket = 15;
    sources.barterPurchase = 16;
    // Purpose 24 needs window 335 to exist. Without it, its case would cancel instead of answering
    // 15.
    sources.windows = { 335 };
    // A typed number is normally cut to what the source holds: purpose 6 from the storage turns 9
    // into 4. Zero mostly cancels, but purpose 7 from the cart and purpose 10 raise it to 1.
    // Purpose 20 is bound by the record, so 9 over a record of 3 gives 3, and a negative record
    // cancels. Purposes 21 and 24 also hand the typed number on in value1: 40000 typed gives count
    // 30000 with value1 40000.
    const std::vector<SCountCase> cases {
        { "0 within the stack", 0, 3, 1, 5, 0, false, 5, 0, 0 },
        { "0 above the stack", 0, 6, 1, 5, 0, true, 0, 0, 0 },
        { "1 capped", 1, 99999, 3, 1, 0, false, 30000, 23, 0 },
        { "1 zero", 1, 0, 3, 1, 0, true, 0, 0, 0 },
        { "2 bound", 2, 20, 3, 9, 0, false, 9, 24, 0 },
        { "16 bound", 16, 2, 3, 9, 0, false, 2, 161, 0 },
        { "3 bound", 3, 50, 4, 2, 0, false, 11, 22, 0 },
        { "22 bound", 22, 5, 4, 2, 0, false, 5, 254, 0 },
        { "4 bound", 4, 5, 5, 2, 0, false, 3, 22, 1 },
        { "15 bound", 15, 2, 5, 2, 0, false, 2, 160, 1 },
        { "5 bound", 5, 50, 1, 2, 0, false, 10, 31, 0 },
        { "5 zero cancels", 5, 0, 1, 2, 0, true, 0, 0, 0 },
        { "13 bound", 13, 4, 1, 2, 0, false, 4, 264, 0 },
        { "6 storage", 6, 9, 6, 5, 0, false, 4, 8, 0 },
        { "6 zero moves nothing", 6, 0, 6, 5, 0, true, 0, 0, 0 },
        { "6 mail", 6, 9, 15, 5, 0, false, 5, 8, 0 },
        { "7 zero from the cart moves 1", 7, 0, 9, 5, 0, false, 1, 33, 0 },
        { "7 inventory", 7, 20, 1, 5, 0, false, 10, 33, 0 },
        { "7 other source", 7, 2, 6, 5, 0, true, 0, 0, 0 },
        { "8 storage", 8, 3, 6, 5, 0, false, 3, 40, 0 },
        { "9 source", 9, 9, 11, 5, 0, false, 5, 41, 0 },
        { "9 other source", 9, 9, 10, 5, 0, true, 0, 0, 0 },
        { "10 setup", 10, 0, 10, 5, 0, false, 1, 42, 0 },
        { "11 purchase", 11, 20, 13, 5, 0, false, 12, 43, 0 },
        { "12 unbounded", 12, 77, 12, 5, 0, false, 77, 44, 0 },
        { "12 zero", 12, 0, 12, 5, 0, true, 0, 0, 0 },
        { "14 none", 14, 5, 1, 5, 0, true, 0, 0, 0 },
        { "17 source 22", 17, 9, 22, 5, 0, false, 5, 178, 0 },
        { "18 source 21", 18, 9, 21, 5, 0, false, 8, 179, 0 },
        { "18 other source", 18, 9, 10, 5, 0, true, 0, 0, 0 },
        { "19 moves 99", 19, 99, 6, 1, 0, false, 99, 318, 0 },
        { "19 answers the asker", 19, 5, 6, 1, 184, false, 5, 184, 0 },
        { "19 box at 100", 19, 100, 6, 1, 0, true, 0, 0, 0 },
        { "20 bound by record", 20, 9, 4, 3, 318, false, 3, 318, 0 },
        { "20 other asker", 20, 2, 4, 3, 8, false, 2, 318, 0 },
        { "20 negative record", 20, 2, 4, -3, 0, true, 0, 0, 0 },
        { "20 zero record", 20, 2, 4, 0, 0, false, 0, 318, 0 },
        { "20 zero typed", 20, 0, 4, 0, 0, true, 0, 0, 0 },
        { "20 zero typed over a record still tells the shop", 20, 0, 4, 3, 318, false, 0, 318, 0 },
        { "21 value is the typed count", 21, 40000, 3, 1, 0, false, 30000, 255, 40000 },
        { "23 back to the market: the purchase entry", 23, 20, 6, 1, 0, false, 16, 334, 0 },
        { "24 into the purchase: the offer", 24, 20, 6, 1, 0, false, 15, 335, 20 },
        { "24 above 30000", 24, 30001, 6, 1, 0, true, 0, 0, 0 },
        { "unknown purpose", 25, 5, 1, 5, 0, true, 0, 0, 0 },
        { "negative purpose", -1, 5, 1, 5, 0, true, 0, 0, 0 },
    };
    for (const SCountCase& c : cases) {
        SItemDragRecord record;
        record.m_kind = c.source;
        record.m_index = 7;
        record.m_count = c.recordCount;
        // The asker matters for purpose 19, where 184 becomes the target in place of 318. Purpose
        // 20 goes to 318 even when 8 asks.
        const SCountDecision decision = BoundDragCount(c.purpose, c.typed, record, c.asker, sources);
        EXPECT_EQ(decision.cancel, c.cancel) << c.name;
        if (!c.cancel) {
            EXPECT_EQ(decision.count, c.count) << c.name;
            EXPECT_EQ(decision.target, c.target) << c.name;
            EXPECT_EQ(decision.value1, c.value1) << c.name;
        }
    }
}

TEST(ItemDropCount, LinesBoxesAndSourcesThatRefuse)
{
    TableSources sources;
    SItemDragRecord record;
    record.m_index = 7;
    record.m_count = 5;
    // The sources are empty here, so nothing but the limit of 30000 can bind. The line's colour
    // has red in the lowest byte, which makes 0x0000FF red.
    const SCountDecision capped = BoundDragCount(1, 99999, record, 0, sources);
    ASSERT_EQ(capped.lines.size(), 1u);
    EXPECT_EQ(capped.lines[0].color, 0x0000FFu);
    // The line already appears when exactly 30000 is typed, though nothing is cut off. 29999 is
    // the highest number without it.
    EXPECT_EQ(BoundDragCount(1, 30000, record, 0, sources).lines.size(), 1u);
    EXPECT_TRUE(BoundDragCount(1, 29999, record, 0, sources).lines.empty());
    EXPECT_TRUE(BoundDragCount(19, 100, record, 0, sources).cancel);

    // Purpose 6 from the cart while the vending setup exists moves nothing.
    record.m_kind = kDragFromCart;
    sources.cart = { { 7, 6 } };
    // The cart does hold 6 of index 7, so the open setup window 41 is what makes this cancel, not
    // a missing item.
    sources.windows = { 41 };
    EXPECT_TRUE(BoundDragCount(6, 3, record, 0, sources).cancel);
    // A source list without the index leaves the record's count.
    sources.windows.clear();
    sources.cart.clear();
    // The typed 9 is dropped and the record's 5 is taken, since the cart has no number to compare
    // it with.
    const SCountDecision kept = BoundDragCount(6, 9, record, 0, sources);
    EXPECT_FALSE(kept.cancel);
    EXPECT_EQ(kept.count, 5);

    // Purpose 24: a worn barter item refuses; without the purchase window nothing moves.
    record.m_kind = kDragFromStorage;
    sources.barterItemId = 1201;
    sources.wornId = 1201;
    sources.windows = { 335 };
    sources.barterMarket = 4;
    // The barter item's id equals the worn id, so the move is refused with one chat line to say
    // why.
    const SCountDecision worn = BoundDragCount(24, 2, record, 0, sources);
    EXPECT_TRUE(worn.cancel);
    EXPECT_EQ(worn.lines.size(), 1u);
    // The item is no longer worn, so the cancel that follows comes from the missing window 335
    // alone.
    sources.wornId = 0;
    sources.windows.clear();
    EXPECT_TRUE(BoundDragCount(24, 2, record, 0, sources).cancel);
    sources.windows = { 335 };
    // With the flag at 1 the market's 4 no longer binds, and the typed 500 goes through whole.
    sources.barterFlag = 1;
    EXPECT_EQ(BoundDragCount(24, 500, record, 0, sources).count, 500);
}

// Reading stops at the first character that is not a digit. A minus sign is none, so "-5" gives 0,
// just as an empty text does. There is no cap at this stage: 999999 comes back whole, and
// BoundDragCount applies the limits later.
TEST(ItemDropCount, ReadsTheLeadingDigits)
{
    const std::map<std::string, int> cases { { "3", 3 }, { "abc", 0 }, { "12ab", 12 }, { "", 0 }, { "-5", 0 },
        { "999999", 999999 }, { "0007", 7 } };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadTypedCount(text), value) << text;
    }
}

// Sets up a count window over fixed lists and a recorder in the place of the inventory, window 8.
// The tests pick up a drag, set a purpose and type a number, then read what the recorder and the
// host received.
class ItemDropCountWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        countWindow = new UIItemDropCntWnd;
        countWindow->Create(182, 46);
        countWindow->SetId(UIItemDropCntWnd::kWindowId);
        // The window asks these lists instead of the live ones, so a test decides what each source
        // still holds.
        countWindow->SetCountSources(&sources);
        host.windows[UIItemDropCntWnd::kWindowId] = countWindow;
        inventory = new InfoWndRecorder;
        inventory->SetId(8);
        host.windows[8] = inventory;
        // Ending the drag clears the record, as far as the tests can see it. The final count must
        // therefore be read while the target handles its message, before the end arrives.
        host.onModeMsg = [this](int message, std::intptr_t, std::intptr_t) {
            if (message == GMSG_END_DRAG) {
                view.drag = {};
            }
        };
    }

    // Message 6 with the OK button stands for a click, and the window reads the edit when it
    // comes. The text has to be set first.
    void Type(const char* text)
    {
        countWindow->CountEdit()->SetText(text);
        countWindow->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkButton, 0, 0, 0);
    }

    InfoWndHost host;
    DragView view;
    TableSources sources;
    UIItemDropCntWnd* countWindow = nullptr; // owned by the host
    InfoWndRecorder* inventory = nullptr;
};

TEST_F(ItemDropCountWindow, StackFromStorageMovesTheTypedCount)
{
    sources.storage = { { 12, 5 } };
    SItemInfo item;
    item.m_index = 12;
    item.SetItemId(501);
    item.m_count = 5;
    ASSERT_TRUE(PickUpForDrag(kDragFromStorage, item, 5, -1));
    inventory->onMessage = [this](int message, std::intptr_t, std::intptr_t) {
        // Message 38 tells the inventory to take the drag. By then the typed 3 must already be in
        // the record in place of 5, as the target reads the count from there.
        if (message == 38) {
            EXPECT_EQ(view.drag.m_count, 3);
        }
    };
    // A stack of 5 is not moved at once: window 15 is shown and remembers purpose 6 until OK is
    // pressed.
    OfferStackDrop(*inventory, view.drag, 6);
    EXPECT_EQ(host.shownWindows, (std::vector<SInfoWndCall> { { 15, {}, 1 } }));
    EXPECT_EQ(countWindow->GetPurpose(), 6);
    Type("3");
    EXPECT_EQ(inventory->messages, (std::vector<InfoWndRecorder::SMessage> { { 38, 0, {} } }));
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
    // After OK the same window is hidden again, which the host records as 15 with value 0.
    EXPECT_EQ(host.shownWindows.back(), (SInfoWndCall { 15, {}, 0 }));
}

// The storage list stays empty here, so there is nothing to bind the typed 3 with. The drag keeps
// its 5, and the move still takes place.
TEST_F(ItemDropCountWindow, StorageThatLostTheIndexKeepsTheDraggedCount)
{
    SItemInfo item;
    item.m_index = 12;
    item.SetItemId(501);
    ASSERT_TRUE(PickUpForDrag(kDragFromStorage, item, 5, -1));
    inventory->onMessage = [this](int message, std::intptr_t, std::intptr_t) {
        if (message == 38) {
            EXPECT_EQ(view.drag.m_count, 5);
        }
    };
    // Message 13 hands over the target and the purpose directly, so the test needs no
    // OfferStackDrop.
    countWindow->SendMsg(inventory, 13, 6, 0, 0, 0);
    Type("3");
    EXPECT_EQ(inventory->messages, (std::vector<InfoWndRecorder::SMessage> { { 38, 0, {} } }));
}

TEST_F(ItemDropCountWindow, SingleStackAndCancelsEndTheDrag)
{
    SItemInfo item;
    item.m_index = 12;
    item.SetItemId(501);
    ASSERT_TRUE(PickUpForDrag(kDragFromStorage, item, 1, -1));
    // A single piece needs no question, so the target is told at once and window 15 stays hidden.
    // OfferStackDrop sends no end of the drag on this path; the end seen further down comes from
    // the typed 0.
    OfferStackDrop(*inventory, view.drag, 6);
    EXPECT_EQ(inventory->messages.size(), 1u);
    EXPECT_TRUE(host.shownWindows.empty());

    // "0" into the inventory moves nothing: only the end and the hidden window.
    ASSERT_TRUE(PickUpForDrag(kDragFromStorage, item, 5, -1));
    countWindow->SendMsg(inventory, 13, 6, 0, 0, 0);
    Type("0");
    EXPECT_EQ(inventory->messages.size(), 1u);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
    // An empty edit does nothing at all.
    Type("");
    // The number of end messages is still 1. An empty edit is not the same as "0", which cancels
    // and ends the drag.
    EXPECT_EQ(host.modeMessages.size(), 1u);
    // Purpose 14 only ends the drag.
    countWindow->SendMsg(inventory, 13, 14, 0, 0, 0);
    Type("2");
    // One more end message and no new message to the inventory: purpose 14 refuses whatever number
    // is typed.
    EXPECT_EQ(host.modeMessages.size(), 2u);
    EXPECT_EQ(inventory->messages.size(), 1u);
}

TEST_F(ItemDropCountWindow, PurposeZeroTellsTheGameModeAndEnterIsOk)
{
    SItemInfo item;
    item.m_index = 3;
    item.SetItemId(501);
    ASSERT_TRUE(PickUpForDrag(kDragFromInventory, item, 5, -1));
    // Purpose 0 has no target window. The game mode gets the count itself, 4 of the 5 in hand, and
    // must get it before the drag ends.
    countWindow->SendMsg(nullptr, 13, 0, 0, 0, 0);
    EXPECT_EQ(countWindow->GetDefaultButtonId(), UIItemDropCntWnd::kOkButton);
    Type("4");
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_DROP_DRAGGED_COUNT, {}, 4 }, { GMSG_END_DRAG, {}, 0 } }));
}

TEST_F(ItemDropCountWindow, ShowingFillsTheEditWithTheDraggedCount)
{
    view.drag.m_count = 42;
    countWindow->SetShow(1);
    EXPECT_EQ(countWindow->CountEdit()->GetText(), "42");
    EXPECT_EQ(host.focus, countWindow->CountEdit());
    // A number sent along with the purpose replaces the text, so the 42 from the drag gives way to
    // 7.
    countWindow->SendMsg(nullptr, 13, 20, 7, 0, 0);
    EXPECT_EQ(countWindow->CountEdit()->GetText(), "7");
}

TEST(ItemDragPickUp, RefusesWhatCannotBeCarried)
{
    SItemInfo item;
    item.m_index = 4;
    EXPECT_FALSE(PickUpForDrag(kDragFromInventory, item, 1, -1)); // no game mode
    // The view supplies the game mode that holds the drag. From here on a refusal is due to the
    // item itself.
    DragView view;
    SItemInfo none;
    // An item with index 0 is an empty one and cannot be picked up.
    EXPECT_FALSE(PickUpForDrag(kDragFromInventory, none, 1, -1));
    // While a move of this item is still pending it cannot be picked up a second time. Clearing
    // the mark is enough to allow it again.
    item.m_isMovePending = 1;
    EXPECT_FALSE(PickUpForDrag(kDragFromInventory, item, 1, -1));
    item.m_isMovePending = 0;
    EXPECT_TRUE(PickUpForDrag(kDragFromInventory, item, 2, -1));
    EXPECT_EQ(view.drag.m_kind, kDragFromInventory);
    EXPECT_EQ(view.drag.m_count, 2);
}

TEST(ItemDragPickUp, StackWithoutCountWindowEndsTheDrag)
{
    InfoWndHost host;
    InfoWndRecorder target;
    SItemDragRecord drag;
    drag.m_count = 5;
    // The host has no window 15, so nobody could be asked for a count. The drag ends without
    // telling the target, rather than moving a number the player never chose.
    OfferStackDrop(target, drag, 6);
    EXPECT_TRUE(target.messages.empty());
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
}

TEST(LockSellNotice, ClosesItselfAfterItsTime)
{
    // The clock starts 1024 ms before the 32-bit counter wraps, so the notice's time runs across
    // the wrap. The elapsed time has to come out right although the later reading is the smaller
    // number.
    ManualClock clock(0xFFFFFC00u);
    ScopedClock scoped(clock);
    InfoWndRecorder parent;
    auto* notice = new UINoticeMessageBox_LockSellItem;
    notice->Create(242, 26);
    parent.AddChild(notice);
    clock.AdvanceMs(2000);
    // Exactly 2000 ms is not yet enough; the notice closes at 2001.
    notice->OnProcess();
    EXPECT_TRUE(parent.messages.empty());
    clock.AdvanceMs(1);
    notice->OnProcess();
    // The notice does not delete itself. It sends message 6 with 184 to its parent and leaves the
    // removal to it, so it can still be used below.
    EXPECT_EQ(parent.messages, (std::vector<InfoWndRecorder::SMessage> { { 6, 184, {} } }));
    notice->SendMsg(nullptr, 6, 5, 0, 0, 0);
    EXPECT_EQ(parent.messages.size(), 1u);
}

} // namespace

namespace {

// Runs the inventory window over the global client state. A test carries items in, opens the
// window and reads the packets and mode messages that its clicks cause.
class InventoryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sender keeps a pointer to this fixture, so TearDown has to take it out before the
        // fixture goes.
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        g_clientState.ClearItemList();
    }
    void TearDown() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.ClearItemList();
        g_clientState.m_bBlockPrivateTab = 0;
        g_clientState.m_favoritesSorted = 0;
    }
    // Puts one item straight into the client state. A window that is already open shows it after
    // it has listed its items again, as message 22 or 23 makes it do.
    static void Carry(int index, int type, bool favorite, const char* id = "501")
    {
        SItemInfo item;
        item.m_index = index;
        item.m_itemType = type;
        item.m_count = 1;
        item.m_itemId = id;
        item.m_stateB = favorite ? 1 : 0;
        g_clientState.UpdateInventoryItem(item, false);
    }
    // Message 22 switches the tab, and the window then lists the items of that tab.
    std::vector<int> ListedIndexes(UIItemWnd& window, int tab)
    {
        window.SendMsg(nullptr, 22, tab, 0, 0, 0);
        std::vector<int> indexes;
        for (const SItemInfo& item : window.Items()) {
            indexes.push_back(item.m_index);
        }
        return indexes;
    }

    InfoWndHost host;
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(InventoryWindow, TabsListByTypeAndFavouritesOnlyOnTheirTab)
{
    const std::map<int, int> tabs { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 18, 0 }, { 4, 1 }, { 5, 1 }, { 8, 1 }, { 9, 1 },
        { 11, 1 }, { 15, 1 }, { 3, 2 }, { 6, 2 }, { 7, 2 }, { 10, 2 }, { 16, 2 }, { 17, 2 }, { 19, 2 }, { 20, -1 } };
    for (const auto& [type, tab] : tabs) {
        EXPECT_EQ(UIItemWnd::TabOfItemType(type), tab) << type;
    }
    // Item 4 is a consumable but a favourite, so it is listed on tab 3 and missing from tab 0.
    // Item 5 has type 20, whose tab is -1, and appears on none of them.
    Carry(2, 0, false);
    Carry(3, 4, false);
    Carry(4, 0, true);
    Carry(5, 20, false);
    auto window = Made(new UIItemWnd, 280, 230);
    EXPECT_EQ(ListedIndexes(*window, 0), (std::vector<int> { 2 }));
    EXPECT_EQ(ListedIndexes(*window, 1), (std::vector<int> { 3 }));
    EXPECT_EQ(ListedIndexes(*window, 2), (std::vector<int> {}));
    EXPECT_EQ(ListedIndexes(*window, 3), (std::vector<int> { 4 }));
}

TEST_F(InventoryWindow, FooterColourTurnsRedAtTheCapacity)
{
    EXPECT_EQ(UIItemWnd::CountColor(30, 100), 0x232323u);
    EXPECT_EQ(UIItemWnd::CountColor(99, 100), 0x232323u);
    // Red starts at the capacity itself, not one item above it.
    EXPECT_EQ(UIItemWnd::CountColor(100, 100), 0x0000FFu);
}

TEST_F(InventoryWindow, PacketsOfTheFavouriteTabAndTheMagnifier)
{
    UIWindowMgr::CreateInstance();
    std::set<int> held;
    SWindowMgrHooks hooks;
    // The lookup reads held at the time of the call, so the test can press Ctrl later without
    // setting the hooks again.
    hooks.isKeyHeld = [&held](int key) { return held.contains(key); };
    g_WindowMgr->SetHooks(hooks);
    SItemInfo item;
    item.m_index = 0x0123;
    item.m_itemType = 4;
    item.m_count = 1;
    item.m_itemId = "1201";
    g_clientState.UpdateInventoryItem(item, false);
    Carry(0x0456, 0, false);
    auto window = Made(new UIItemWnd, 280, 230);

    // A drop of an inventory item on the tab strip moves it to or from the favourite tab.
    UITabControl* strip = window->TabStrip();
    ASSERT_NE(strip, nullptr);
    // Finds a point on each tab by asking the strip, so the test does not depend on the height of
    // the captions. Going upward, the smallest y of a tab is the one that stays.
    std::map<int, int> pointOfTab;
    for (int y = strip->GetHeight() - 1; y >= 0; --y) {
        pointOfTab[strip->TabFromPoint(5, y)] = y;
    }
    ASSERT_TRUE(pointOfTab.contains(0) && pointOfTab.contains(3));
    SItemDragRecord drag;
    drag.m_kind = kDragFromInventory;
    drag.m_index = 0x0123;
    // The strip's serial marks the drop as meant for the tabs, and the point then counts from the
    // strip's own corner.
    drag.m_dropTarget = static_cast<int>(strip->GetSerial());
    window->OnDropItem(5, pointOfTab[3], &drag);
    window->OnDropItem(5, pointOfTab[0], &drag);
    using Bytes = std::vector<std::uint8_t>;
    // Index 0x0123 is sent low byte first, as 23 01. The last byte is 0 for the drop on the
    // favourite tab and 1 for the drop on tab 0.
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x07, 0x09, 0x23, 0x01, 0x00 }, { 0x07, 0x09, 0x23, 0x01, 0x01 } }));
    sent.clear();

    // Without Ctrl the item information window is asked for; nothing is sent.
    window->SendMsg(nullptr, 22, 1, 0, 0, 0);
    ASSERT_EQ(window->Items().size(), 1u);
    // The point 45, 20 lies in the first slot, which starts at 40, 17.
    window->OnRBtnDown(45, 20);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(host.madeIds, (std::vector<int> { 12 }));
    // Ctrl on an unidentified item of the equipment tab: the warning without a magnifier, and
    // the request all the same.
    held = { plat::VK_CONTROL };
    window->OnRBtnDown(45, 20);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x35, 0x0A, 0x23, 0x01 } }));
    ASSERT_EQ(host.ChatLines().size(), 1u);
    EXPECT_EQ(host.ChatLines()[0].value, 0x0000FF);
    // Item 0x0456 is in the first slot of tab 0, so the click does hit an item there and the tab
    // alone keeps it from being sent.
    window->SendMsg(nullptr, 22, 0, 0, 0, 0);
    window->OnRBtnDown(45, 20);
    EXPECT_EQ(sent.size(), 1u) << "not on the consumables tab";
    UIWindowMgr::DestroyInstance();
}

TEST_F(InventoryWindow, DoubleClickUsesItemsByType)
{
    struct SCase {
        const char* name;
        int type;
        int identified;
        int location;
        int wear;
        int message; // 0: nothing
    };
    const SCase cases[] = {
        { "potion", 0, 1, 0, 0, GMSG_REQ_USE_ITEM },
        { "cash item, box not answered yes", 18, 1, 0, 0, 0 },
        { "card", 6, 1, 0, 0, GMSG_REQ_USE_CARD },
        { "arrow", 10, 1, 0x8000, 0, GMSG_REQ_EQUIP_NOCHECK },
        { "worn arrow", 10, 1, 0x8000, 0x8000, 0 },
        { "sword", 4, 1, 2, 0, GMSG_REQ_EQUIP },
        { "unidentified sword", 4, 0, 2, 0, 0 },
        { "other", 3, 1, 0, 0, 0 },
    };
    for (const SCase& c : cases) {
        g_clientState.ClearItemList();
        SItemInfo item;
        item.m_index = 5;
        item.m_itemType = c.type;
        item.m_count = 1;
        item.m_itemId = "1101";
        item.m_isIdentified = static_cast<std::uint8_t>(c.identified);
        item.m_location = c.location;
        item.m_wearLocation = c.wear;
        g_clientState.UpdateInventoryItem(item, false);
        auto window = Made(new UIItemWnd, 280, 230);
        // The item is in the first slot of its own tab, so that tab has to be opened before the
        // click can reach it.
        window->SendMsg(nullptr, 22, UIItemWnd::TabOfItemType(c.type), 0, 0, 0);
        // Clears what opening the window may have caused, so what is compared comes from the
        // double click.
        host.modeMessages.clear();
        window->OnLBtnDblClk(45, 20);
        // The third value of each message is the item's index, 5. For an arrow or a sword the
        // location goes unmentioned, as it is not part of this call.
        const std::vector<SInfoWndCall> expected = c.message != 0
            ? std::vector<SInfoWndCall> { { c.message, {}, 5 } }
            : std::vector<SInfoWndCall> {};
        EXPECT_EQ(host.modeMessages, expected) << c.name;
    }
}

TEST_F(InventoryWindow, ItemThatAsksIsUsedOnlyOnYesAndOnlyWhileItIsThere)
{
    Carry(5, 0, false, "12802");
    auto window = Made(new UIItemWnd, 280, 230);
    std::vector<std::string> asked;
    bool removeMeanwhile = false;
    // The three double clicks share one hook. The first gets a closed box, the second a yes, and
    // the third a yes while the item disappears.
    int answer = kMsgBoxAnswerClosed;
    SetWindowMsgBoxHook([&](const SWindowMsgBox& box) {
        asked.emplace_back(box.text);
        if (removeMeanwhile) {
            // Clearing the list inside the box means that anything the window held on to before
            // asking is stale. It has to look the item up again after the answer.
            g_clientState.ClearItemList(); // a packet in the box's frames took the item
        }
        return answer;
    });
    window->OnLBtnDblClk(45, 20);
    answer = kMsgBoxAnswerYes;
    window->OnLBtnDblClk(45, 20);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_REQ_USE_ITEM, {}, 5 } }));
    removeMeanwhile = true;
    window->OnLBtnDblClk(45, 20);
    EXPECT_EQ(host.modeMessages.size(), 1u) << "a vanished item sends nothing";

    // Shift + double click uses nothing.
    Carry(6, 0, false);
    // Message 23 makes the window list the new item, so the Shift click below hits an item and
    // still uses nothing.
    window->SendMsg(nullptr, 23, 0, 0, 0, 0);
    UIWindowMgr::CreateInstance();
    SWindowMgrHooks hooks;
    hooks.isKeyHeld = [](int key) { return key == plat::VK_SHIFT; };
    g_WindowMgr->SetHooks(hooks);
    window->OnLBtnDblClk(45, 20);
    EXPECT_EQ(host.modeMessages.size(), 1u);
    UIWindowMgr::DestroyInstance();
    SetWindowMsgBoxHook(nullptr);
}

TEST_F(InventoryWindow, FoldingMovesTheWindowDockedBelow)
{
    const int savedHeight = g_screenHeight;
    g_screenHeight = 768;
    auto window = Made(new UIItemWnd, 280, 230);
    auto below = Made(new UIFrameWnd, 280, 100);
    // The qualified call runs the base class's Move and passes by any override, so the windows
    // land exactly edge to edge: one ends at 230, where the other begins.
    window->UIWindow::Move(0, 0);
    below->UIWindow::Move(0, 230);
    g_snapMgr.Register(window.get());
    g_snapMgr.Register(below.get());
    window->OnLBtnDblClk(50, 5); // the title bar
    // Folded, just the title of 17 is left. The lower window follows to y 17 and goes back to 230
    // on unfolding.
    EXPECT_EQ(window->GetHeight(), 17);
    EXPECT_EQ(below->GetY(), 17);
    window->OnLBtnDblClk(50, 5);
    EXPECT_EQ(window->GetHeight(), 230);
    EXPECT_EQ(below->GetY(), 230);
    // The snap manager holds plain pointers to both windows, so it is emptied before they are
    // released.
    g_snapMgr.Clear();
    g_screenHeight = savedHeight;
}

TEST_F(InventoryWindow, LayoutRecordDefaultsAndCollapsedOpening)
{
    UIWindowMgr::CreateInstance();
    g_WindowMgr->SetScreenSize(1024, 768);
    SPlacementRecord invalid { -50, 120, 280, 200, { 200, 9, 3, 3, 4, 0 } };
    SPlacementRecord collapsed { 100, 100, 280, 17, { 230, 2, 3, 3, 4, 0 } };
    auto window = Made(new UIItemWnd, 280, 230);
    // The record is passed as an address and corrected in place. Here x goes from -50 to 0, both
    // heights from 200 to 120 and tab 9 to 0, while y and the width stay.
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&invalid), 0, 0, 0);
    EXPECT_EQ(invalid, (SPlacementRecord { 0, 120, 280, 120, { 120, 0, 3, 3, 4, 0 } }));
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&collapsed), 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 17) << "a record shorter than its expanded height opens folded";
    EXPECT_EQ(window->GetCurrentTab(), 2);
    EXPECT_EQ(window->GetX(), 100);
    window->SendMsg(nullptr, 6, UIItemWnd::kMiniButton, 0, 0, 0);
    // Compared with the window's own expanded height rather than the record's 230, since sizes are
    // fitted to whole rows.
    EXPECT_EQ(window->GetHeight(), window->GetExpandedHeight());
    EXPECT_GT(window->GetHeight(), 17);
    window.reset();
    UIWindowMgr::DestroyInstance();
}

TEST_F(InventoryWindow, AltRightClickMovesOncePerAnswer)
{
    DragView view;
    UIWindowMgr::CreateInstance();
    SWindowMgrHooks hooks;
    hooks.isKeyHeld = [](int key) { return key == plat::VK_MENU; };
    g_WindowMgr->SetHooks(hooks);
    SItemInfo item;
    item.m_index = 7;
    item.m_itemType = 0;
    item.m_count = 3;
    item.m_itemId = "501";
    g_clientState.UpdateInventoryItem(item, false);
    host.windows[33] = new InfoWndRecorder;
    auto window = Made(new UIItemWnd, 280, 230);
    // moveReady is still off, so Alt with a right click sends nothing even though the item could
    // be moved.
    window->OnRBtnDown(45, 20);
    EXPECT_TRUE(host.modeMessages.empty()) << "no answer since the last move";
    // From here the view counts as having had its answer, and the drag is emptied so that a
    // pick-up can be noticed afterwards.
    view.moveReady = true;
    view.drag = {};
    g_ReplayPlaying = true;
    window->OnRBtnDown(45, 20);
    // A plain left press must not pick the item up during a playback either, which the empty drag
    // kind below shows.
    window->OnLBtnDown(45, 20);
    g_ReplayPlaying = false;
    EXPECT_TRUE(host.modeMessages.empty()) << "a replay being played back moves the inventory itself";
    EXPECT_EQ(view.drag.m_kind, 0);
    window->OnRBtnDown(45, 20);
    // The first of the two clicks uses up the readiness. The second sends nothing until another
    // answer arrives, so one message is expected.
    window->OnRBtnDown(45, 20);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_REQ_STORAGE_PUT, {}, 7 } }));
    EXPECT_EQ(view.drag.m_kind, kDragFromInventory);
    UIWindowMgr::DestroyInstance();
}

TEST_F(InventoryWindow, FooterCountsAgainstTheCapacity)
{
    FakeTextScope text;
    // Indexes 2 to 31 make 30 items.
    for (int index = 2; index < 32; ++index) {
        Carry(index, 0, false);
    }
    auto window = Made(new UIItemWnd, 280, 230);
    // The footer is drawn last, so its two texts, the count and the capacity, are the final two
    // calls in the log.
    const auto footer = [&] {
        FakeTextBackend::Log().clear();
        window->OnDraw();
        const std::vector<STextCall>& log = FakeTextBackend::Log();
        return std::vector<STextCall>(log.end() - 2, log.end());
    };
    std::vector<STextCall> drawn = footer();
    EXPECT_EQ(drawn[0].text, "30");
    EXPECT_EQ(drawn[0].color, 0x232323u);
    EXPECT_EQ(drawn[0].x, 35);
    EXPECT_EQ(drawn[0].y, 230 - 15);
    EXPECT_EQ(drawn[1].text, "/100");
    // Another 70 items bring the count to exactly 100, the point where the colour changes.
    for (int index = 32; index < 102; ++index) {
        Carry(index, 0, false);
    }
    drawn = footer();
    EXPECT_EQ(drawn[0].text, "100");
    EXPECT_EQ(drawn[0].color, 0x0000FFu);
    g_clientState.m_inventoryExpansion = 20;
    EXPECT_EQ(footer()[1].text, "/120");
    // TearDown does not reset the expansion, so it is put back here or the next test would see a
    // capacity of 120.
    g_clientState.m_inventoryExpansion = 0;
}

TEST(InventoryResize, RowsFollowTheTabStripHeight)
{
    // The vertical strip measures its captions by their characters' heights (12 each with the
    // fixed-advance text) plus 18 per tab: five characters make T = 1 + 60 + 72 = 133.
    ItemTableScope items({ { 1465, "a" }, { 2050, "b" }, { 1471, "c" }, { 2051, "de" } });
    FakeTextScope text;
    InfoWndHost host;
    auto window = Made(new UIItemWnd, 280, 230);
    ASSERT_EQ(window->TabStrip()->GetHeight(), 133);
    struct SCase {
        int wantedWidth, wanted, width, height, rows;
    };
    // The smallest height is T + 38 = 171 with 4 rows, so that the whole strip fits, and each
    // further row adds 32. A wish for 240 leaves 69 above 171, which is two whole rows: 235 with 6
    // rows.
    for (const SCase c : { SCase { 280, 200, 280, 171, 4 }, SCase { 280, 240, 280, 235, 6 },
             SCase { 280, 100, 280, 171, 4 }, SCase { 400, 210, 312, 203, 5 }, SCase { 240, 203, 248, 203, 5 } }) {
        window->SendMsg(nullptr, 14, UIItemBaseWnd::kCornerGrip, c.wantedWidth, c.wanted, 0);
        EXPECT_EQ(window->GetWidth(), c.width) << c.wantedWidth;
        EXPECT_EQ(window->GetHeight(), c.height) << c.wanted;
        EXPECT_EQ(window->GetRowCount(), c.rows) << c.wanted;
        EXPECT_EQ(window->GetExpandedHeight(), c.height);
    }
}

// The footer counts the worn items too, an item worn on two slots once; an item registered in a
// swap set keeps its slot's picture under a faint tint of the mark.
TEST_F(InventoryWindow, TheFooterCountsWornItemsAndTheSwapMarkOnlyTintsTheSlot)
{
    FakeTextScope text;
    const InterfacePictures pictures;
    pictures.Write("swap_equipment/bg_change.bmp", 24, 24);
    CClientState& state = g_clientState;
    Carry(2, 0, false);
    SItemInfo worn;
    worn.m_count = 1;
    worn.m_itemId = "1201";
    worn.m_index = 40;
    // The same index 40 is put in two slots and must count once. The costume has index 41 and
    // counts separately.
    state.SetEquipSlot(0, worn);
    state.SetEquipSlot(1, worn);
    worn.m_index = 41;
    state.SetCostumeSlot(2, worn);
    auto window = Made(new UIItemWnd, 280, 230);
    FakeTextBackend::Log().clear();
    window->OnDraw();
    const std::vector<STextCall>& log = FakeTextBackend::Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].text, "3") << "one carried, one worn on two slots, one costume";

    // The middle of the first slot's icon, before and after index 2 joins a swap set.
    const int at = (UIItemWnd::kTitleHeight + UIItemWnd::kIconInset + 12) * window->Surface()->Width()
        + UIItemWnd::kGridLeft + UIItemWnd::kIconInset + 12;
    const std::uint32_t before = window->Surface()->Pixels()[at];
    SItemInfo registered = state.GetItemByIndex(2);
    registered.m_wearLocation = 2;
    // Registering does not move the item out of the inventory, so its slot is still drawn at the
    // same place.
    state.PutSwapEquipItem(registered);
    ASSERT_TRUE(state.IsInSwapSets(2));
    window->OnDraw();
    const std::uint32_t after = window->Surface()->Pixels()[at];
    // Shows that a tint was drawn at all. The limits below would also hold for a pixel that never
    // changed.
    EXPECT_NE(after, before);
    constexpr std::uint32_t kMark = 0x406080;
    // Checks the three colour bytes one by one. Adding 254 before dividing by 255 rounds up: from
    // 0 toward 0x80 the limit is (128 * 34 + 254) / 255 = 18.
    for (const int shift : { 0, 8, 16 }) {
        const int under = int(before >> shift & 0xFF);
        const int mark = int(kMark >> shift & 0xFF);
        const int moved = int(after >> shift & 0xFF) - under;
        // 0x22 of 0xFF of the way toward the mark's colour, no more.
        EXPECT_LE(std::abs(moved), (std::abs(mark - under) * 0x22 + 254) / 255) << shift;
    }
    // TearDown clears the item list but not these slots, so the worn and registered items are
    // removed here.
    state.ClearEquipSlots();
    state.ClearCostumeEquipSlots();
    state.ClearSwapSetSlots();
}

TEST_F(InventoryWindow, DealLockShowsTheNoticeAndCollapseKeepsTheHeight)
{
    auto window = Made(new UIItemWnd, 280, 230);
    window->SendMsg(nullptr, 6, UIItemWnd::kDealLockButton, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_bBlockPrivateTab, 1);
    // The notice exists as long as the lock is on. The second press takes off the lock and the
    // notice together.
    ASSERT_NE(window->LockSellNotice(), nullptr);
    window->SendMsg(nullptr, 6, UIItemWnd::kDealLockButton, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_bBlockPrivateTab, 0);
    EXPECT_EQ(window->LockSellNotice(), nullptr);

    const int height = window->GetHeight();
    window->SendMsg(nullptr, 6, UIItemWnd::kMiniButton, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 17);
    window->SendMsg(nullptr, 6, UIItemWnd::kMiniButton, 0, 0, 0);
    // The button folds and unfolds, and the height before folding must come back unchanged.
    EXPECT_EQ(window->GetHeight(), height);
}

TEST_F(InventoryWindow, StackDropsFromStorageAskForACount)
{
    DragView view;
    auto* countWindow = new UIItemDropCntWnd;
    countWindow->Create(182, 46);
    host.windows[UIItemDropCntWnd::kWindowId] = countWindow;
    auto window = Made(new UIItemWnd, 280, 230);
    view.drag.m_kind = kDragFromStorage;
    view.drag.m_index = 9;
    view.drag.m_count = 1;
    // A single piece is taken from the storage at once, and the window then ends the drag itself.
    window->OnDropItem(50, 50, &view.drag);
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_REQ_STORAGE_TAKE, {}, 9 }, { GMSG_END_DRAG, {}, 0 } }));
    host.modeMessages.clear();
    view.drag.m_count = 5;
    window->OnDropItem(50, 50, &view.drag);
    // With 5 in hand nothing is sent yet. The drag has to last until the count window is answered.
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(countWindow->GetPurpose(), 6);
    // With the exchange window open a drop only ends the drag.
    host.windows[31] = new InfoWndRecorder;
    window->OnDropItem(50, 50, &view.drag);
    // The drag still holds the stack of 5 that asked for a count a moment ago, so the open window
    // 31 is what changes the outcome.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
}

} // namespace
