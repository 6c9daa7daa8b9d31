// The vending windows: the set-up's checks and price formatting, the drops between the set-up,
// the source and the purchase lists, the own shop and the cart, the chat summaries, the sales
// log and the state records every vending window writes and reads.
#include "3dlib/dcbitmap.h"
#include "3dlib/textdc.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "itemdragview.h"
#include "itemlinkrecorder.h"
#include "nlib/replayblock.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/snaprect.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/window/windowreplayrecord.h"
#include "windows/contentshooks.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uimerchantitemlogwnd.h"
#include "windows/items/uimerchantitemmyshopwnd.h"
#include "windows/items/uimerchantitempurchasemsgwnd.h"
#include "windows/items/uimerchantitempurchasewnd.h"
#include "windows/items/uimerchantitemshopwnd.h"
#include "windows/items/uimerchantitemwnd.h"
#include "windows/items/uimerchantmirroritemwnd.h"
#include "windows/items/uimerchantshopmakewnd.h"
#include "windows/items/vendingrules.h"
#include "windows/items/vendingsummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Price and sale price are equal, so an item shows no discount unless a test changes one of them.
// Type 3 stands for goods that stack, and the tests pass 4 for a piece of equipment.
SItemInfo VendingItem(int index, int itemId, int count, int price = 0, int type = 3)
{
    SItemInfo item;
    item.m_index = index;
    item.SetItemId(itemId);
    item.m_count = count;
    item.m_price = price;
    item.m_salePrice = price;
    item.m_itemType = type;
    item.m_isIdentified = 1;
    return item;
}

// The store backup as the set-up and own-shop windows call it.
class RecordingBackup final : public IStoreBackup {
public:
    // Notes the store type and delivers nothing. A test plays the answer itself by filling entries
    // and calling ApplyBackup on the window.
    void Load(std::uint32_t, std::uint32_t, const std::string&, int storeType) override { loads.push_back(storeType); }
    void Save(int storeType) override { saves.push_back(storeType); }
    std::vector<SItemInfo> ApplyToMakeList(bool, int rowCount) override
    {
        // Cuts the entries to the window's rows and never adds any: 7 entries for 5 rows leave 5.
        // A negative row count is taken as 0 before the conversion to an unsigned size, where it
        // would become huge.
        entries.resize(std::min(entries.size(), static_cast<std::size_t>(std::max(rowCount, 0))));
        return entries;
    }
    void ClearItems() override { entries.clear(); }

    std::vector<int> loads;
    std::vector<int> saves;
    std::vector<SItemInfo> entries;
};

// A window created at its factory size, as the window manager makes it.
UIWindow* Created(UIWindow* window, int width, int height)
{
    window->Create(width, height);
    return window;
}

// Fixture for the vending windows. They talk to each other through the lists in the client state,
// through messages the state sends to a window id, and through the drag held by the view, while
// the host records boxes, chat lines and game mode messages. The lists and hooks are global, so
// the destructor has to undo all that a test may have filled in.
class VendingTest : public ::testing::Test {
protected:
    VendingTest()
    {
        LoadMsgStringTable();
        m_screenHeight = g_screenHeight;
        // The windows work out how many rows fit from the screen height, so the expected row
        // counts hold for 600 and not for whatever height was set before.
        g_screenHeight = 600;
        // These two requests carry the shop's title as text. Naming them here lets the host keep
        // that text along with the message id.
        host.textModeMessages = { GMSG_REQ_VENDING_OPEN, GMSG_REQ_BUYING_OPEN };
        host.factories[257] = [] { return Created(new UIMerchantItemLogWnd(0), 450, 152); };
        host.factories[230] = [] { return Created(new UIMerchantItemPurchaseMSGWnd, 300, 150); };
        s_host = &host;
        // The current hooks are read, one entry is changed, and the set is written back, so the
        // other hooks stay as they were. The destructor does the same.
        SClientStateHooks hooks = ClientStateHooks();
        // Client state changes reach a window by its id, and an id with no window is passed over.
        // The hook captures nothing, so it finds the host through the static s_host.
        hooks.sendWindowMsg = [](int windowId, int message, int value1) {
            if (UIWindow* window = s_host->GetWindow(windowId)) {
                window->SendMsg(nullptr, message, value1, 0, 0, 0);
            }
        };
        SetClientStateHooks(hooks);
        SetStoreBackup(&backup);
    }
    ~VendingTest() override
    {
        // The backup and the host are members of this fixture, so the global pointers to them are
        // cleared before the members are destroyed.
        SetStoreBackup(nullptr);
        SClientStateHooks hooks = ClientStateHooks();
        hooks.sendWindowMsg = nullptr;
        SetClientStateHooks(hooks);
        s_host = nullptr;
        g_screenHeight = m_screenHeight;
        g_clientState.m_itemList.clear();
        g_clientState.ClearCartList();
        g_clientState.ClearMerchantLists();
        g_clientState.ClearMirrorList();
        g_clientState.ClearMyShopMakeList();
        g_clientState.ClearMyShopList();
        g_clientState.ClearMerchantPurchaseList();
        g_clientState.m_own.m_money = 0;
        g_clientState.m_noWarningPriceCheck = 0;
        // This flag goes back to 1, unlike its neighbours: showing the end button of an own shop
        // turns it to 0.
        g_clientState.m_noSoundEffectInItemSellWnd = 1;
        g_rememberedShopTitle.clear();
    }

    // A window made by id and owned by the host, created at its factory size.
    template <class Window> Window* Open(int id, Window* window, int width, int height)
    {
        window->Create(width, height);
        // The host's map holds plain pointers, so this assignment does not delete a window already
        // stored under the id. A test that reuses a taken id has to destroy the old window first.
        host.windows[id] = window;
        return window;
    }
    UIMerchantShopMakeWnd* OpenSetup(int kind)
    {
        // The slot counts limit the rows of the set-up and are set before the window is made: 13
        // for a sale (window 41), 5 for a buying store (window 174).
        g_clientState.m_sellShopSlotCount = 13;
        g_clientState.m_buyShopSlotCount = 5;
        return kind == 0 ? Open(41, new UIMerchantShopMakeWnd(0), 400, 260)
                         : Open(174, new UIMerchantShopMakeWnd(1), 360, 289);
    }
    void Drag(int kind, int index, int count, int type = 3)
    {
        // Emptied first, so no field of an earlier drag remains. A test can then deliver the drop
        // in two ways: message 38, for which the window asks the view for the current drag, or
        // OnDropItem, which gets the drag as an argument.
        view.drag = {};
        view.drag.m_kind = kind;
        view.drag.m_index = index;
        view.drag.m_count = count;
        view.drag.m_itemType = type;
    }
    // The texts keep the order of the boxes, so comparing the whole list also catches a box that
    // was asked twice.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const SInfoWndCall& box : host.boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }
    std::vector<int> ModeIds() const
    {
        std::vector<int> ids;
        for (const SInfoWndCall& call : host.modeMessages) {
            ids.push_back(call.id);
        }
        return ids;
    }

    InfoWndHost host;
    DragView view;
    RecordingBackup backup;

private:
    // Set for the life of one fixture, because the hook above has no other way to the host.
    static inline InfoWndHost* s_host = nullptr;
    int m_screenHeight = 0;
};

TEST(VendingRulesTest, CommissionGridSnapAndNumbers)
{
    struct SCommission {
        std::int64_t price, commission;
    };
    // Up to and including 10,000,000 there is no commission; above it 5 percent of the whole price
    // is taken and the fraction dropped. 10,000,001 gives 500,000.05 and so 500,000. Five times
    // the largest 32-bit price no longer fits 32 bits, hence the 64-bit values.
    for (const SCommission row : { SCommission { 10000000, 0 }, SCommission { 10000001, 500000 },
             SCommission { 20000000, 1000000 }, SCommission { 2147483647, 107374182 } }) {
        EXPECT_EQ(VendingCommission(row.price), row.commission) << row.price;
    }
    // The same commission is taken off an amount, 10,000,001 - 500,000, or added on top,
    // 20,000,000 + 1,000,000.
    EXPECT_EQ(10000001 - VendingCommission(10000001), 9500001);
    EXPECT_EQ(2147483647 - VendingCommission(2147483647), 2040109465);
    EXPECT_EQ(20000000 + VendingCommission(20000000), 21000000);

    // Both sides move in steps of 32, the width from 248 to 312 and the height from 120 to 216.
    // 300 x 200 goes down to 280 x 184, while 232 x 119 is lifted to the smallest size.
    EXPECT_EQ(SnapVendingGridSize(300, 200), (SVendingGridSize { 280, 184 }));
    EXPECT_EQ(SnapVendingGridSize(232, 119), (SVendingGridSize { 248, 120 }));
    EXPECT_EQ(SnapVendingGridSize(999, 999), (SVendingGridSize { 312, 216 }));

    // Commas are skipped, an empty text counts as 0, and too many digits stop at the largest
    // 64-bit value instead of overflowing.
    EXPECT_EQ(ReadVendingNumber("1,000,000"), 1000000);
    EXPECT_EQ(ReadVendingNumber(""), 0);
    EXPECT_EQ(ReadVendingNumber("99999999999999999999"), INT64_MAX);
    // A letter, a sign or a space makes the whole text invalid and gives no value, which differs
    // from 0. A caller therefore never receives a negative number from a typed price.
    for (const char* bad : { "12a", "-5", "1 2", "x" }) {
        EXPECT_FALSE(ReadVendingNumber(bad)) << bad;
    }
}

