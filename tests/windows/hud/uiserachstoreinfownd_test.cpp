// The store search window: the refusals of a search and its request bytes, the server's answer
// codes, paging through held results and asking for more, closing, and opening a store.
#include "windows/hud/uiserachstoreinfownd.h"

#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/numberedmsgtable.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "3dlib/dcbitmap.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uitextbutton.h"
#include "ui/text/uieditctrl.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One item record of "item.txt".
std::string ItemRecord(int id, const std::string& name)
{
    // Each of the four fields closes with '#' and a line break. The third field holds a line break
    // of its own, so its '#' stands alone on a line.
    return std::to_string(id) + "#\r\n" + name + "#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n";
}

// The constructor loads small item tables, hooks the packet sender and the message box, and lets
// the host make the window. The tests then drive the window by messages and look at what was sent,
// which boxes came up and what g_clientState holds. That state is global, so the destructor has to
// put it back.
class StoreSearchWndTest : public ::testing::Test {
protected:
    StoreSearchWndTest()
    {
        LoadNumberedMsgTable(root);
        // These two names give every accepted search one item id, 501, and one card id, 4001. The
        // 21 herbs below share a word, so that a single item text matches 21 ids.
        std::string items = ItemRecord(501, "Red_Potion") + ItemRecord(4001, "Fire_Card");
        for (int n = 0; n < 21; ++n) {
            items += ItemRecord(600 + n, "Herb_" + std::to_string(n));
        }
        root.WriteFile("data/item.txt", items);
        root.WriteFile("data/ItemMoveInfoV5.txt", "");
        root.WriteFile("data/CardPrefixNameTable.txt", "4001#Fiery#\r\n");
        root.WriteFile("data/CardPostfixNameTable.txt", "");
        // Reads the files written just above, so it has to come after them.
        LoadItemTables();
        // The span only views the sender's buffer, so the bytes are copied into a vector that
        // lasts until the test compares them.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // The order matters: the text is recorded, then duringBox may change the client state, and
        // only then does the answer go back. A test can so alter the results between the question
        // and the reply.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            if (duringBox) {
                duringBox();
            }
            return boxAnswer;
        });
        // The factory must be registered before MakeWindow asks for the id. The width of 450 sets
        // the right edge of the rows, x 440, that the hit test checks.
        host.factories[UISerachStoreInfoWnd::kWindowId] = [] {
            auto* window = new UISerachStoreInfoWnd;
            window->Create(450, 380);
            return window;
        };
        window = static_cast<UISerachStoreInfoWnd*>(host.MakeWindow(UISerachStoreInfoWnd::kWindowId));
    }
    ~StoreSearchWndTest() override
    {
        // Both hooks capture this fixture, so they are taken out before it goes.
        SetWindowPacketSender(nullptr);
        SetWindowMsgBoxHook(nullptr);
        g_clientState.m_storeSearch = {};
        g_clientState.m_own.m_storeSearchMark = { -1, -1 };
        ClearItemTables();
        LoadMsgStringTable();
    }

    // Sets all four fields, and an argument left out empties its field, so nothing typed for an
    // earlier case of a loop stays behind.
    void Type(const std::string& item, const std::string& card = "", const std::string& minPrice = "",
        const std::string& maxPrice = "")
    {
        window->ItemEdit()->SetText(item);
        window->CardEdit()->SetText(card);
        window->MinPriceEdit()->SetText(minPrice);
        window->MaxPriceEdit()->SetText(maxPrice);
    }
    // Sent straight to the window, past the button, so a press arrives whatever state the button
    // is in.
    void Press(int id) { window->SendMsg(nullptr, 6, id, 0, 0, 0); }
    void Click(int id) { window->SendMsg(nullptr, UITextButton::kLeftClickMsg, id, 0, 0, 0); }
    // The first value 1 marks a server answer whose code follows. Tests send the same message with
    // 0 after changing the held results, to make the window take them up.
    void Answer(int code) { window->SendMsg(nullptr, UISerachStoreInfoWnd::kResultMsg, 1, code, 0, 0); }
    // Writes the results into the client state without telling the window. Entry n has store id
    // 1000 + n and account id 2000 + n, so the two ids of one row cannot be mistaken for each
    // other in a packet.
    static void HoldResults(int count, std::uint8_t more = 0)
    {
        SStoreSearchState& search = g_clientState.m_storeSearch;
        search.results.clear();
        for (int n = 0; n < count; ++n) {
            SStoreSearchEntry entry;
            entry.storeId = std::uint32_t(1000 + n);
            entry.accountId = std::uint32_t(2000 + n);
            // The part from the carriage return on must not show: the balloon test expects just
            // "Shop 0" for the first entry.
            entry.shopTitle = "Shop " + std::to_string(n) + "\rhidden";
            entry.price = 1500 + n;
            entry.count = 3;
            entry.item.SetItemId(501);
            search.results.push_back(entry);
        }
        search.morePages = more;
    }
    // The y of a row of the page.
    static int RowY(int row) { return UISerachStoreInfoWnd::kRowsTop + row * UISerachStoreInfoWnd::kRowHeight + 3; }

    TempInstallRoot root;
    RecordingMessageSink sink; // the item tables this test leaves out are reported missing
    // Holds on to the sink, so it is declared after it and is destroyed before it.
    ScopedMessageSink scopedSink { sink };
    FakeTextScope text;
    InfoWndHost host;
    UISerachStoreInfoWnd* window = nullptr; // the host's
    std::vector<Bytes> sent;
    std::vector<std::string> boxes;
    // Yes by default, so a test that wants the player to back out sets another answer first.
    int boxAnswer = kMsgBoxAnswerYes;
    std::function<void()> duringBox;
};

