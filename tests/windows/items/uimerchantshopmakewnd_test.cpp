// The shop set-up windows: the place mode and its chosen cell, the reopen request with the
// title and budget, Cancel in each state and the reopen's source list.
#include "windows/items/uimerchantshopmakewnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "ui/text/uieditctrl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShopMakeWindow = std::unique_ptr<UIMerchantShopMakeWnd, InfoWndDeleter>;

// A mode message with its first value as a text and its second as a number.
struct SShopMakeRequest {
    int message = 0;
    std::string text;
    std::intptr_t value2 = 0;
    // The defaulted comparison checks the message, the text by its content and the number, so a
    // whole list of requests can be compared in one EXPECT_EQ.
    bool operator==(const SShopMakeRequest&) const = default;
};

class ShopMakeWndTest : public ::testing::Test {
protected:
    ShopMakeWndTest()
    {
        LoadMsgStringTable();
        // The first value arrives as a pointer held in an integer. Its text is copied into a
        // std::string during the call, so no later check depends on the sender's buffer, and a
        // zero value is recorded as an empty text.
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            requests.push_back({ message, value1 != 0 ? reinterpret_cast<const char*>(value1) : "", value2 });
        };
    }
    ~ShopMakeWndTest() override
    {
        // The client state is global and outlives the fixture, so items left in either list would
        // show up in the next test.
        g_clientState.m_itemList.clear();
        g_clientState.ClearMirrorList();
    }
    // A window of a kind at its factory size, with its source window open (or not).
    ShopMakeWindow Make(int kind, bool withSource = true)
    {
        ShopMakeWindow window(new UIMerchantShopMakeWnd(kind));
        window->Create(kind == 0 ? 400 : 360, kind == 0 ? 260 : 289);
        if (withSource) {
            // The slot is a reference into the host's windows, so storing the recorder also
            // registers it there. A second window of the same kind finds the slot filled and
            // shares that recorder.
            UIWindow*& slot = host.windows[kind == 0 ? 42 : 175];
            if (!slot) {
                slot = new InfoWndRecorder;
            }
            source = static_cast<InfoWndRecorder*>(slot);
            // An earlier place mode may have hidden a shared recorder, so it is shown afresh for
            // the new window.
            source->SetShow(1);
        }
        return window;
    }
    void Press(UIWindow& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }

    InfoWndHost host;
    InfoWndRecorder* source = nullptr; // the host's
    std::vector<SShopMakeRequest> requests;
};

TEST_F(ShopMakeWndTest, ThePlaceModeHidesBothWindowsAndForgetsTheCellWhenItEnds)
{
    ShopMakeWindow lone = Make(0, false);
    lone->SetPlaceMode(true);
    EXPECT_FALSE(lone->IsPlaceMode()) << "no cell can be picked without the source window";
    EXPECT_EQ(lone->IsShown(), 1);

    ShopMakeWindow window = Make(0);
    window->SetPlaceMode(true);
    EXPECT_TRUE(window->IsPlaceMode());
    EXPECT_EQ(window->IsShown(), 0);
    EXPECT_EQ(source->IsShown(), 0);
    EXPECT_EQ(host.ChatLines(),
        (std::vector<SInfoWndCall> { { 0, GetMsgString(2930), std::intptr_t { 0x00FFFF } } }));

    EXPECT_FALSE(window->HasChosenCell());
    // A cell counts as chosen only when both coordinates are zero or more. 0,0 is a real pick,
    // while -1 on either axis means none, though the values still read back as given.
    struct SCell {
        std::int16_t x, y;
        bool chosen;
    };
    for (const SCell cell : { SCell { 12, 34, true }, SCell { 0, 0, true }, SCell { -1, 5, false },
             SCell { 5, -1, false } }) {
        window->SetChosenCell(cell.x, cell.y);
        EXPECT_EQ(window->GetChosenCellX(), cell.x);
        EXPECT_EQ(window->GetChosenCellY(), cell.y);
        EXPECT_EQ(window->HasChosenCell(), cell.chosen) << cell.x << "," << cell.y;
    }
    // A valid cell is set first, so that reading -1, -1 after the mode ends proves a reset of both
    // coordinates.
    window->SetChosenCell(7, 8);
    window->SetPlaceMode(false);
    EXPECT_FALSE(window->IsPlaceMode());
    EXPECT_EQ(window->IsShown(), 1);
    EXPECT_EQ(source->IsShown(), 1);
    EXPECT_EQ(window->GetChosenCellX(), -1);
    EXPECT_EQ(window->GetChosenCellY(), -1);
    // A failed opening shows the set-up again the same way.
    window->SetPlaceMode(true);
    window->SetWaiting(false);
    EXPECT_FALSE(window->IsPlaceMode());
    EXPECT_EQ(window->IsShown(), 1);
}