TEST(VendingRulesTest, TheCountdownTurnsRedAtSixtySecondsAndEndsAcrossTheClockWrap)
{
    LoadMsgStringTable();
    SVendingCountdown countdown;
    // The clock wraps 30,001 ms after this start, so start + 60000 reads 29,999. The remaining
    // time has to come from an unsigned difference, because comparing the two times would say that
    // the end had long passed or not yet begun.
    const std::uint32_t start = 0xFFFFFFFFu - 30000;
    countdown.Start(start, CountdownLengthMs(120));
    EXPECT_EQ(countdown.RemainingMs(start), 120000u);
    // 60,001 ms are left here and the text is still black. At exactly 60,000 it turns red, so the
    // limit itself belongs to the red part.
    EXPECT_EQ(CountdownColor(countdown.RemainingMs(start + 59999)), 0x000000u);
    const std::uint32_t wrapped = start + 60000; // past the wrap
    EXPECT_LT(wrapped, start);
    EXPECT_EQ(countdown.RemainingMs(wrapped), 60000u);
    EXPECT_EQ(CountdownColor(countdown.RemainingMs(wrapped)), 0x0000FFu);
    EXPECT_EQ(countdown.RemainingMs(start + 120000), 0u);
    // Long after the end the result stays 0. Subtracting the elapsed 500,000 ms from the length of
    // 120,000 without a check would wrap to a huge time.
    EXPECT_EQ(countdown.RemainingMs(start + 500000), 0u);
    // 2 days, 3 hours, 4 minutes and 5 seconds are 183,845 seconds. The milliseconds still fit 32
    // bits, and hours from 24 on are carried into the days.
    EXPECT_EQ(FormatCountdown(((2 * 24 + 3) * 3600 + 4 * 60 + 5) * 1000u), FormatMsg(2927, 2, 3, 4, 5));
    SVendingCountdown none;
    // A countdown of length 0 is over as soon as it starts.
    none.Start(start, 0);
    EXPECT_EQ(none.RemainingMs(start), 0u);
}

TEST(VendingSummaryTest, SaleAndBuyListsAreGoldenLines)
{
    LoadMsgStringTable();
    const std::vector<SItemInfo> items { VendingItem(2, 501, 1), VendingItem(3, 502, 1) };
    const std::string first = VendingSaleItemName(items[0]);
    const std::string second = VendingSaleItemName(items[1]);
    // The prices come as typed, with or without commas, one for each item. The second lies one
    // above the top sale price of 1,000,000,000, so the line shows the limit, and its commission
    // is 5 percent of that: 50,000,000.
    const std::vector<std::string> prices { "20,000,000", "1000000001" };
    const std::string money = "                                          Current Dazo : 1,234 Z";
    // Guards the literal above: 42 spaces push the money line to the right, and one lost while
    // editing would otherwise be hard to see.
    EXPECT_EQ(money.find("Current"), 42u);
    EXPECT_EQ(SaleListLines(items, prices, 1234),
        (std::vector<SVendingChatLine> {
            { "======================  SALE LIST  ======================", 0x96FFFF },
            { "    " + first + "  :  20,000,000  Dazo", 0x5AFFFF },
            { "Commission : 1 EA = 1,000,000 Dazo", 0x5AFFFF },
            { "    " + second + "  :  1,000,000,000  Dazo", 0x5AFFFF },
            { "Commission : 1 EA = 50,000,000 Dazo", 0x5AFFFF },
            { money, 0x78FFFF },
            { "============================ ============================", 0x96FFFF } }));
    // A price that is not a number prints 0.
    const std::vector<std::string> broken { "abc" };
    // The item list is cut to one entry, because the prices are matched to the items by position
    // and there is one price.
    EXPECT_EQ(SaleListLines(std::span(items).first(1), broken, 0)[1].text, "    " + first + "  :  0  Dazo");

    // Both values lie one above their limits: the price is cut to 99,990,000 and the count to
    // 9,999. The commission is for one piece at the cut price, 5 percent of 99,990,000 =
    // 4,999,500.
    const std::vector<std::string> buyPrices { "99990001", "500" };
    const std::vector<std::string> counts { "10000", "12" };
    const auto lines = BuyListLines(items, buyPrices, counts, 0);
    // Head, two lines for each of the two items, the money and the foot make seven.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].text, "======================  BUY LIST  ======================");
    EXPECT_EQ(lines[1], (SVendingChatLine { FormatMsg(1732, items[0].GetBaseName(), "99,990,000", "9,999"), 0x5AFFFF }));
    EXPECT_EQ(lines[2].text, "Commission : 1 EA = 4,999,500 Dazo");
    EXPECT_EQ(lines[3].text, FormatMsg(1732, items[1].GetBaseName(), "500", "12"));
}

// One row of the set-up OK table: what the window holds and what OK answers.
struct SOkCase {
    // One case of the table below. The name goes into the trace, so a failing row can be told from
    // the others.
    const char* name;
    int kind;
    int items; // prepared items 1, 2, ... (item ids 501, 502, ...)
    // Texts as a player would type them, since OK has to read and check them. Counts stay empty
    // for a sale, whose rows have no count field.
    std::vector<const char*> prices;
    std::vector<const char*> counts;
    const char* budget;
    const char* title;
    bool priceCheckOff;
    bool unidentified;
    // 170 agrees to a box and 171 declines. The rows that expect a question answer 171, so the
    // shop must stay closed.
    int answer; // the answer to every yes/no box
    // Called after OK was pressed, so each row builds its expected texts from the message and item
    // tables itself.
    std::function<std::vector<std::string>()> boxes;
    int modeMessage; // 0: none
};

TEST_F(VendingTest, OkChecksEveryRowAndOpensTheShopOnlyWhenAllPass)
{
    // 1,000 is the most a budget may be here: the row with 1001 fails by one.
    g_clientState.m_own.m_money = 1000;
    const auto msg = [](int id) { return std::string(GetMsgString(id)); };
    const auto named = [](int id, int itemId) { return FormatMsg(id, VendingItem(1, itemId, 1).GetFullName()); };
    // Each refused row breaks one rule and keeps the rest valid, so its box names the check that
    // stopped it. Two prices above 1,000,000,000 give one question, not two. In the row past
    // int32, a single entry of 99,990,000 x 9,000 is already far above 2,147,483,647, so the sum
    // has to be made in 64 bits.
    const std::vector<SOkCase> cases {
        { "sale empty", 0, 0, {}, {}, "", "t", true, false, 170, [&] { return std::vector { msg(2494) }; }, 0 },
        { "buy empty", 1, 0, {}, {}, "1", "t", true, false, 170, [&] { return std::vector { msg(1724) }; }, 0 },
        { "unidentified", 0, 1, { "5" }, {}, "", "t", true, true, 170, [&] { return std::vector { msg(603) }; },
            0 },
        { "zero asks", 0, 1, { "0" }, {}, "", "t", true, false, 171, [&] { return std::vector { msg(604) }; }, 0 },
        { "high asks once", 0, 2, { "1000000001", "1,500,000,000" }, {}, "", "t", true, false, 171,
            [&] { return std::vector { msg(2467) }; }, 0 },
        { "not a number", 0, 1, { "12x" }, {}, "", "t", true, false, 170, [&] { return std::vector { msg(602) }; },
            0 },
        { "buy top price", 1, 1, { "99990000" }, { "1" }, "1", "t", true, false, 170,
            [&] { return std::vector<std::string> {}; }, GMSG_REQ_BUYING_OPEN },
        { "buy price too high", 1, 1, { "99990001" }, { "1" }, "1", "t", true, false, 170,
            [&] { return std::vector { named(1726, 501) }; }, 0 },
        { "buy count 0", 1, 1, { "5" }, { "0" }, "1", "t", true, false, 170,
            [&] { return std::vector { named(1727, 501) }; }, 0 },
        { "buy count held", 1, 1, { "5" }, { "9999" }, "1", "t", true, false, 170,
            [&] { return std::vector { named(1728, 501) }; }, 0 },
        { "budget 0", 1, 1, { "5" }, { "1" }, "0", "t", true, false, 170, [&] { return std::vector { msg(1730) }; },
            0 },
        { "budget above money", 1, 1, { "5" }, { "1" }, "1001", "t", true, false, 170,
            [&] { return std::vector { msg(1731) }; }, 0 },
        { "sum past int32", 1, 2, { "99990000", "99990000" }, { "9000", "9000" }, "1", "t", true, false, 170,
            [&] { return std::vector { msg(1870) }; }, 0 },
        { "empty title", 0, 1, { "5" }, {}, "", "", true, false, 170, [&] { return std::vector { msg(225) }; }, 0 },
        { "sale opens", 0, 2, { "1,000", "20" }, {}, "", "shop", true, false, 170,
            [&] { return std::vector<std::string> {}; }, GMSG_REQ_VENDING_OPEN },
    };
    for (const SOkCase& row : cases) {
        SCOPED_TRACE(row.name);
        host.boxes.clear();
        host.modeMessages.clear();
        host.boxAnswer = row.answer;
        // The held piece matters to the row that wants 9,999 of item 501: 9,999 + 1 passes the
        // limit of 9,999, although the typed count alone is allowed.
        g_clientState.m_itemList = { VendingItem(90, 501, 1) }; // one piece held already
        g_clientState.m_noWarningPriceCheck = row.priceCheckOff ? 1 : 0;
        UIMerchantShopMakeWnd* window = OpenSetup(row.kind);
        for (int n = 0; n < row.items; ++n) {
            SItemInfo item = VendingItem(n + 1, 501 + n, 1);
            item.m_isIdentified = row.unidentified ? 0 : 1;
            g_clientState.AddMyShopMakeItem(item, row.kind == 1, 0);
        }
        // The window takes over the prepared items with message 23. It comes before the typing, so
        // that the fields written to belong to rows with an item.
        window->SendMsg(nullptr, 23, 0, 0, 0, 0);
        for (std::size_t n = 0; n < row.prices.size(); ++n) {
            window->PriceEdit(static_cast<int>(n))->SetText(row.prices[n]);
        }
        for (std::size_t n = 0; n < row.counts.size(); ++n) {
            window->CountEdit(static_cast<int>(n))->SetText(row.counts[n]);
        }
        // The sale window has no budget field and returns null.
        if (window->BudgetEdit()) {
            window->BudgetEdit()->SetText(row.budget);
        }
        window->TitleEdit()->SetText(row.title);
        // Button 167 is OK. It checks the rows, shows a box for what it refuses, and sends the
        // opening request when all is in order.
        window->SendMsg(nullptr, 6, 167, 0, 0, 0);
        EXPECT_EQ(BoxTexts(), row.boxes());
        const std::vector<int> expected = row.modeMessage == 0 ? std::vector<int> {} : std::vector { row.modeMessage };
        EXPECT_EQ(ModeIds(), expected);
        // OK writes the typed values into the prepared items before it sends the request: the text
        // 1,000 becomes the number 1000 in both price fields. The title is kept as well, for a
        // later restore from the backup.
        if (row.modeMessage == GMSG_REQ_VENDING_OPEN) {
            EXPECT_EQ(host.modeMessages[0].text, "shop");
            EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_price, 1000);
            EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_salePrice, 1000);
            EXPECT_EQ(g_rememberedShopTitle, "shop");
        }
        // 99,990,000 is the highest buying price accepted, so it has to arrive without being cut.
        if (row.modeMessage == GMSG_REQ_BUYING_OPEN) {
            EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_price, 99990000);
            EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_count, 1);
        }
        host.DeleteWindow(row.kind == 0 ? 41 : 174);
    }
}