TEST_F(StoreSearchWndTest, RefusedSearchesLeaveAStatusLineAndSendNothing)
{
    struct Case {
        const char* item;
        const char* card;
        const char* minPrice;
        const char* maxPrice;
        int statusMsg;
    };
    // "Gold" matches no item and "Ice" no card. The price cases allow plain digits only: a leading
    // zero, a sign or a trailing space is refused, as are a minimum above the maximum and
    // 2147483648, one more than a signed 32-bit number holds.
    const Case cases[] = {
        { "", "", "", "", 1809 },
        { "Gold", "", "", "", 1799 },
        { "Red", "Ice", "", "", 1812 },
        { "Herb", "", "", "", 1784 }, // 21 ids
        { "Red", "", "100", "50", 1804 },
        { "Red", "", "050", "", 1804 },
        { "Red", "", "+5", "", 1804 },
        { "Red", "", "-5", "", 1804 },
        { "Red", "", "", "2147483648", 1804 },
        { "Red", "", "5 ", "", 1804 },
    };
    for (const Case& c : cases) {
        Type(c.item, c.card, c.minPrice, c.maxPrice);
        Press(UISerachStoreInfoWnd::kFindButton);
        EXPECT_EQ(window->GetStatusText(), GetMsgString(c.statusMsg)) << c.item << " " << c.minPrice << c.maxPrice;
        EXPECT_FALSE(window->IsSearching()) << c.item;
        // An empty item text greys the button when the window draws. Nothing draws here, so even
        // the first case expects it enabled.
        EXPECT_FALSE(window->FindButton()->IsDisabled()) << c.item;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(StoreSearchWndTest, ASearchSendsItsIdsAndWaitsForTheServer)
{
    // The radio's value 1 becomes the fifth byte of the request.
    window->SendMsg(nullptr, 6, UISerachStoreInfoWnd::kRadioId, 1, 0, 0); // purchase
    Type("Red", "Fire", "7", "");
    Press(UISerachStoreInfoWnd::kFindButton);
    // Little-endian: id 0x0835, length 23, kind 1, maximum 0, minimum 7, one item id, one card id,
    // then 501 (0x01F5) and 4001 (0x0FA1). That is 2 + 2 + 1 + 4 + 4 + 1 + 1 + 4 + 4 = 23 bytes.
    const Bytes expected { 0x35, 0x08, 23, 0, 1, 0, 0, 0, 0, 7, 0, 0, 0, 1, 1, 0xF5, 0x01, 0, 0, 0xA1, 0x0F, 0, 0 };
    ASSERT_EQ(sent, std::vector<Bytes> { expected }) << "an empty maximum is sent as 0";
    EXPECT_TRUE(window->IsSearching());
    EXPECT_TRUE(window->FindButton()->IsDisabled());
    EXPECT_EQ(window->GetStatusText(), GetMsgString(1102)) << "nothing held yet: searching";

    Answer(0);
    EXPECT_FALSE(window->IsSearching());
    EXPECT_FALSE(window->FindButton()->IsDisabled());
    EXPECT_EQ(window->GetStatusText(), GetMsgString(1803));

    std::vector<int> ids;
    for (int n = 0; n < 20; ++n) {
        ids.push_back(600 + n);
    }
    // The ids start at byte 15, after the two counts at 13 and 14, so 20 ids make 15 + 20 * 4 = 95
    // bytes. The last id, 619, starts at 15 + 19 * 4 = 91, where its low byte is 619 - 512 = 107.
    const Bytes twenty = UISerachStoreInfoWnd::BuildSearchRequest(0, 0, 0, ids, {});
    ASSERT_EQ(twenty.size(), 95u);
    EXPECT_EQ(twenty[2], 95);
    EXPECT_EQ(twenty[13], 20);
    EXPECT_EQ(twenty[91], 600 + 19 - 512);
    // 15 + 509 * 4 = 2051 bytes. A request over the limit comes back empty instead of cut short.
    EXPECT_TRUE(UISerachStoreInfoWnd::BuildSearchRequest(0, 0, 0, std::vector<int>(509, 1), {}).empty())
        << "2051 bytes are beyond the request limit";
}

TEST_F(StoreSearchWndTest, ServerAnswers)
{
    struct Case {
        int code;
        int statusMsg; // 0: status empty
        int box; // 0: no box
        bool searchingAfter;
        int pageAfter;
    };
    // A status of -1 is not checked. Codes 3 and 4 answer with a box and leave the search running,
    // and 4 also forgets the chosen stores. Code 0 drops the held results and goes to page 1; code
    // 370 goes to page 1 too but keeps them.
    const Case cases[] = {
        { 0, 1803, 0, false, 1 },
        { 1, 1784, 0, false, 3 },
        { 2, 1798, 0, false, 3 },
        { 3, -1, 1800, true, 3 },
        { 4, -1, 1797, true, 3 },
        { 370, 0, 0, false, 1 },
        { 167, 0, 0, false, 3 },
    };
    for (const Case& c : cases) {
        // 25 results fill pages of 10, 10 and 5, so two clicks on Next reach page 3, the last held
        // one.
        HoldResults(25);
        Click(UISerachStoreInfoWnd::kNextButton);
        Click(UISerachStoreInfoWnd::kNextButton);
        ASSERT_EQ(window->GetPage(), 3);
        Type("Red");
        // Starting a search leaves the page alone, which is why several cases still expect page 3
        // after the answer.
        Press(UISerachStoreInfoWnd::kFindButton);
        ASSERT_TRUE(window->IsSearching());
        g_clientState.m_storeSearch.selectedStores = { 1, 2, 3 };
        boxes.clear();
        Answer(c.code);
        if (c.statusMsg >= 0) {
            EXPECT_EQ(window->GetStatusText(), c.statusMsg == 0 ? "" : GetMsgString(c.statusMsg)) << c.code;
        }
        EXPECT_EQ(boxes, c.box == 0 ? std::vector<std::string> {} : std::vector<std::string> { GetMsgString(c.box) })
            << c.code;
        EXPECT_EQ(window->IsSearching(), c.searchingAfter) << c.code;
        EXPECT_EQ(window->GetPage(), c.pageAfter) << c.code;
        EXPECT_EQ(g_clientState.m_storeSearch.results.empty(), c.code == 0) << c.code;
        EXPECT_EQ(g_clientState.m_storeSearch.selectedStores[0], c.code == 4 ? -1 : 1) << c.code;
        // Ends the search that codes 3 and 4 leave running and returns to page 1, so the next
        // round starts like the first.
        Answer(370);
    }
}

TEST_F(StoreSearchWndTest, PagesThroughHeldResultsThenAsksForMore)
{
    HoldResults(25, 1);
    window->SendMsg(nullptr, UISerachStoreInfoWnd::kResultMsg, 0, 0, 0, 0);
    EXPECT_TRUE(window->PrevButton()->IsDisabled());
    EXPECT_FALSE(window->NextButton()->IsDisabled());

    // GetItemAt also records the row under the point as the selected one. Turning the page must
    // drop that row again, as the check after the click shows.
    EXPECT_EQ(window->GetItemAt(20, RowY(0)).GetItemId(), 501);
    Click(UISerachStoreInfoWnd::kNextButton);
    EXPECT_EQ(window->GetSelectedRow(), -1);
    EXPECT_EQ(window->GetPage(), 2);
    Click(UISerachStoreInfoWnd::kNextButton);
    EXPECT_EQ(window->GetPage(), 3);
    EXPECT_TRUE(sent.empty()) << "held pages ask nothing";
    // Page 3 starts at result 20, so its row 4 is result 24, the last of the 25.
    EXPECT_EQ(window->GetItemAt(20, RowY(4)).GetItemId(), 501) << "result 24";
    EXPECT_EQ(window->GetItemAt(20, RowY(5)).GetItemId(), 0) << "below the last result: no item";
    EXPECT_EQ(window->GetSelectedRow(), 5) << "but the row still counts as hovered";

    // On the last held page with more on the server, Next sends the two-byte request 0x0838 and
    // turns the page at once, without waiting for the answer.
    Click(UISerachStoreInfoWnd::kNextButton);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x38, 0x08 } }));
    EXPECT_EQ(window->GetPage(), 4) << "the next, still empty page";
    // Page 4 would start at result 30 of 25, and drawing it must cope with having no row to show.
    window->OnDraw();

    Click(UISerachStoreInfoWnd::kPrevButton);
    EXPECT_EQ(window->GetPage(), 3);
    // With nothing more on the server the same click neither sends nor turns the page, and Next is
    // greyed.
    g_clientState.m_storeSearch.morePages = 0;
    window->SendMsg(nullptr, UISerachStoreInfoWnd::kResultMsg, 0, 0, 0, 0);
    sent.clear();
    Click(UISerachStoreInfoWnd::kNextButton);
    EXPECT_EQ(window->GetPage(), 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window->NextButton()->IsDisabled());
}