TEST_F(ShopMakeWndTest, TheReopenRequestCarriesTheTitleAndTheBuyingStoresBudget)
{
    ShopMakeWindow selling = Make(0);
    EXPECT_EQ(selling->BudgetEdit(), nullptr);
    selling->TitleEdit()->SetText("Cheap potions");
    selling->SendReopenRequest();

    ShopMakeWindow buying = Make(1);
    buying->TitleEdit()->SetText("Buying ore");
    // The thousands comma is dropped when the budget is read, so the request carries 1500.
    buying->BudgetEdit()->SetText("1,500");
    buying->SendReopenRequest();
    EXPECT_EQ(requests, (std::vector<SShopMakeRequest> { { GMSG_REQ_VENDING_OPEN2, "Cheap potions", 0 },
                            { GMSG_REQ_BUYING_OPEN2, "Buying ore", 1500 } }));

    struct SBudget {
        const char* text;
        std::int32_t budget;
    };
    // The budget stays between 0 and the largest signed 32-bit value, so 99999999999 becomes
    // 2147483647. A space, a minus sign or letters make the whole text count as 0, and so does an
    // empty one.
    for (const SBudget row : { SBudget { "0", 0 }, SBudget { "2000000000", 2000000000 },
             SBudget { "99999999999", 2147483647 }, SBudget { "12 3", 0 }, SBudget { "-5", 0 },
             SBudget { "abc", 0 }, SBudget { "", 0 } }) {
        buying->BudgetEdit()->SetText(row.text);
        EXPECT_EQ(buying->GetBudget(), row.budget) << row.text;
    }
}

TEST_F(ShopMakeWndTest, CancelGivesANewShopUpAndAReopenOnlyLeavesThePlaceModeFirst)
{
    for (const int kind : { 0, 1 }) {
        ShopMakeWindow window = Make(kind);
        // OpenShopMake was not called, so this is a new shop: Cancel sends the opening request
        // with an empty title and 0, and the window is deleted.
        Press(*window, 168);
    }
    EXPECT_EQ(requests,
        (std::vector<SShopMakeRequest> { { GMSG_REQ_VENDING_OPEN, "", 0 }, { GMSG_REQ_BUYING_OPEN, "", 0 } }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 41, 174 }));

    requests.clear();
    host.deletedIds.clear();
    for (const int kind : { 0, 1 }) {
        ShopMakeWindow window = Make(kind);
        // Even an empty list of indexes turns the window into a reopen.
        window->OpenShopMake({});
        EXPECT_TRUE(window->IsReopen());
        window->SetPlaceMode(true);
        Press(*window, 168);
        EXPECT_FALSE(window->IsPlaceMode());
        EXPECT_EQ(window->IsShown(), 1);
        EXPECT_TRUE(requests.empty());
        // The place mode has ended, so this second Cancel gives up the reopen itself and sends its
        // message. The requests are then cleared so the next kind starts from an empty list.
        Press(*window, 168);
        requests.clear();
    }
    EXPECT_TRUE(host.deletedIds.empty());
    // The host's own log is not cleared with the requests, so its last two entries are the final
    // Cancel of each kind in loop order: A8C for kind 0, then A94 for kind 1.
    EXPECT_EQ(host.modeMessages.back().id, GMSG_REQ_A94);
    EXPECT_EQ(host.modeMessages[host.modeMessages.size() - 2].id, GMSG_REQ_A8C);
}

TEST_F(ShopMakeWndTest, AReopenedVendingShopOffersOnlyTheInventoryItemsTheServerNamed)
{
    for (const int index : { 2, 3, 4 }) {
        SItemInfo item;
        item.m_index = index;
        item.m_count = 1;
        g_clientState.m_itemList.push_back(item);
    }
    // This item stands in the mirror list before the reopen. Index 9 would still be offered if
    // OpenShopMake only added to the list.
    SItemInfo stale;
    stale.m_index = 9;
    g_clientState.AddMirrorItem(stale, 0, 0);
    ShopMakeWindow window = Make(0);
    // The offer follows the server's order, not the inventory's: 4 and 2 are offered, 7 is passed
    // over because no item has it, and 3 is left out because it was not named.
    const std::array<std::uint16_t, 3> indexes { 4, 7, 2 };
    window->OpenShopMake(indexes);
    std::vector<int> offered;
    for (int n = 0; n < g_clientState.GetMirrorItemCount(); ++n) {
        offered.push_back(g_clientState.GetMirrorItemAt(n).m_index);
    }
    EXPECT_EQ(offered, (std::vector<int> { 4, 2 }));
    // The source window gets a single message 23 for the whole list, not one for each item.
    EXPECT_EQ(source->messages, (std::vector<InfoWndRecorder::SMessage> { { 23, 0, {} } }));
}

} // namespace