// A replay recorded while a shop opens keeps the shop's title: one title record (907, window
// id, the kind, the title in 100 bytes) per opening or reopening, none while nothing records.
TEST_F(VendingTest, OpeningAShopRecordsItsTitleWhileAReplayIsRecorded)
{
    // The title record leaves through the hooks of the real window manager, so this test needs an
    // instance next to the recording host.
    UIWindowMgr::CreateInstance();
    bool recording = false;
    std::vector<std::pair<std::vector<std::uint8_t>, char>> written;
    SWindowMgrHooks hooks;
    // Captured by reference, so the test can switch recording on between two openings without
    // setting the hooks again.
    hooks.isReplayRecording = [&recording] { return recording; };
    hooks.recordReplayEvent = [&written](std::span<const std::uint8_t> bytes, char mode) {
        written.push_back({ { bytes.begin(), bytes.end() }, mode });
    };
    g_WindowMgr->SetHooks(hooks);
    const auto open = [&](int kind) {
        UIMerchantShopMakeWnd* window = OpenSetup(kind);
        // The record begins with the window id, which making the window by hand does not set. With
        // another id the comparison with 41 and 174 would fail.
        window->SetId(kind == 0 ? 41 : 174); // as the factory names it
        // Both openings use item index 1, so the list is emptied to start with one prepared item
        // every time.
        g_clientState.ClearMyShopMakeList();
        g_clientState.AddMyShopMakeItem(VendingItem(1, 501, 1), kind == 1, 0);
        window->SendMsg(nullptr, 23, 0, 0, 0, 0);
        window->PriceEdit(0)->SetText("20");
        if (window->CountEdit(0)) {
            window->CountEdit(0)->SetText("1");
        }
        if (window->BudgetEdit()) {
            window->BudgetEdit()->SetText("100");
        }
        window->TitleEdit()->SetText("Fresh fish");
        window->SendMsg(nullptr, 6, 167, 0, 0, 0);
        return window;
    };
    g_clientState.m_own.m_money = 1000;
    open(0);
    host.DeleteWindow(41);
    EXPECT_TRUE(written.empty()) << "nothing records";
    recording = true;
    open(0);
    // The sale shop gives the first record, this opening the second and the reopen request the
    // third.
    open(1)->SendReopenRequest();
    ASSERT_EQ(written.size(), 3u);
    const std::vector<std::uint8_t> title = windowreplay::MakeShopTitle(41, 0, "Fresh fish");
    EXPECT_EQ(written[0].first, title);
    EXPECT_EQ(written[0].second, '*');
    EXPECT_EQ(written[1].first, windowreplay::MakeShopTitle(174, 1, "Fresh fish"));
    EXPECT_EQ(written[2].first, written[1].first) << "a reopened store records its title too";
    host.DeleteWindow(41);
    host.DeleteWindow(174);
    // The windows are deleted before the manager, so none is left that could still reach for it.
    UIWindowMgr::DestroyInstance();
}

TEST_F(VendingTest, LivePriceFormattingSurvivesTheWindowBeingDeletedDuringItsBox)
{
    g_clientState.AddMirrorItem(VendingItem(5, 501, 3), 0, 0);
    // Window 42 is the source list the set-up works with. A recorder in its place takes the
    // messages without acting on them.
    host.windows[42] = new InfoWndRecorder;
    UIMerchantShopMakeWnd* window = OpenSetup(0);
    Drag(kDragFromVendingSource, 5, 1);
    window->OnDropItem(0, 0, &view.drag);
    UIEditCtrl* price = window->PriceEdit(0);
    // A successful drop moves the input to the price of the new row, and that field is enabled so
    // that the price can be typed at once.
    ASSERT_EQ(host.focus, price);
    EXPECT_FALSE(price->IsDisabled());
    window->OnProcess();
    EXPECT_EQ(window->GetFocusedRow(), 0);

    // The text is checked once a frame in OnProcess, not at each key. The commas make it longer,
    // so the caret moves to the end, position 9.
    price->SetText("1000000");
    window->OnProcess();
    EXPECT_EQ(price->GetText(), "1,000,000");
    EXPECT_EQ(price->GetCaret(), 9);
    // The letter makes the text invalid: the frame shows box 602 and puts the last valid text
    // back, so the typed price is not lost.
    price->SetText("1,000,000x");
    window->OnProcess();
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { GetMsgString(602) });
    EXPECT_EQ(price->GetText(), "1,000,000");

    host.boxes.clear();
    host.boxAnswer = 170;
    // A box runs frames of its own while it waits. The nested OnProcess finds the same price above
    // the limit and must not ask again, and then the window is deleted under the call that opened
    // the box.
    host.duringBox = [&] {
        window->OnProcess(); // a frame under the box asks nothing more
        host.DeleteWindow(41);
    };
    price->SetText("1000000001");
    {
        // The scope keeps the deleted window in memory until it ends, which is why the price field
        // can still be read after the box has returned. The read has to stay inside these braces.
        UIDispatchScope frame;
        window->OnProcess();
        EXPECT_EQ(price->GetText(), "1,000,000,000");
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { GetMsgString(2467) });
}

TEST_F(VendingTest, DropsIntoTheSetupCapAtThirtyThousandAndFillOnlyPreparedSlotsWhenFull)
{
    host.windows[42] = new InfoWndRecorder;
    UIMerchantShopMakeWnd* window = OpenSetup(0);
    // With 29,999 prepared, one more piece reaches the limit of 30,000. Of the five dragged pieces
    // one moves, so the source goes from 10 to 9 and the chat names the limit.
    g_clientState.AddMyShopMakeItem(VendingItem(5, 501, 29999), false, 0);
    g_clientState.AddMirrorItem(VendingItem(5, 501, 10), 0, 0);
    Drag(kDragFromVendingSource, 5, 5);
    window->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetMyShopMakeCountByIndex(5), 30000);
    EXPECT_EQ(g_clientState.GetMirrorCountByIndex(5), 9);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, FormatMsg(1705, 30000), 0x0000FF } }));
    // The drag ends even when the drop was cut, so no item stays on the pointer.
    EXPECT_EQ(host.modeMessages.back().id, GMSG_END_DRAG);

    // Thirteen rows filled: only a slot index already prepared takes more.
    g_clientState.ClearMyShopMakeList();
    for (int n = 1; n <= 13; ++n) {
        g_clientState.AddMyShopMakeItem(VendingItem(n, 600 + n, 1), false, 0);
    }
    g_clientState.AddMirrorItem(VendingItem(20, 700, 4), 0, 0);
    g_clientState.AddMirrorItem(VendingItem(3, 603, 4), 0, 0);
    // Index 20 has no row yet and all 13 slots are taken, so nothing is added. Index 3 already has
    // a row, where 1 + 2 = 3 pieces fit.
    Drag(kDragFromVendingSource, 20, 1);
    window->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetMyShopMakeItemCount(), 13);
    Drag(kDragFromVendingSource, 3, 2);
    window->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetMyShopMakeCountByIndex(3), 3);

    // The buying store takes one piece per drop and refuses a duplicate.
    host.windows[175] = new InfoWndRecorder;
    UIMerchantShopMakeWnd* buying = OpenSetup(1);
    g_clientState.AddMirrorItem(VendingItem(30, 800, 5), 1, 0);
    // Five pieces are dragged and one arrives, because in a buying store the count to buy is typed
    // in the row.
    Drag(kDragFromVendingSource2, 30, 5);
    buying->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.FindMyShopMakeItem(30).m_count, 1);
    // The item is put back into the source list and the same drag is dropped again. The refusal
    // therefore comes from the row that already holds index 30, not from an empty source.
    g_clientState.AddMirrorItem(VendingItem(30, 800, 5), 1, 0);
    buying->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { GetMsgString(1729) });
}