// A row's price ends at x 435 in the colours of its amount, as the vending windows show money.
TEST_F(StoreSearchWndTest, PricesShowInTheColoursOfTheirAmount)
{
    HoldResults(1);
    window->SendMsg(nullptr, UISerachStoreInfoWnd::kResultMsg, 0, 0, 0, 0);
    FakeTextBackend::Log().clear();
    window->OnDraw();
    std::vector<std::pair<int, std::uint32_t>> drawn;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // Picks out the price by its text, 1500 with a thousands comma, so the calls of the other
        // columns do not count.
        if (call.text == "1,500 Z") {
            drawn.emplace_back(call.x, call.color);
        }
    }
    // The text is seven characters long and ends at x 435. It is drawn twice, the second time one
    // pixel further left in the other colour.
    const int left = 435 - 7 * FakeTextBackend::kAdvance;
    EXPECT_EQ(drawn, (std::vector<std::pair<int, std::uint32_t>> { { left, 0x00FFFF }, { left - 1, 0x0000FF } }));
}

TEST_F(StoreSearchWndTest, RowHitTestEdges)
{
    // Twelve results fill the ten rows of page 1, so a miss there comes from the edges and not
    // from an empty row. Page 2 keeps two.
    HoldResults(12);
    struct Case {
        int x, y, item, row;
    };
    const Case cases[] = {
        { 5, RowY(0), 0, -1 },
        { 6, RowY(0), 501, 0 },
        { 439, RowY(0), 501, 0 },
        { 440, RowY(0), 0, -1 }, // width - 10
        { 20, 100, 0, -1 },
        { 20, 101, 501, 0 },
        { 20, 349, 501, 9 },
        { 20, 350, 0, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->GetItemAt(c.x, c.y).GetItemId(), c.item) << c.x << "," << c.y;
        EXPECT_EQ(window->GetSelectedRow(), c.row) << c.x << "," << c.y;
    }
    Click(UISerachStoreInfoWnd::kNextButton);
    EXPECT_EQ(window->GetItemAt(20, RowY(0)).GetItemId(), 501) << "page 2's top row is result 10";
    EXPECT_EQ(window->GetItemAt(20, RowY(2)).GetItemId(), 0);
    window->OnDraw();
}

TEST_F(StoreSearchWndTest, OpensAStoreOnlyAfterYesAndWhileTheResultStands)
{
    HoldResults(3);
    g_clientState.m_storeSearch.kind = 1;
    boxAnswer = kMsgBoxAnswerClosed;
    // x 80 lies in the shop column and x 200 in the item column. Only the first brings up the box.
    window->OnLBtnDblClk(80, RowY(1));
    EXPECT_TRUE(sent.empty()) << "the player did not say yes";
    window->OnLBtnDblClk(200, RowY(1));
    EXPECT_TRUE(boxes.size() == 1 && sent.empty()) << "the item column opens nothing";

    boxAnswer = kMsgBoxAnswerYes;
    // Swaps the results while the question is up. Row 1 differs just in its store id, 77 for 1001,
    // and that is enough to drop the open request despite the yes.
    duringBox = [] {
        HoldResults(3);
        g_clientState.m_storeSearch.results[1].storeId = 77;
    };
    window->OnLBtnDblClk(80, RowY(1));
    EXPECT_TRUE(sent.empty()) << "the results changed while the box was up";

    duringBox = nullptr;
    // All three slots start filled, so the check below proves that the two not chosen are reset to
    // -1.
    g_clientState.m_storeSearch.selectedStores = { 5, 6, 7 };
    HoldResults(3);
    window->OnLBtnDblClk(80, RowY(1));
    // Id 0x083C, then four bytes each for the account id 2001 (0x07D1), the store id 1001 (0x03E9)
    // and the item id 501 (0x01F5).
    const Bytes open { 0x3C, 0x08, 0xD1, 0x07, 0, 0, 0xE9, 0x03, 0, 0, 0xF5, 0x01, 0, 0 };
    EXPECT_EQ(sent, std::vector<Bytes> { open });
    EXPECT_EQ(g_clientState.m_storeSearch.selectedStores, (std::array<std::int32_t, 3> { -1, -1, 2001 }));
    // The opened shop's board over the game view is the chosen one; another shop's is not.
    const auto boardFill = [](int owner) {
        // Returns the pixel at x 70, y 15 of a 140 x 34 board whose owner is set by message 28.
        UIMerchantShopTitle board(false);
        board.Create(140, 34);
        board.SendMsg(nullptr, 28, owner, 0, 0, 0);
        board.OnDraw();
        return board.Surface()->Pixels()[std::size_t(15 * 140 + 70)];
    };
    // Clears a 1 x 1 window with the colour and reads it back, so both sides of the comparison are
    // in the surface's own pixel form.
    const auto pixelOf = [](std::uint32_t color) {
        UIWindow reference;
        reference.Create(1, 1);
        reference.ClearDC(color);
        return reference.Surface()->Pixels()[0];
    };
    EXPECT_EQ(boardFill(2001), pixelOf(UIMerchantShopTitle::kChosenFill));
    // 1001 is the store id of the same row. The board goes by the owner's account id, so it must
    // not light up for it.
    EXPECT_EQ(boardFill(1001), pixelOf(UIMerchantShopTitle::kFill));

    sent.clear();
    window->OnLBtnDblClk(80, RowY(5));
    EXPECT_TRUE(sent.empty()) << "an empty row";
}