TEST_F(VendingTest, RemovingARowMovesThePricesUpAndTheRowsFollowTheScreen)
{
    host.windows[42] = new InfoWndRecorder;
    UIMerchantShopMakeWnd* window = OpenSetup(0);
    for (int n = 1; n <= 4; ++n) {
        g_clientState.AddMyShopMakeItem(VendingItem(n, 500 + n, 1), false, 0);
    }
    window->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Prices of 100, 200, 300 and 400 tell the rows apart, so it shows which price moved where.
    for (int row = 0; row < 4; ++row) {
        window->PriceEdit(row)->SetText(std::to_string((row + 1) * 100));
    }
    // The source window takes row 2's stack back: the client state tells 41 of row 2.
    auto* source = new UIMerchantMirrorItemWnd(0);
    // The recorder is destroyed before the real source window takes over id 42, because the map
    // would drop the pointer without deleting the window.
    UIWindow::Destroy(host.windows[42]);
    Open(42, source, 280, 120);
    Drag(kDragFromVendingSetup, 2, 1);
    // The drop on the source window changes the client state, and the state's hook sends the
    // message on to window 41. The set-up learns of the removed row without being called here.
    source->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(window->Items().size(), 3u);
    EXPECT_EQ(window->PriceEdit(0)->GetText(), "100");
    // The price 200 leaves with its item and the later prices move up one row. The freed last
    // field gets 0 and is disabled, and the input goes to the row that took the place of the
    // removed one.
    EXPECT_EQ(window->PriceEdit(1)->GetText(), "300");
    EXPECT_EQ(window->PriceEdit(2)->GetText(), "400");
    EXPECT_EQ(window->PriceEdit(3)->GetText(), "0");
    EXPECT_TRUE(window->PriceEdit(3)->IsDisabled());
    EXPECT_EQ(host.focus, window->PriceEdit(1));
    EXPECT_EQ(g_clientState.GetMirrorCountByIndex(2), 1);

    // Base height 260 - 4 x 42 = 92: a 600-high screen fits 12 rows.
    for (int n = 10; n < 30; ++n) {
        g_clientState.AddMyShopMakeItem(VendingItem(n, 500 + n, 1), false, 0);
    }
    window->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // 92 + 12 x 42 = 596 fits a height of 600, while a thirteenth row would need 638.
    EXPECT_EQ(window->GetRowsThatFit(), 12);
    EXPECT_EQ(window->GetHeight(), 92 + 42 * 12);
    EXPECT_TRUE(window->IsScrollable());
    // Messages 10 and 9 are the two directions of the wheel. The answer is the number of rows
    // really moved: three down, three back up, and 0 once the list is at its top.
    EXPECT_EQ(window->SendMsg(nullptr, 10, 0, 0, 0, 0), 3);
    EXPECT_EQ(window->SendMsg(nullptr, 9, 0, 0, 0, 0), -3);
    EXPECT_EQ(window->SendMsg(nullptr, 9, 0, 0, 0, 0), 0);
    // One row needs 92 + 42 = 134 and does not fit a height of 100, yet one row is kept so that
    // the window stays usable.
    g_screenHeight = 100;
    window->UpdateRows();
    EXPECT_EQ(window->GetRowsThatFit(), 1);
}

TEST_F(VendingTest, TheStoreBackupFillsOneRowPerEntryWithClampedValues)
{
    host.windows[175] = new InfoWndRecorder;
    UIMerchantShopMakeWnd* window = OpenSetup(1);
    window->AddBuyingStoreButton();
    window->SendMsg(nullptr, 6, 543, 0, 0, 0);
    // The button asks the backup for store type 1 and is disabled until the answer arrives, so a
    // second press cannot ask again.
    EXPECT_EQ(backup.loads, std::vector<int> { 1 });
    EXPECT_TRUE(window->BackupButton()->IsDisabled());
    window->ApplyBackup();
    EXPECT_FALSE(window->BackupButton()->IsDisabled()) << "no remembered title: only the button comes back";
    EXPECT_EQ(window->TitleEdit()->GetText(), "");

    // ApplyBackup fills the window when a title is remembered. In the run before there was none,
    // so only the button came back.
    g_rememberedShopTitle = "Saved";
    for (int n = 0; n < 7; ++n) {
        // Seven entries for five slots, with values out of range on purpose: the price -5 becomes
        // 0 and the count 20,000 becomes 9,999. Row 4, the last that fits, keeps its price of 100
        // x 5 = 500.
        backup.entries.push_back(VendingItem(n + 1, 501 + n, n == 1 ? 20000 : 2, n == 0 ? -5 : 100 * (n + 1)));
    }
    window->SendMsg(nullptr, 6, 543, 0, 0, 0);
    window->ApplyBackup();
    EXPECT_EQ(window->TitleEdit()->GetText(), "Saved");
    EXPECT_EQ(window->PriceEdit(0)->GetText(), "0");
    EXPECT_EQ(window->CountEdit(1)->GetText(), "9999");
    EXPECT_EQ(window->PriceEdit(4)->GetText(), "500");
    // The window clears the backup after taking it over, so the same entries are not applied
    // twice.
    EXPECT_TRUE(backup.entries.empty());
    EXPECT_FALSE(window->BackupButton()->IsDisabled());
}

TEST_F(VendingTest, SourceWindowResizesByTheSharedRule)
{
    auto* source = Open(42, new UIMerchantMirrorItemWnd(0), 280, 120);
    // Columns and rows follow from the snapped size: (280 - 56) / 32 = 7 columns and (184 - 56) /
    // 32 = 4 rows. The smallest size gives 6 and 2.
    source->SendMsg(nullptr, 14, 7, 300, 200, 0);
    EXPECT_EQ(source->GetWidth(), 280);
    EXPECT_EQ(source->GetHeight(), 184);
    EXPECT_EQ(source->GetColumnCount(), 7);
    EXPECT_EQ(source->GetRowCount(), 4);
    source->SendMsg(nullptr, 14, 7, 232, 119, 0);
    EXPECT_EQ(source->GetWidth(), 248);
    EXPECT_EQ(source->GetHeight(), 120);
    EXPECT_EQ(source->GetColumnCount(), 6);
    EXPECT_EQ(source->GetRowCount(), 2);
}

// A resize by the grip takes the grip and the scroll bar to the new right edge and records the
// new rectangle for snapping.
TEST_F(VendingTest, ListWindowsFollowTheirGripAndSnapToTheirNewRectangle)
{
    UIWindowMgr::CreateInstance();
    // Changed for the length of this test and put back at its end, since the client state is
    // shared with the other tests.
    const int cmdWindow = std::exchange(g_clientState.m_cmdWindow, 1);
    const std::pair<const char*, std::function<UIVendingGridWnd*()>> makers[] = {
        { "browse sale", [] { return new UIMerchantItemShopWnd(0); } },
        { "browse buy", [] { return new UIMerchantItemShopWnd(1); } },
        { "purchase", [] { return new UIMerchantItemPurchaseWnd(0); } },
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        std::unique_ptr<UIVendingGridWnd, InfoWndDeleter> shown(make());
        shown->Create(280, 120);
        // The height of 248 passes the 216 at which the source window stops, so the three list
        // windows follow a larger limit of their own.
        shown->SendMsg(nullptr, 14, 3, 312, 248, 0);
        ASSERT_EQ(shown->GetWidth(), 312);
        ASSERT_EQ(shown->GetHeight(), 248);
        // The bar stands 15 pixels from the right edge and is 38 shorter than the window. Both
        // have to be worked out again after the resize, or the bar would stay at the old width of
        // 280.
        EXPECT_EQ(shown->ScrollBar()->GetX(), 312 - 15);
        EXPECT_EQ(shown->ScrollBar()->GetHeight(), 248 - 38);
        SnapRect expected;
        expected.Set(0, 0, 312, 248);
        const SnapRect* snapped = g_WindowMgr->FindSnapRect(shown.get());
        ASSERT_NE(snapped, nullptr);
        EXPECT_EQ(*snapped, expected);
        // The manager keeps the rectangle under the window's address, so it is removed before the
        // window is deleted at the end of the turn.
        g_WindowMgr->RemoveSnapRect(shown.get());
    }
    g_clientState.m_cmdWindow = cmdWindow;
    UIWindowMgr::DestroyInstance();
}

TEST_F(VendingTest, BuyingCutsCountsToTheShopAndRefusesWhatCannotBePaid)
{
    g_clientState.m_own.m_money = 1000000;
    g_clientState.AddMerchantItem(VendingItem(4, 501, 7, 10));
    // Three pieces are in the list already. Dropping 10 more would make 13, so the count is cut to
    // the 7 the shop holds and the chat names that number.
    g_clientState.AddMerchantPurchaseItem(VendingItem(4, 501, 3, 10));
    auto* purchase = Open(44, new UIMerchantItemPurchaseWnd(0), 280, 120);
    Drag(kDragFromVendingShop, 4, 10);
    purchase->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCountByIndex(4), 7);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, FormatMsg(1706, 7), 0x0000FF } }));

    // A piece of equipment comes once.
    g_clientState.AddMerchantItem(VendingItem(6, 1201, 1, 10, 4));
    // Type 4 marks equipment. The second drop is answered in the chat, and the count stays at 1.
    Drag(kDragFromVendingShop, 6, 1, 4);
    purchase->OnDropItem(0, 0, &view.drag);
    purchase->OnDropItem(0, 0, &view.drag);
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCountByIndex(6), 1);
    EXPECT_EQ(host.ChatLines().back().text, GetMsgString(119));

    // Buy: the confirmation shows the total, and its buy button asks the game mode.
    host.managerMessages.clear();
    // Message 28 brings the two numbers that identify the shop. The first, 77, comes back as the
    // value of the buy request below.
    purchase->SendMsg(nullptr, 28, 77, 88, 0, 0);
    purchase->SendMsg(nullptr, 6, 167, 0, 0, 0);
    auto* ask = static_cast<UIMerchantItemPurchaseMSGWnd*>(host.GetWindow(230));
    ASSERT_NE(ask, nullptr);
    // 7 x 10 for the stack and 1 x 10 for the equipment give 80.
    EXPECT_EQ(ask->TotalText()->GetFullText(), std::string("80") + GetMsgString(2328));
    ask->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.modeMessages.back(), (SInfoWndCall { GMSG_REQ_VENDING_BUY, "", 77 }));
    // The list is emptied once the request has gone out, so the same purchase cannot be sent
    // twice.
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCount(), 0);

    // A buying store with 1,000 left refuses a list worth 1,001; money that would overflow
    // refuses the drop.
    auto* browse = Open(177, new UIMerchantItemShopWnd(1), 350, 120);
    // Message 119 sets the money the buying store has left. Window 177 holds it and the sell list
    // in window 178 checks against it, so both have to be open for the refusal.
    browse->SendMsg(nullptr, 119, 1000, 0, 0, 0);
    auto* selling = Open(178, new UIMerchantItemPurchaseWnd(1), 280, 120);
    g_clientState.AddMerchantPurchaseItem(VendingItem(8, 900, 1, 1001));
    host.boxes.clear();
    selling->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { GetMsgString(1740) });
    g_clientState.ClearMerchantPurchaseList();
    // 2,147,483,000 + 1,000 is 353 above the largest 32-bit value. The sale would bring in more
    // money than can be held, so the drop is refused with a chat line and the list stays empty.
    g_clientState.m_own.m_money = 2147483000;
    g_clientState.AddMerchantItem(VendingItem(1, 950, 5, 1000));
    g_clientState.AddMirrorItem(VendingItem(12, 950, 5), 2, 0);
    Drag(kDragFromVendingSource3, 12, 1);
    selling->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(host.ChatLines().back().text, GetMsgString(694));
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCount(), 0);
}