TEST_F(StoreSearchWndTest, CloseTellsTheServerAndForgetsTheResults)
{
    HoldResults(3);
    g_clientState.m_storeSearch.selectedStores = { 5, 6, 7 };
    Press(UIFrameWnd::kCloseButtonId);
    // Closing sends the two-byte packet 0x083B, which carries nothing but its id.
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x3B, 0x08 } }));
    EXPECT_TRUE(g_clientState.m_storeSearch.results.empty());
    EXPECT_EQ(g_clientState.m_storeSearch.selectedStores, (std::array<std::int32_t, 3> { -1, -1, -1 }));
    EXPECT_EQ(host.deletedIds, std::vector<int> { UISerachStoreInfoWnd::kWindowId });
}

TEST_F(StoreSearchWndTest, TheMinimapsStoreMarkGoesWhenTheWindowSearchesAgainOrCloses)
{
    struct SCase {
        const char* name;
        std::function<void()> act;
    };
    // The refused search counts too, so the mark is cleared even when no request goes out. Closing
    // comes last because it asks the host to delete the window.
    const SCase cases[] = {
        { "a new search", [this] { Type("Red"); Press(UISerachStoreInfoWnd::kFindButton); } },
        { "a refused search", [this] { Type(""); Press(UISerachStoreInfoWnd::kFindButton); } },
        { "closing", [this] { Press(UIFrameWnd::kCloseButtonId); } },
    };
    for (const SCase& c : cases) {
        g_clientState.m_own.m_storeSearchMark = { 120, 85 }; // as the found store's cell packet leaves it
        c.act();
        EXPECT_EQ(g_clientState.m_own.m_storeSearchMark, (std::array<int, 2> { -1, -1 })) << c.name;
    }
}