// The browse window drags one piece at a time; a stack dropped on the purchase list asks how
// many to take, and the typed count goes in, bounded only by what the shop holds.
TEST_F(VendingTest, AStackFromTheShopAsksHowManyToBuy)
{
    g_clientState.m_own.m_money = 1000000;
    g_clientState.AddMerchantItem(VendingItem(4, 501, 7, 10));
    auto* countWindow = new UIItemDropCntWnd;
    countWindow->Create(182, 46);
    countWindow->SetId(UIItemDropCntWnd::kWindowId);
    // The purchase list finds the count window by its id, so it is set up beforehand with the id
    // that belongs to it.
    host.windows[UIItemDropCntWnd::kWindowId] = countWindow;
    auto* purchase = Open(44, new UIMerchantItemPurchaseWnd(0), 280, 120);
    Drag(kDragFromVendingShop, 4, 1);
    purchase->OnDropItem(0, 0, &view.drag);
    // Purpose 12 tells the count window whom to answer: its OK then puts the typed number into the
    // purchase list. The drag held one piece, so the 5 that arrive come from the typed text.
    EXPECT_EQ(countWindow->GetPurpose(), 12);
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCount(), 0) << "nothing is taken before the count";
    countWindow->CountEdit()->SetText("5");
    countWindow->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetMerchantPurchaseCountByIndex(4), 5);
}

TEST_F(VendingTest, ShopListsOfAnyLengthKeepTheirWindowsWithinTheScreenAndScrollToTheLastRecord)
{
    struct SListWindow {
        const char* name;
        std::function<UIVendingGridWnd*()> make;
        int width;
        // A reference to the list this window shows: the shop's goods for browsing, the chosen
        // goods for a purchase. The test fills it directly, before the window is made.
        CClientState::ItemList& list;
    };
    const SListWindow windows[] = {
        { "browse sale", [] { return new UIMerchantItemShopWnd(0); }, 280, g_clientState.m_merchantItemList },
        { "browse buy", [] { return new UIMerchantItemShopWnd(1); }, 350, g_clientState.m_merchantItemList },
        { "purchase sale", [] { return new UIMerchantItemPurchaseWnd(0); }, 280, g_clientState.m_merchantPurchaseList },
        { "purchase buy", [] { return new UIMerchantItemPurchaseWnd(1); }, 280, g_clientState.m_merchantPurchaseList },
    };
    // A row per record and at least four, up to what the screen holds (600: 17 rows); the grip's
    // height rule (336) does not cut a shop of 13.
    struct SListSize {
        int records;
        int screenHeight;
        int wantHeight;
        int wantRows;
    };
    // The height is 56 + 32 per row. On 600 there is room for (600 - 56) / 32 = 17 rows, on 250
    // for 6. A height of 100 has room for one, but two rows are the least, so that window is
    // taller than the screen.
    const SListSize sizes[] = {
        { 0, 600, 184, 4 },
        { 6, 600, 248, 6 },
        { 8, 600, 312, 8 },
        { 13, 600, 472, 13 },
        { 60000, 600, 600, 17 },
        { 60000, 250, 248, 6 },
        { 60000, 100, 120, 2 },
    };
    for (const SListWindow& window : windows) {
        for (const SListSize& size : sizes) {
            SCOPED_TRACE(std::string(window.name) + ": " + std::to_string(size.records) + " records on a screen "
                + std::to_string(size.screenHeight) + " high");
            g_screenHeight = size.screenHeight;
            window.list.clear();
            for (int n = 1; n <= size.records; ++n) {
                window.list.push_back(VendingItem(n, 501, 1, 10));
            }
            std::unique_ptr<UIVendingGridWnd, InfoWndDeleter> shown(window.make());
            // Asks for a height of 120, and the window then chooses its own from the records. The
            // surface has to follow, or the drawing would go to a picture of the old size.
            shown->Create(window.width, 120);
            EXPECT_EQ(shown->GetHeight(), size.wantHeight);
            ASSERT_NE(shown->Surface(), nullptr);
            EXPECT_EQ(shown->Surface()->Width(), window.width);
            EXPECT_EQ(shown->Surface()->Height(), size.wantHeight);
            EXPECT_EQ(shown->GetRowCount(), size.wantRows);
            EXPECT_EQ(shown->Items().size(), std::size_t(size.records));
            // The bar counts the rows that are out of sight: 60,000 records with 17 rows give
            // 59,983, and a list that fits gives 0.
            const int range = std::max(0, size.records - size.wantRows);
            EXPECT_EQ(shown->ScrollBar()->GetRange(), range);
            EXPECT_EQ(shown->ScrollBar()->GetHeight(), size.wantHeight - 38);
            // The scroll bar's step as a thumb dragged to the end sends it.
            shown->SendMsg(shown->ScrollBar(), 7, size.records, 0, 0, 0);
            EXPECT_EQ(shown->GetFirstRow(), range);
            // One pixel inside the last visible row. After scrolling to the end it has to show the
            // last record, and an empty list answers -1.
            const int lastRowY = UIItemBaseWnd::kTitleHeight + UIItemBaseWnd::kSlotPitch * (size.wantRows - 1) + 1;
            EXPECT_EQ(shown->GetListIndexAt(UIItemBaseWnd::kGridLeft + 1, lastRowY),
                size.records > 0 ? size.records - 1 : -1);
        }
    }
}

// Each frame paints the list area anew: what an earlier frame left there (a row scrolled away)
// is covered by the colour chip's fill.
TEST_F(VendingTest, ListWindowsPaintTheirListAreaEveryFrame)
{
    const InterfacePictures pictures;
    pictures.Write("colorchip.bmp", 32, 8);
    const std::pair<const char*, std::function<UIWindow*()>> makers[] = {
        { "browse", [] { return new UIMerchantItemShopWnd(0); } },
        { "purchase", [] { return new UIMerchantItemPurchaseWnd(0); } },
        { "sales log", [] { return new UIMerchantItemLogWnd(0); } },
    };
    for (const auto& [name, make] : makers) {
        std::unique_ptr<UIWindow, InfoWndDeleter> shown(make());
        shown->Create(280, 184);
        // Fills the surface with a colour no drawing uses, so a pixel that is skipped still shows
        // it. The height is read from the window, which may have grown beyond the 184 asked for.
        std::fill_n(shown->Surface()->Pixels(), 280 * shown->GetHeight(), 0x123456u);
        shown->OnDraw();
        // The two points lie near the top and the bottom of the list area, clear of rows since the
        // lists are empty.
        for (const auto& [x, y] : { std::pair { 100, 30 }, std::pair { 250, 140 } }) {
            EXPECT_EQ(shown->Surface()->At(x, y) & 0xFFFFFF, 0x406080u) << name << " " << x << ", " << y;
        }
    }
}

// The set-up window's caption sits two pixels left of other title bars, and its body is one
// plain fill in the colour chip's cell (2, 2) without the framed band of other windows.
TEST_F(VendingTest, TheSetupTitleAndBodyArePlain)
{
    const InterfacePictures pictures;
    // One cell of the chip differs from the others: index 2 x 32 + 2 is column 2 of row 2. A fill
    // taken from any other cell would give 0x102030.
    std::vector<std::uint32_t> chip(32 * 8, 0x102030);
    chip[2 * 32 + 2] = 0x406080;
    pictures.Write("colorchip.bmp", 32, 8, chip);
    const FakeTextScope text;
    for (const int kind : { 0, 1 }) {
        UIMerchantShopMakeWnd* setup = OpenSetup(kind);
        std::fill_n(setup->Surface()->Pixels(), setup->GetWidth() * setup->GetHeight(), 0x123456u);
        FakeTextBackend::Log().clear();
        setup->OnDraw();
        const std::string caption = GetMsgString(kind == 0 ? 224 : 1720);
        std::vector<std::tuple<int, int, std::uint32_t>> captions;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // Texts below y 17 are outside the title bar and do not count as the caption, even
            // with the same wording.
            if (call.text == caption && call.y < 17) {
                captions.emplace_back(call.x, call.y, call.color);
            }
        }
        // The caption is written twice, white at (17, 4) and then black one pixel to the left and
        // above. The order matters, since the black text has to lie on top.
        EXPECT_EQ(captions, (std::vector<std::tuple<int, int, std::uint32_t>> { { 17, 4, 0xFFFFFF }, { 16, 3, 0 } }))
            << kind;
        // One point at the left edge and two just below the title bar, where a framed band would
        // show.
        for (const auto& [x, y] : { std::pair { 0, 60 }, std::pair { 100, 18 }, std::pair { 200, 21 } }) {
            EXPECT_EQ(setup->Surface()->At(x, y) & 0xFFFFFF, 0x406080u) << kind << ": " << x << ", " << y;
        }
        host.DeleteWindow(kind == 0 ? 41 : 174);
    }
}

// A shop the server reports as still open makes the window without a title message: the
// window starts with its kind's title.
TEST_F(VendingTest, TheOwnShopStartsWithItsKindsTitle)
{
    g_clientState.m_own.m_myShopTitle = "Mine";
    for (const auto& [kind, title] : { std::pair { 0, 3237 }, std::pair { 1, 1734 } }) {
        std::unique_ptr<UIMerchantItemMyShopWnd, InfoWndDeleter> shop(new UIMerchantItemMyShopWnd(kind));
        shop->Create(280, 120);
        EXPECT_EQ(shop->Title()->GetFullText(), GetMsgString(title)) << kind;
        // Message 36 announces the title. The window then puts its kind's prefix before the shop's
        // name; for the sale shop this is text 226 and no longer the starting text 3237.
        shop->SendMsg(nullptr, 36, 0, 0, 0, 0);
        EXPECT_EQ(shop->Title()->GetFullText(), GetMsgString(kind == 0 ? 226 : 1734) + std::string(" : Mine")) << kind;
    }
    g_clientState.m_own.m_myShopTitle.clear();
}

TEST_F(VendingTest, ClosingTheOwnShopShowsTheLogWhereItStoodAndSavesTheBackup)
{
    g_clientState.AddMyShopItem(VendingItem(1, 501, 1));
    auto* shop = Open(45, new UIMerchantItemMyShopWnd(0), 280, 120);
    shop->Move(33, 44);
    // Button 184 closes a running shop. The server is told first, then the trade windows close.
    // The log takes over the shop's position, the backup is saved under store type 0, and the own
    // shop's list is emptied.
    shop->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_VENDING_CLOSE, GMSG_CLOSE_TRADE_WINDOWS }));
    UIWindow* log = host.GetWindow(257);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetX(), 33);
    EXPECT_EQ(log->GetY(), 44);
    EXPECT_EQ(backup.saves, std::vector<int> { 0 });
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);
    EXPECT_EQ(host.GetWindow(45), nullptr);

    // An ended shop closes locally; its end button asks first and names the shop.
    host.modeMessages.clear();
    auto* ended = Open(45, new UIMerchantItemMyShopWnd(0), 280, 120);
    // Message 28 gives the shop its number, which the end request carries as its value: 4242.
    ended->SendMsg(nullptr, 28, 4242, 0, 0, 0);
    ended->ShowEndButton();
    // Showing the end button also sets this flag to 0 and hides the sound box.
    EXPECT_EQ(g_clientState.m_noSoundEffectInItemSellWnd, 0);
    EXPECT_EQ(ended->SoundBox()->IsShown(), 0);
    host.boxAnswer = 170;
    ended->SendMsg(nullptr, 6, 489, 0, 0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { GetMsgString(2926) });
    // After the player agrees to the box, the end request goes out first and the windows close
    // after it.
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_A80, GMSG_CLOSE_TRADE_WINDOWS }));
    EXPECT_EQ(host.modeMessages[0].value, 4242);
    host.modeMessages.clear();
    auto* closing = Open(45, new UIMerchantItemMyShopWnd(0), 280, 120);
    closing->ShowEndButton();
    closing->SendMsg(nullptr, 6, 184, 0, 0, 0);
    // With the end button shown, the shop has already ended, so closing sends no vending close
    // request and just closes the windows here.
    EXPECT_EQ(ModeIds(), std::vector<int> { GMSG_CLOSE_TRADE_WINDOWS });
}

TEST_F(VendingTest, TheCartCountersTurnRedAtTheMaximumAndAltMovesTakeTheOneShotFlag)
{
    // Reaching the maximum is enough for red: 100 of 100 is red, 99 of 100 is not.
    EXPECT_EQ(UIMerchantItemWnd::CounterColor(100, 100), 0x0000FFu);
    EXPECT_EQ(UIMerchantItemWnd::CounterColor(99, 100), 0x232323u);
    g_clientState.AddCartItem(VendingItem(3, 501, 6));
    auto* cart = Open(40, new UIMerchantItemWnd, 280, 120);
    // The source of the drag decides the request: the inventory puts into the cart, the storage
    // moves to the cart. Both ways of dropping lead to the same handling, and each ends its drag
    // after the request.
    Drag(kDragFromInventory, 7, 2);
    cart->SendMsg(nullptr, 38, 0, 0, 0, 0);
    Drag(kDragFromStorage, 8, 1);
    cart->OnDropItem(0, 0, &view.drag);
    EXPECT_EQ(ModeIds(), (std::vector<int> { GMSG_REQ_CART_PUT, GMSG_END_DRAG, GMSG_REQ_STORAGE_TO_CART,
                             GMSG_END_DRAG }));
    cart->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(40), nullptr);
}

// Shift with a chat input focused links the item picked up; Alt with a right click moves the
// whole stack once per one-shot flag, to the storage when it is open, else to the inventory;
// the worn ammunition the game mode holds is refused before any count is asked.
TEST_F(VendingTest, TheCartLinksAndMovesClickedItemsAndRefusesTheReservedAmmunition)
{
    g_clientState.AddCartItem(VendingItem(3, 501, 6));
    auto* cart = Open(40, new UIMerchantItemWnd, 280, 120);
    ItemLinkRecorder input;
    // The recorder plays the focused input. Its id decides whether it counts as a chat input: 473
    // and 477 take a link, 478 does not.
    host.focus = &input;
    UIWindowMgr::CreateInstance();
    SWindowMgrHooks hooks;
    bool shift = false;
    // Reads the test's variable by reference, so Shift can be held or released for each case
    // without new hooks.
    hooks.isKeyHeld = [&shift](int key) { return shift && key == plat::VK_SHIFT; };
    g_WindowMgr->SetHooks(hooks);
    const struct {
        int focusId;
        bool shiftHeld;
        std::size_t links;
    } cases[] = { { 473, true, 1 }, { 477, true, 1 }, { 473, false, 0 }, { 478, true, 0 } };
    for (const auto& c : cases) {
        input.links.clear();
        input.SetId(c.focusId);
        shift = c.shiftHeld;
        cart->OnLBtnDown(50, 30);
        // The drag starts in all four cases, so the link comes in addition to picking the item up
        // and does not replace it.
        EXPECT_EQ(view.drag.m_kind, kDragFromCart) << c.focusId;
        EXPECT_EQ(input.links.size(), c.links) << c.focusId << " " << c.shiftHeld;
    }
    host.focus = nullptr;

    hooks.isKeyHeld = [](int key) { return key == plat::VK_MENU; };
    g_WindowMgr->SetHooks(hooks);
    // Both recorders live on the stack, so they are erased from the host's map before the test
    // ends. The host would otherwise keep pointers to objects that are gone.
    InfoWndRecorder inventory;
    InfoWndRecorder storage;
    host.windows[8] = &inventory;
    host.windows[33] = &storage;
    host.modeMessages.clear();
    // The first click takes the flag and moves the stack to the storage, the second finds it used
    // and does nothing. With window 33 erased and the flag set again, the third goes to the
    // inventory, which makes two messages from three clicks. Both carry the cart index 3.
    view.moveReady = true;
    cart->OnRBtnDown(50, 30);
    cart->OnRBtnDown(50, 30); // the flag was taken
    host.windows.erase(33);
    view.moveReady = true;
    cart->OnRBtnDown(50, 30);
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_REQ_CART_TO_STORAGE, {}, 3 }, { GMSG_REQ_CART_TAKE, {}, 3 } }));
    EXPECT_FALSE(view.moveReady);
    host.windows.erase(8);
    UIWindowMgr::DestroyInstance();

    host.modeMessages.clear();
    // The refusal comes from the view, before the window looks at the count. The same drag passes
    // once the view allows it, so nothing else about the drop was wrong.
    view.refuseAmmo = true;
    Drag(kDragFromInventory, 7, 2);
    cart->OnDropItem(0, 0, &view.drag);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(host.GetWindow(15), nullptr) << "no count asked";
    view.refuseAmmo = false;
    cart->OnDropItem(0, 0, &view.drag);
    EXPECT_FALSE(host.modeMessages.empty());
}