TEST_F(StoreSearchWndTest, AnEmptyItemTextDisablesTheSearchControls)
{
    Type("");
    // The controls follow the item text when the window draws, not when the text is set, so a draw
    // stands between typing and checking.
    window->OnDraw();
    EXPECT_TRUE(window->FindButton()->IsDisabled());
    EXPECT_TRUE(window->CardEdit()->IsDisabled());
    Type("Red");
    window->OnDraw();
    EXPECT_FALSE(window->FindButton()->IsDisabled());
    EXPECT_FALSE(window->MaxPriceEdit()->IsDisabled());
}

TEST_F(StoreSearchWndTest, EachRedrawOfTheCardTextRedrawsTheWindow)
{
    Type("Red", "Fiery Fire Card Of The Long Name");
    // Leaves the window clean, so the dirty flag below can only come from the card edit drawing
    // itself.
    window->DrawIfDirty();
    window->CardEdit()->OnDraw();
    EXPECT_TRUE(window->IsDirty());
}

TEST_F(StoreSearchWndTest, ColumnBordersShowNoBalloon)
{
    HoldResults(1);
    struct SCase {
        int x;
        const char* text; // nullptr: no balloon
    };
    // The columns run from 6 to 49, 51 to 159 and 161 to 329, and the pixels 5, 50, 160 and 330
    // belong to none. The item's name shows its underscore as a space.
    const SCase cases[] = { { 5, nullptr }, { 6, "Red Potion" }, { 50, nullptr }, { 51, "Shop 0" },
        { 159, "Shop 0" }, { 160, nullptr }, { 161, "Red Potion" }, { 329, "Red Potion" }, { 330, nullptr } };
    for (const SCase& c : cases) {
        host.balloons.clear();
        window->OnMouseHover(c.x, RowY(0));
        if (c.text) {
            ASSERT_EQ(host.balloons.size(), 1u) << c.x;
            EXPECT_EQ(host.balloons[0].text, c.text) << c.x;
        } else {
            EXPECT_TRUE(host.balloons.empty()) << c.x;
        }
    }
}

} // namespace

namespace {

TEST_F(StoreSearchWndTest, VariableRequestsMustFitTheLengthTable)
{
    const std::vector<int> ids { 501 };
    // One id gives 15 + 4 = 19 bytes, with the length in bytes 2 and 3.
    const Bytes good = UISerachStoreInfoWnd::BuildSearchRequest(0, 0, 0, ids, {});
    Bytes wrongLength = good;
    wrongLength[2] = 99;
    Bytes fixedId = good;
    // Turns the id into 0x0838, the paging request, which is two bytes long and has no length
    // field.
    fixedId[0] = 0x38;
    // States its true length, 2052 or 0x0804, so it is refused for its size and not for a
    // mismatch. The last packet of the loop is just an id, too short to hold a length.
    Bytes tooLong(2052, 0);
    tooLong[0] = 0x35;
    tooLong[1] = 0x08;
    tooLong[2] = 0x04;
    tooLong[3] = 0x08;
    for (const Bytes& refused : { wrongLength, fixedId, tooLong, Bytes { 0x35, 0x08 } }) {
        EXPECT_FALSE(SendWindowVariablePacket(refused)) << refused.size();
    }
    EXPECT_TRUE(SendWindowVariablePacket(good));
    EXPECT_EQ(sent, std::vector<Bytes> { good });
}

} // namespace