// The price texts of the browse and purchase lists and the balloons of the cart, the source
// window and the browse list.
TEST_F(VendingTest, PriceTextsAndCellBalloons)
{
    SItemInfo item = VendingItem(3, 501, 6, 1200);
    EXPECT_EQ(VendingPriceText(item, " Dazo"), " 1,200 Dazo");
    // With different prices the text shows both, the old one without commas and the sale price
    // with them. Equal prices, as above, show one.
    item.m_price = 1500;
    EXPECT_EQ(VendingPriceText(item, " "), " 1500 -> 1,200 ");

    SItemInfo optioned = VendingItem(4, 502, 2);
    optioned.m_optionCount = 2;
    g_clientState.AddCartItem(VendingItem(3, 501, 6));
    g_clientState.AddCartItem(optioned);
    auto* cart = Open(40, new UIMerchantItemWnd, 280, 120);
    cart->Move(100, 200);
    // The first point lies in the first cell. x 82 lies in the second, which begins at 40 + 32 =
    // 72.
    cart->OnMouseHover(50, 30);
    cart->OnMouseHover(82, 30);
    // The source window of a sale shop lists the cart.
    auto* source = Open(42, new UIMerchantMirrorItemWnd(0), 280, 120);
    // The source window copies its list from the cart on message 23, so the cart has to be filled
    // before this line.
    source->SendMsg(nullptr, 23, 0, 0, 0, 0);
    source->OnMouseHover(82, 30);
    const SItemInfo listed = source->GetItemAt(82, 30);
    ASSERT_EQ(listed.m_optionCount, 2);
    ASSERT_EQ(host.balloons.size(), 3u);
    EXPECT_EQ(host.balloons[0].text, g_clientState.GetCartItemAt(0).GetFullName() + " 6 " + GetMsgString(588));
    // The option count and the number of pieces are both 2 here, so this text does not tell which
    // of them comes first.
    EXPECT_EQ(host.balloons[1].text, FormatMsg(2551, optioned.GetFullName(), 2, 2));
    EXPECT_EQ(host.balloons[2].text, FormatMsg(2756, listed.GetFullName(), 2, listed.m_count));
    // The second cell's balloon starts at the cell's left edge (100 + 72), 16 pixels above its
    // top (200 + 17).
    EXPECT_EQ(host.balloons[1].id, 172);
    EXPECT_EQ(host.balloons[1].value, 201);

    // The browse list's balloon: over the icon at the icon's cell, over the rest of the row at
    // x 70, 24 pixels below the row's top (200 + 17 + 32).
    g_clientState.AddMerchantItem(VendingItem(3, 501, 6, 1200));
    g_clientState.AddMerchantItem(VendingItem(4, 502, 1, 900));
    auto* browse = Open(43, new UIMerchantItemShopWnd(0), 280, 120);
    browse->Move(100, 200);
    browse->SendMsg(nullptr, 23, 0, 0, 0, 0);
    host.balloons.clear();
    // y 60 is in the second row, which begins at 200 + 17 + 32 = 249 on the screen. Over the icon
    // the balloon stands 16 pixels above that, at 233, and over the text 24 below it, at 273.
    browse->OnMouseHover(50, 60);
    browse->OnMouseHover(150, 60);
    ASSERT_EQ(host.balloons.size(), 2u);
    EXPECT_EQ(host.balloons[0].id, 140);
    EXPECT_EQ(host.balloons[0].value, 233);
    EXPECT_EQ(host.balloons[1].id, 170);
    EXPECT_EQ(host.balloons[1].value, 273);
}

TEST_F(VendingTest, TheSalesLogAsksForUnknownNamesEveryFrameUntilTheyArrive)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    ManualClock clock;
    // A fixed offset makes the formatted trade time the same on machines in any time zone.
    clock.SetUtcOffsetSec(0);
    ScopedClock scoped(clock);
    auto* log = Open(257, new UIMerchantItemLogWnd(0), 450, 152);
    SItemInfo sold = VendingItem(2, 501, 3, 9000);
    // Message 23 brings a pointer to the sold item, the buyer's id and the time. The item is a
    // local variable, so the log has to copy it during the call.
    log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), 55, 1709615167, 0);
    log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), 0, 0, 0);
    ASSERT_EQ(log->Rows().size(), 2u);
    EXPECT_EQ(log->Rows()[0].name, GetMsgString(581));
    // Until the name is known the row shows text 581. A frame without an answer changes nothing,
    // and the row is looked up again in the next one.
    log->OnProcess();
    EXPECT_EQ(log->Rows()[0].name, GetMsgString(581));
    g_PlayerNameDictionary->AddName(55, "Buyer");
    log->OnProcess();
    EXPECT_EQ(log->Rows()[0].name, "Buyer");
    // Id 0 means that the notice named no buyer, and it stays 0 after the frames.
    EXPECT_EQ(log->Rows()[1].charId, 0u);
    EXPECT_EQ(UIMerchantItemLogWnd::FormatTradeTime(1709615167), "03/05 - 05:06:07");


    // The height keeps whole rows: 130 falls to 56 + 2 x 32 = 120, and 400 stops at 56 + 8 x 32 =
    // 312.
    log->SendMsg(nullptr, 14, 3, 450, 130, 0);
    EXPECT_EQ(log->GetHeight(), 120);
    EXPECT_EQ(log->GetRowCount(), 2);
    log->SendMsg(nullptr, 14, 3, 450, 400, 0);
    EXPECT_EQ(log->GetHeight(), 312);
    EXPECT_EQ(log->GetRowCount(), 8);
    CPlayerNameDictionary::DestroyInstance();
}

// Service type 2 makes the text code read strings by the Japanese code page. It is a plain
// function, because the language source is set as a function pointer.
STextLanguage JapaneseLogService()
{
    STextLanguage language;
    language.serviceType = 2;
    return language;
}

// A buyer's name is cut to 25 bytes on the row, never inside a character of the service's code
// page: on the Japanese service a half-width character is one byte.
TEST_F(VendingTest, TheSalesLogCutsNamesByTheCharactersOfTheServicesCodePage)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    auto* log = Open(257, new UIMerchantItemLogWnd(0), 450, 152);
    // One single-byte character and fifteen of two bytes are 31 bytes. A cut at 25 keeps 1 + 12 x
    // 2 bytes and ends between two characters. The 30 bytes of the Korean case would be split
    // there, in the thirteenth pair, so 24 are kept.
    std::string halfWidthFirst = "\xB1";
    for (int n = 0; n < 15; ++n) {
        halfWidthFirst += "\x82\xA0";
    }
    const struct {
        const char* what;
        TextLanguageSource service;
        std::string name;
        std::string drawn;
    } cases[] = {
        { "Korean, double-byte", nullptr, std::string(30, '\xB0'), std::string(24, '\xB0') },
        { "Korean, single-byte", nullptr, "abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxy" },
        { "Japanese", &JapaneseLogService, halfWidthFirst, halfWidthFirst.substr(0, 25) },
    };
    const FakeTextScope text;
    std::uint32_t buyer = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_PlayerNameDictionary->AddName(buyer, c.name);
        SItemInfo sold = VendingItem(2, 501, 1, 10);
        // Each case adds a row with a buyer id of its own, so a name from an earlier case cannot
        // be taken for this one.
        log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), buyer++, 0, 0);
        // The service is switched for the drawing alone and set back at once, so nothing after it
        // is measured by the wrong code page.
        SetTextLanguageSource(c.service);
        FakeTextBackend::Log().clear();
        log->OnDraw();
        SetTextLanguageSource(nullptr);
        std::vector<std::string> names;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // The name column begins 370 pixels left of the right edge, at x 80. Rows of earlier
            // cases are drawn as well, with the newest last, so the last name belongs to this
            // case.
            if (call.x == 450 - 370) {
                names.push_back(call.text);
            }
        }
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), c.drawn);
    }
    CPlayerNameDictionary::DestroyInstance();
}

// A busy day's trades all stay in the log until it is closed, the oldest first.
TEST_F(VendingTest, TheSalesLogKeepsEveryTradeOfABusyDay)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    auto* log = Open(257, new UIMerchantItemLogWnd(0), 450, 152);
    for (int n = 0; n < 1000; ++n) {
        // The trade number serves as price and time, so the first and the last row show that none
        // was lost or moved.
        SItemInfo sold = VendingItem(2, 501, 1, n);
        log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), 11, n, 0);
    }
    ASSERT_EQ(log->Rows().size(), 1000u);
    EXPECT_EQ(log->Rows().front().time, 0);
    EXPECT_EQ(log->Items().back().m_price, 999);
    CPlayerNameDictionary::DestroyInstance();
}

// A long run of sale notices: the log keeps its newest rows, and the three buyers on them are
// each asked for once however many rows and frames name them; the older packets' id 0 never.
TEST_F(VendingTest, TheSalesLogKeepsItsNewestRowsAndAsksEachBuyerOnce)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    ManualClock clock;
    ScopedClock scoped(clock);
    // Static because the hook captures nothing, and emptied at the start because it would keep its
    // ids if the test ran again.
    static std::vector<std::uint32_t> asked;
    asked.clear();
    SGameDataHooks hooks;
    hooks.sendPacket = [](std::span<const std::uint8_t> packet) {
        // The id begins at byte 2, after the packet's header. Its two low bytes are enough for the
        // ids used here.
        asked.push_back(std::uint32_t(packet[2]) | std::uint32_t(packet[3]) << 8);
    };
    SetGameDataHooks(hooks);
    auto* log = Open(257, new UIMerchantItemLogWnd(0), 450, 152);
    const std::uint32_t buyers[] = { 11, 12, 0, 13 };
    // 800 more than the log keeps, so the first 800 rows have to go.
    const int notices = int(kMaxSaleLogRows) + 800;
    for (int n = 0; n < notices; ++n) {
        SItemInfo sold = VendingItem(2, 501, 1, n);
        log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), buyers[n % 4], n, 0);
        // Frames run between the notices too, so names are asked for while rows still arrive and
        // old ones drop out.
        if (n % 50 == 0) {
            log->OnProcess();
            clock.AdvanceMs(16);
            g_PlayerNameDictionary->ProcessRequests();
        }
    }
    for (int frame = 0; frame < 100; ++frame) {
        log->OnProcess();
        clock.AdvanceMs(16);
        g_PlayerNameDictionary->ProcessRequests();
    }
    ASSERT_EQ(log->Rows().size(), kMaxSaleLogRows);
    ASSERT_EQ(log->Items().size(), kMaxSaleLogRows);
    // The time of a row is its notice number, so the oldest row left is number 800. The item at
    // the front has the same number as its price: rows and items must be trimmed together, or a
    // row would show another trade's item.
    EXPECT_EQ(log->Rows().front().time, notices - int(kMaxSaleLogRows)) << "the oldest went first";
    EXPECT_EQ(log->Items().front().m_price, notices - int(kMaxSaleLogRows)) << "items and rows stay parallel";
    EXPECT_EQ(log->Rows().back().time, notices - 1);
    // Sorted because the order of the questions does not matter, only that each id appears once
    // and 0 is missing.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::uint32_t> { 11, 12, 13 }));

    g_PlayerNameDictionary->AddName(12, "Buyer");
    log->OnProcess();
    for (const UIMerchantItemLogWnd::lcData& row : log->Rows()) {
        // One arriving name has to reach all rows of that buyer and leave the others with the
        // placeholder.
        EXPECT_EQ(row.name, row.charId == 12 ? "Buyer" : GetMsgString(581)) << row.charId;
    }
    SetGameDataHooks({});
    CPlayerNameDictionary::DestroyInstance();
}

TEST_F(VendingTest, EveryVendingWindowReadsItsOwnStateRecordOnly)
{
    struct SRecordCase {
        const char* name;
        std::function<UIWindow*()> make;
        // The number that begins this window's record. It differs for the two kinds of a window as
        // well, so a sale record is not read by the buying window.
        std::uint16_t tag;
    };
    const std::vector<SRecordCase> cases {
        { "source", [] { return new UIMerchantMirrorItemWnd(0); }, 21400 },
        { "browse sale", [] { return new UIMerchantItemShopWnd(0); }, 21200 },
        { "browse buy", [] { return new UIMerchantItemShopWnd(1); }, 21250 },
        { "purchase sale", [] { return new UIMerchantItemPurchaseWnd(0); }, 21150 },
        { "purchase buy", [] { return new UIMerchantItemPurchaseWnd(1); }, 21100 },
        { "own sale", [] { return new UIMerchantItemMyShopWnd(0); }, 21000 },
        { "own buy", [] { return new UIMerchantItemMyShopWnd(1); }, 21050 },
        { "setup sale", [] { return new UIMerchantShopMakeWnd(0); }, 21300 },
        { "setup buy", [] { return new UIMerchantShopMakeWnd(1); }, 21350 },
    };
    for (const SRecordCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<UIWindow, InfoWndDeleter> window(row.make());
        window->Create(280, 120);
        const std::vector<std::uint8_t> data = window->GetReplayData();
        ASSERT_TRUE(BeginsReplaySection(data, row.tag));
        // The walk has to reach the section's end mark. A record without it would let the reader
        // run on into whatever follows.
        EXPECT_TRUE(WalkReplaySection(data, row.tag, [](std::uint16_t, std::span<const std::uint8_t>) { }).ended);
    }
    // The buying store's browse window keeps its 4-byte budget; another window's record or a
    // lying length leaves it alone.
    auto* browse = Open(177, new UIMerchantItemShopWnd(1), 350, 120);
    browse->SendMsg(nullptr, 119, 4321, 0, 0, 0);
    const std::vector<std::uint8_t> record = browse->GetReplayData();
    // Sets the budget to 0 after the record was made, so the 4321 read afterwards can come from
    // the record alone.
    browse->SendMsg(nullptr, 119, 0, 0, 0, 0);
    browse->SendMsg(
        nullptr, 123, reinterpret_cast<std::intptr_t>(record.data()), static_cast<std::intptr_t>(record.size()), 0, 0);
    EXPECT_EQ(browse->GetRemainingBudget(), 4321);
    std::vector<std::uint8_t> foreign;
    MakeReplayBlock(foreign, 21200, {});
    MakeReplayValueBlock(foreign, 21253, std::int32_t { 7 });
    browse->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(foreign.data()),
        static_cast<std::intptr_t>(foreign.size()), 0, 0);
    std::vector<std::uint8_t> lying = record;
    lying[8] = 0xFF; // the budget block claims more bytes than follow
    // A budget of 1 differs from the 4321 in the damaged record, so the last check shows that no
    // part of the record was taken over.
    browse->SendMsg(nullptr, 119, 1, 0, 0, 0);
    browse->SendMsg(
        nullptr, 123, reinterpret_cast<std::intptr_t>(lying.data()), static_cast<std::intptr_t>(lying.size()), 0, 0);
    EXPECT_EQ(browse->GetRemainingBudget(), 1);
}

// Playback hands every recorded window its state record back through the window manager, as
// the record and its length: the buying store's browse window gets its budget again and the
// set-up reopens its source window.
TEST_F(VendingTest, ReplayPlaybackRestoresTheVendingWindowsThroughTheWindowManager)
{
    // Here the real manager makes the windows from registered classes, since writing and reading
    // the block goes through its own list of windows.
    UIWindowMgr::CreateInstance();
    g_WindowMgr->RegisterWindowClass(177, { [](int) -> UIWindow* { return new UIMerchantItemShopWnd(1); } });
    g_WindowMgr->RegisterWindowClass(174, { [](int) -> UIWindow* { return new UIMerchantShopMakeWnd(1); } });
    g_clientState.m_buyShopSlotCount = 5;
    auto* browse = dynamic_cast<UIMerchantItemShopWnd*>(g_WindowMgr->MakeWindow(177));
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(g_WindowMgr->MakeWindow(174), nullptr);
    browse->SendMsg(nullptr, 119, 4321, 0, 0, 0);
    std::vector<std::uint8_t> block;
    g_WindowMgr->WriteWindowBlock(block);
    // The block was written with 4321. Setting 0 afterwards makes the restored value visible.
    browse->SendMsg(nullptr, 119, 0, 0, 0, 0);
    // Emptied so that 175, the source window of the buying set-up, can have been made only while
    // the block was read.
    host.madeIds.clear();

    // The answer is the number of bytes read, so it also shows that the reader consumed the whole
    // block.
    EXPECT_EQ(g_WindowMgr->ReadWindowBlock(block), int(block.size()));
    EXPECT_EQ(browse->GetRemainingBudget(), 4321);
    EXPECT_EQ(host.madeIds, std::vector<int> { 175 });
    UIWindowMgr::DestroyInstance();
}

} // namespace

// A forged item in a shop's list names its crafter: a crafter the client does not know yet is
// asked for while the row is drawn (nothing hovers it), and once the name came the row shows it
// in the crafter's colour.
TEST_F(VendingTest, AShopRowAsksForTheNameOfItsUnknownCrafter)
{
    GetItemTable()[501].m_identifiedName = "Sword";
    SItemInfo forged = VendingItem(4, 501, 1, 10, 4);
    // The first card value 255 marks a forged item, and the crafter's id 9 is in the third.
    forged.m_cards = { 255, 0, 9, 0 };
    g_clientState.AddMerchantItem(forged);
    UIWindow* shop = Open(43, new UIMerchantItemShopWnd(0), 280, 120);
    const FakeTextScope text;
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    using Packet = std::vector<std::uint8_t>;
    // The hook captures nothing, so the packets go to a static list, which is emptied before use.
    static std::vector<Packet> sent;
    sent.clear();
    SGameDataHooks hooks;
    hooks.sendPacket = [](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); };
    SetGameDataHooks(hooks);
    const auto drawnInCrafterColour = [&] {
        FakeTextBackend::Log().clear();
        shop->OnDraw();
        // Both the name and its colour have to match, so the name written in the ordinary text
        // colour would not pass.
        return std::ranges::any_of(FakeTextBackend::Log(),
            [](const STextCall& call) { return call.text == "Smith" && call.color == RgbColour(0x40, 0x40, 0xE0); });
    };

    // Drawing the row puts the unknown id in line, and ProcessRequests below sends it. Without
    // this drawing there would be nothing to send.
    EXPECT_FALSE(drawnInCrafterColour());
    g_PlayerNameDictionary->ProcessRequests();
    // The header 0x0369 with its low byte first, then the id 9 in four bytes.
    EXPECT_EQ(sent, (std::vector<Packet> { { 0x69, 0x03, 9, 0, 0, 0 } }));
    g_PlayerNameDictionary->AddName(9, "Smith");
    EXPECT_TRUE(drawnInCrafterColour());
    SetGameDataHooks({});
    // The item table is global, so the name given to item 501 is removed before other tests use
    // that id.
    ClearItemTables();
    CPlayerNameDictionary::DestroyInstance();
}

// A name too long for its column goes over two lines 13 pixels apart (a 12-pixel line and one
// between), the first half a line above the row's text.
TEST_F(VendingTest, LongItemNamesWrapOverTwoLinesTwelvePixelsHigh)
{
    const FakeTextScope text;
    const std::string name(30, 'n');
    GetItemTable()[501].m_identifiedName = name;
    g_clientState.AddMerchantItem(VendingItem(4, 501, 1, 10));
    g_clientState.AddMerchantPurchaseItem(VendingItem(4, 501, 1, 10));
    struct SCase {
        const char* what;
        std::function<UIWindow*()> open;
        int rowY;
    };
    const SCase cases[] = {
        { "browse", [this] { return Open(43, new UIMerchantItemShopWnd(0), 280, 120); }, 29 },
        { "purchase", [this] { return Open(44, new UIMerchantItemPurchaseWnd(0), 280, 120); }, 29 },
        { "set-up",
            [this] {
                UIMerchantShopMakeWnd* setup = OpenSetup(0);
                // The set-up shows a prepared item after message 23, so the item is added and
                // announced once the window is open. The other two windows take their lists when
                // they are made.
                g_clientState.AddMyShopMakeItem(VendingItem(4, 501, 1), false, 0);
                setup->SendMsg(nullptr, 23, 0, 0, 0, 0);
                return setup;
            },
            57 },
    };
    for (const SCase& c : cases) {
        UIWindow* window = c.open();
        FakeTextBackend::Log().clear();
        window->OnDraw();
        std::vector<int> lines;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // Text in 0xE0E0E0 is left out, so that a line written once more in that colour is not
            // counted twice.
            if (call.text.find("nnn") != std::string::npos && call.color != 0xE0E0E0) {
                lines.push_back(call.y);
            }
        }
        // The first line stands 6 above the row's usual text height and the second 13 below the
        // first: 29 gives 23 and 36, and 57 in the set-up gives 51 and 64.
        EXPECT_EQ(lines, (std::vector<int> { c.rowY - 6, c.rowY - 6 + 13 })) << c.what;
    }
    ClearItemTables();
}
