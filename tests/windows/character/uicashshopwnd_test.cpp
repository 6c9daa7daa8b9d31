// The cash shop window (318): its tabs and the remembered tab, pages, search, the cart and
// buying, the stock query, drags between the goods and the cart, the banner and the
// special-sale cells.
#include "windows/character/uicashshopwnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/lists/uiscrollbar_custom.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl_custom.h"
#include "windows/character/cashshopwndsupport.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// This list is global because the opener is a plain function that cannot reach the fixture. The
// fixture constructor empties it, so addresses do not carry over between tests.
std::vector<std::string> g_cashShopOpenedUrls;

// Takes the place of the real opener: it notes the address and reports success, so no browser
// starts.
bool RecordCashShopUrl(std::string_view address)
{
    g_cashShopOpenedUrls.emplace_back(address);
    return true;
}

// Runs the shop inside a fake window host with recorded packets, message boxes, drags and drawn
// text. The constructor points the program's global hooks and state at the fixture, and the
// destructor puts them back so that tests stay independent.
class CashShopWndTest : public ::testing::Test {
protected:
    CashShopWndTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        // The registry is a file in the temporary root, so the remembered tab is not read from or
        // written to the default one.
        plat::UseRegistryFile(root.Path() / "registry.json");
        LoadMsgStringTable();
        // The client state is global, so goods left by an earlier test would appear in the shop if
        // the tabs were not cleared.
        g_clientState.ClearCashShopTabs();
        // The four bytes of the account id all differ, so a wrong byte order would show in the
        // packets, which hold 04 03 02 01.
        g_clientState.m_accountId = 0x01020304;
        // The packet is copied because a span does not own its bytes. The lambda captures the
        // fixture, so the destructor has to remove it.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // The count window is replaced by a recorder that notes the messages it gets. The fixture
        // keeps a bare pointer to read them, so the pointer is only good while the host's window
        // exists.
        host.factories[UICashShopWnd::kCountWindowId] = [this] {
            countWindow = new InfoWndRecorder;
            return countWindow;
        };
        host.factories[UICashShopWnd::kWindowId] = [] {
            auto* shop = new UICashShopWnd;
            shop->Create(723, 540);
            return shop;
        };
        // The count window is made up front, so that countWindow is set before a test body runs.
        // The test for its absence has to delete it again.
        host.MakeWindow(UICashShopWnd::kCountWindowId);
        // The game view hands out the fixture's drag record, so a test sets kind, name and count
        // there before it sends a drop message.
        view.drag = &drag;
        g_cashShopOpenedUrls.clear();
        SetCashShopUrlOpener(&RecordCashShopUrl);
    }
    // The destructor body runs before the members are destroyed, so the opener and the packet
    // sender are unhooked while the fixture they use still exists.
    ~CashShopWndTest() override
    {
        SetCashShopUrlOpener(nullptr);
        SetWindowPacketSender(nullptr);
        g_clientState.ClearCashShopTabs();
        plat::UseRegistryFile(plat::DefaultRegistryFile());
    }
    // Builds a shop record in which m_count is the stock and m_saleState the tab, with -1 meaning
    // not on sale. An empty name becomes "good" and the id, for example "good501".
    static SItemInfo Good(int id, int price, int tab, int stock = 0, std::string name = {})
    {
        SItemInfo item;
        item.SetItemId(id);
        item.m_index = -1;
        item.m_price = price;
        item.m_count = stock;
        item.m_saleState = std::int16_t(tab);
        item.SetAuxText(name.empty() ? "good" + std::to_string(id) : name);
        return item;
    }
    // Appends goods with consecutive ids and keeps what the tab already holds: ten goods from 1000
    // end at 1009.
    static void Stock(int tab, int count, int price = 100, int firstId = 1000)
    {
        for (int i = 0; i < count; ++i) {
            g_clientState.m_cashShopTabs[std::size_t(tab)].push_back(Good(firstId + i, price, tab));
        }
    }
    // Writes the remembered tab as the program would have left it. Without a value only the key is
    // created.
    static void StoreCategory(std::optional<std::int32_t> value)
    {
        const std::string key = ProgramSubkey("\\Orvent");
        plat::RegistryStore& store = plat::Registry();
        ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, key));
        if (value) {
            // The number is stored unsigned, so -2 is kept as 0xFFFFFFFE and must be read back as
            // signed to be clamped to 0.
            store.SetNumber32(plat::RegRoot::Machine, key, "CASH_CATEGORY", std::uint32_t(*value));
        }
    }
    // Gives 0xFFFFFFFF when no value is stored, which no tab number equals.
    static std::uint32_t StoredCategory()
    {
        return plat::Registry()
            .QueryNumber32(plat::RegRoot::Machine, ProgramSubkey("\\Orvent"), "CASH_CATEGORY")
            .value_or(0xFFFFFFFF);
    }
    // The window is made first and gets its balances with the open message. The cast relies on the
    // factory in the constructor, which makes a UICashShopWnd for this id.
    UICashShopWnd& Open(int cash = 1000, int points = 500)
    {
        auto* shop = static_cast<UICashShopWnd*>(host.MakeWindow(UICashShopWnd::kWindowId));
        shop->SendMsg(nullptr, UICashShopWnd::kOpenMsg, cash, points, 0, 0);
        return *shop;
    }
    // Sends a button click to the window. The sender matters for the tab buttons, which share one
    // id and are told apart only by who sent the message.
    static void Press(UIWindow& window, int id, UIWindow* sender = nullptr)
    {
        window.SendMsg(sender, kButtonMsg, id, 0, 0, 0);
    }
    // Adds the record shown in goods cell `slot` through its add button.
    static void AddFromSlot(UICashShopWnd& shop, int slot)
    {
        // The click goes to the goods cell, which passes its record on to the shop and its cart.
        Press(*shop.Slots()[std::size_t(slot)], UICashShopWnd_Item::kAddButton);
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const SInfoWndCall& box : host.boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // Counts the mode messages with id 18, which end a drag. The count grows over the whole test,
    // so callers compare it before and after a step.
    int EndDrags() const
    {
        int ends = 0;
        for (const SInfoWndCall& call : host.modeMessages) {
            ends += call.id == 18 ? 1 : 0;
        }
        return ends;
    }

    // Members are destroyed in reverse order, so the temporary directory, declared first, goes
    // after the host and its windows.
    TempInstallRoot root;
    InfoWndHost host;
    InfoWndGameView view;
    FakeTextScope text;
    SItemDragRecord drag;
    InfoWndRecorder* countWindow = nullptr;
    std::vector<Bytes> sent;
};

// The texts drawn at that y in drawing order, each bold run between asterisks.
std::string DrawnRow(int y)
{
    std::string row;
    bool bold = false;
    for (const STextCall& call : FakeTextBackend::Log()) {
        if (call.y != y) {
            continue;
        }
        // An asterisk is written wherever the weight changes, so a bold "1" followed by a plain "
        // / 2" gives "*1* / 2". A row that ends in bold is closed at the return.
        if (call.bold != bold) {
            row += '*';
            bold = call.bold;
        }
        row += call.text;
    }
    return bold ? row + '*' : row;
}

TEST_F(CashShopWndTest, TheRememberedTabIsClampedAndStoredBack)
{
    // Tabs run from 0 to 9, so 12 becomes 9 and -2 becomes 0, and a missing value opens tab 0.
    const struct {
        std::optional<std::int32_t> stored;
        int tab;
    } cases[] = { { 3, 3 }, { 12, 9 }, { -2, 0 }, { std::nullopt, 0 }, { 8, 8 } };
    int file = 0;
    for (const auto& c : cases) {
        // Each case gets its own registry file, since otherwise the case without a value would
        // find the one stored by the case before.
        plat::UseRegistryFile(root.Path() / ("registry" + std::to_string(++file) + ".json"));
        if (c.stored) {
            StoreCategory(c.stored);
        }
        UICashShopWnd& shop = Open();
        EXPECT_EQ(shop.Tab(), c.tab) << c.stored.value_or(-99);
        for (int tab = 0; tab < UICashShopWnd::kTabButtons; ++tab) {
            // There are only nine buttons, 0 to 8. For tab 9, the search results, none of them may
            // be pressed.
            EXPECT_EQ(shop.TabButton(tab)->GetState(), tab == c.tab ? 1 : 0) << c.tab << " " << tab;
        }
        EXPECT_EQ(shop.RefreshButton()->IsShown(), c.tab == 8 ? 1 : 0);
        // Opening already writes the clamped tab back, so a stored 12 turns into 9 without a
        // click.
        EXPECT_EQ(StoredCategory(), std::uint32_t(c.tab));
        // The shop is deleted so that the next case makes a new one, which reads the registry
        // again.
        host.DeleteWindow(UICashShopWnd::kWindowId);
    }

    UICashShopWnd& shop = Open();
    // The 5 is put into the registry behind the open shop's back, so an 8 found there later can
    // only come from the click.
    StoreCategory(5);
    Press(shop, UICashShopWnd::kTabButton, shop.TabButton(8));
    EXPECT_EQ(shop.Tab(), 8);
    StoreCategory(5);
    Press(shop, UICashShopWnd::kTabButton, shop.TabButton(8));
    EXPECT_EQ(StoredCategory(), 8u) << "a click on the current tab stores it again";
    EXPECT_EQ(shop.RefreshButton()->IsShown(), 1);
    // The shop itself is passed as sender. It matches none of the tab buttons, so the message must
    // be dropped.
    Press(shop, UICashShopWnd::kTabButton, &shop);
    EXPECT_EQ(shop.Tab(), 8) << "a sender that is no tab changes nothing";
}

// The nine tab buttons draw nine captions; the last is the special-sale tab's, not the search
// results', which have no button.
TEST_F(CashShopWndTest, TheTabButtonsCaptionTheirTabs)
{
    // The tab pictures are written before the shop opens, so the buttons have something to draw
    // their captions on.
    InterfacePictures pictures;
    for (int tab = 0; tab < UICashShopWnd::kTabButtons; ++tab) {
        pictures.Write("cashshop/img_shop_tap" + std::to_string(tab) + "_off.bmp", 56, 32);
    }
    UICashShopWnd& shop = Open();
    FakeTextBackend::Log().clear();
    for (int tab = 0; tab < UICashShopWnd::kTabButtons; ++tab) {
        shop.TabButton(tab)->OnDraw();
    }
    std::vector<std::string> captions;
    for (const STextCall& drawn : FakeTextBackend::Log()) {
        // A caption drawn several times in a row is kept once. No two neighbouring tabs share a
        // caption, so none is lost.
        if (captions.empty() || captions.back() != drawn.text) {
            captions.push_back(drawn.text);
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string> { "신규", "인기", "한정", "임대장비", "영구장비", "버프", "회복", "기타",
                            "특별판매" }));
}

TEST_F(CashShopWndTest, PagesOfNineAndTheirIndicator)
{
    // Ten goods at nine to a page make two pages, with a single good on the second.
    Stock(0, 10);
    UICashShopWnd& shop = Open();
    EXPECT_EQ(shop.PageCount(), 2);
    // The page text carries ^b and ^/b markers around the current page, counted from 1, while
    // Page() counts from 0.
    EXPECT_EQ(shop.PageText(), "^b1^/b / 2");
    FakeTextBackend::Log().clear();
    shop.OnDraw();
    EXPECT_EQ(DrawnRow(494), "*1* / 2") << "the markers make the page number bold and are not shown";
    EXPECT_EQ(shop.Slots()[8]->IsShown(), 1);
    Press(shop, UICashShopWnd::kNextPageButton);
    Press(shop, UICashShopWnd::kNextPageButton);
    EXPECT_EQ(shop.Page(), 1) << "next on the last page stays";
    EXPECT_EQ(shop.PageText(), "^b2^/b / 2");
    EXPECT_EQ(shop.Slots()[0]->IsShown(), 1);
    // The second page starts at index 9, so with ids from 1000 its first cell holds 1009, and the
    // remaining cells are hidden.
    EXPECT_EQ(shop.Slots()[0]->Item().ItemIdNumber(), 1009);
    EXPECT_EQ(shop.Slots()[1]->IsShown(), 0);
    Press(shop, UICashShopWnd::kFirstPageButton);
    EXPECT_EQ(shop.Page(), 0);
    Press(shop, UICashShopWnd::kPrevPageButton);
    EXPECT_EQ(shop.Page(), 0);
    Press(shop, UICashShopWnd::kLastPageButton);
    EXPECT_EQ(shop.Page(), 1);

    // Changing to an empty tab gives "0 / 0" rather than page 1 of 0, and no cell is shown.
    Press(shop, UICashShopWnd::kTabButton, shop.TabButton(4));
    EXPECT_EQ(shop.PageText(), "0 / 0");
    EXPECT_EQ(shop.Slots()[0]->IsShown(), 0);
}

TEST_F(CashShopWndTest, TheRefreshButtonAsksForTheStockOfEverySpecialItem)
{
    Stock(8, 2, 100, 501);
    // A sale state of -1 keeps the item 700 out of the list, but it stays in the tab's data.
    g_clientState.m_cashShopTabs[8].push_back(Good(700, 100, -1));
    StoreCategory(8);
    UICashShopWnd& shop = Open();
    EXPECT_EQ(shop.Shown().size(), 2u) << "an item not on sale is not listed";
    Press(shop, UICashShopWnd::kRefreshButton);
    // Three packets for two listed goods: the button goes through the tab's data, not through what
    // is shown.
    ASSERT_EQ(sent.size(), 3u);
    // The query is a two-byte command, the account id and the item id, low byte first: F5 01 00 00
    // is 501.
    EXPECT_EQ(sent[0], (Bytes { 0xC3, 0x09, 0x04, 0x03, 0x02, 0x01, 0xF5, 0x01, 0x00, 0x00 }));
    EXPECT_EQ(sent[1], (Bytes { 0xC3, 0x09, 0x04, 0x03, 0x02, 0x01, 0xF6, 0x01, 0x00, 0x00 }));
}

TEST_F(CashShopWndTest, SearchListsWholeCharacterMatchesOnce)
{
    // Item 1 lies on tabs 2 and 5, so the search meets it twice and must drop the repeat. Item 3
    // also matches "red" but sits on the special tab 8.
    g_clientState.m_cashShopTabs[2].push_back(Good(1, 10, 2, 0, "red potion"));
    g_clientState.m_cashShopTabs[5].push_back(Good(1, 10, 5, 0, "red potion"));
    g_clientState.m_cashShopTabs[3].push_back(Good(2, 10, 3, 0, "blue potion"));
    g_clientState.m_cashShopTabs[8].push_back(Good(3, 10, 8, 5, "red special"));
    UICashShopWnd& shop = Open();

    shop.SearchBox()->SetText("");
    Press(shop, UICashShopWnd::kSearchButton);
    // Message 3302 is the hint shown in the search box. Searching for it must count as an empty
    // search, with no tab change and no box.
    shop.SearchBox()->SetText(GetMsgString(3302));
    Press(shop, UICashShopWnd::kSearchButton);
    EXPECT_EQ(shop.Tab(), 0) << "the hint or an empty box does nothing";
    EXPECT_TRUE(host.boxes.empty());

    shop.SearchBox()->SetText("red");
    // Enter in the search box must do the same as the search button. The box is the sender, so the
    // shop knows where it was pressed.
    shop.SendMsg(shop.SearchBox(), UICashShopWnd::kEnterMsg, 0, 0, 0, 0);
    // The results are shown on tab 9, which has no button, so the loop below finds none of them
    // pressed.
    EXPECT_EQ(shop.Tab(), 9);
    ASSERT_EQ(shop.Shown().size(), 1u) << "listed once, special items never";
    EXPECT_EQ(shop.Shown()[0].ItemIdNumber(), 1);
    for (int tab = 0; tab < UICashShopWnd::kTabButtons; ++tab) {
        EXPECT_EQ(shop.TabButton(tab)->GetState(), 0);
    }
}

// The search steps through the names by the characters of the service's code page: a query
// never matches from the trail byte of a double-byte character, and in a single-byte page every
// byte starts a character.
TEST_F(CashShopWndTest, SearchMatchesWholeCharactersOfTheServicesCodePage)
{
    // The code page is a static local because the hook's lambda has no captures. Static variables
    // can be used without one, so each case can change the page under the same hook.
    static int s_codePage = 0;
    SGameDataHooks hooks = GameDataHooks();
    hooks.languageCodePage = [] { return s_codePage; };
    SetGameDataHooks(hooks);
    // In 949 and 932 the byte 0x81 takes the following 0x41 with it, so no match may start there.
    // The second Korean character starts at byte 2 and is found. In 1252, 0xE9 stands alone, so
    // the "s" after it is a character of its own.
    const struct {
        int codePage;
        const char* name;
        const char* query;
        bool found;
    } cases[] = {
        { 949, "x\x81\x41y", "A", false }, // one character whose trail byte is an ASCII 'A'
        { 949, "\xB0\xA1\xB3\xAA", "\xB3\xAA", true },
        { 1252, "caf\xE9s", "s", true },
        { 1251, "\xE2\xEE\xE4\xE0", "\xEE\xE4", true },
        { 932, "\xB1" "A", "A", true }, // a half-width character, then 'A'
        { 932, "x\x81\x41y", "A", false },
    };
    UICashShopWnd& shop = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << c.query);
        s_codePage = c.codePage;
        // Assigning the whole tab removes the good of the case before, which could otherwise match
        // the new query.
        g_clientState.m_cashShopTabs[1] = { Good(4, 10, 1, 0, c.name) };
        host.boxes.clear();
        shop.SearchBox()->SetText(c.query);
        Press(shop, UICashShopWnd::kSearchButton);
        // The result tab's data is checked directly. A search without a match leaves it empty and
        // raises a single box with message 1069.
        EXPECT_EQ(g_clientState.m_cashShopTabs[UICashShopWnd::kSearchTab].size(), c.found ? 1u : 0u);
        EXPECT_EQ(BoxTexts(), c.found ? std::vector<std::string> {} : std::vector<std::string> { GetMsgString(1069) });
    }
    // The hooks are global, so the code page hook is taken out again for the tests that follow.
    hooks.languageCodePage = nullptr;
    SetGameDataHooks(hooks);
}

TEST_F(CashShopWndTest, CartCountsAndLimits)
{
    Stock(0, 9, 100, 501);
    UICashShopWnd& shop = Open();
    UICashShopWnd_Cart& cart = *shop.Cart();
    // Adding the same good twice raises the count of its record instead of making a second one, so
    // the total is 2 x 100.
    AddFromSlot(shop, 0);
    AddFromSlot(shop, 0);
    ASSERT_EQ(cart.Records().size(), 1u);
    EXPECT_EQ(cart.Records()[0].m_count, 2);
    EXPECT_EQ(shop.CartTotal(), 200);

    // Slots 1 to 7 bring the cart to its limit of eight records. The ninth good is refused with a
    // box that names the limit.
    for (int slot = 1; slot < 8; ++slot) {
        AddFromSlot(shop, slot);
    }
    AddFromSlot(shop, 8);
    EXPECT_EQ(cart.Records().size(), 8u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { FormatMsg(3312, 8) });

    // This is a copy, because the message changes the cart's own record while it reads the one
    // passed in.
    const SItemInfo second = cart.Records()[1];
    // The change message takes the record as a pointer and then a signed step: -1 at a count of 1
    // is held at 1.
    cart.SendMsg(&shop, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&second), -1, 0, 0);
    EXPECT_EQ(cart.Records()[1].m_count, 1) << "minus at 1 keeps 1";
    // 1 + 100 would be 101, so the count stops at 100 and a box names that limit.
    cart.SendMsg(&shop, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&second), 100, 0, 0);
    EXPECT_EQ(cart.Records()[1].m_count, 100);
    EXPECT_EQ(host.boxes.back().text, FormatMsg(1704, 100));
    // A null record is refused with -1 and leaves the cart as it was.
    EXPECT_EQ(cart.SendMsg(&shop, UICashShopWnd_Cart::kChangeMsg, 0, 1, 0, 0), -1);

    cart.SendMsg(&shop, UICashShopWnd_Cart::kRemoveMsg, 501, 0, 0, 0);
    EXPECT_EQ(cart.Records().size(), 7u);
    // The record of 502 now counts 100, which is 10000, and the six others count 1, so the total
    // is 10600.
    EXPECT_EQ(shop.CartTotal(), 100 * 100 + 6 * 100);
    cart.SendMsg(nullptr, UICashShopWnd_Cart::kRemoveMsg, 502, 0, 0, 0);
    EXPECT_EQ(cart.Records().size(), 7u) << "a removal without a sender is ignored";

    // Message 7 carries a scroll step. 0 + 5 is cut to 1, since seven records in six rows leave
    // one row to scroll.
    cart.SendMsg(&cart, 7, 5, 0, 0, 0);
    EXPECT_EQ(cart.FirstShown(), 1) << "seven records, six rows";
    // 1 - 3 gives -2. A negative target is not cut to 0 but ignored, so the first row stays at 1.
    cart.SendMsg(&cart, 7, -3, 0, 0, 0);
    EXPECT_EQ(cart.FirstShown(), 1) << "a negative result only redraws";

    // Down to six records from the top: nothing scrolls any more, and the bar says so.
    cart.SendMsg(&cart, 7, -1, 0, 0, 0);
    // The step before this brought the list back to the top. Removing one more record leaves six,
    // as many as there are rows.
    cart.SendMsg(&shop, UICashShopWnd_Cart::kRemoveMsg, 503, 0, 0, 0);
    ASSERT_EQ(cart.Records().size(), 6u);
    EXPECT_EQ(cart.FirstShown(), 0);
    EXPECT_EQ(cart.ScrollBar()->GetRange(), 0);
    EXPECT_EQ(cart.ScrollBar()->GetTotal(), 6);
}

TEST_F(CashShopWndTest, BuyingAsksOnceAndSendsTheCart)
{
    // The total is 500 in each row. With 200 points, 300 cash is needed, so 250 is refused. 600
    // points exceed the total, and -5 gets the same box as too little cash. Text such as "abc" or
    // "x1" counts as 0 points, so the full 500 must be covered by cash. Answer 170 confirms the
    // question and 168 declines it.
    const struct {
        int cash;
        const char* points;
        int answer;
        std::vector<std::string> boxes;
        bool sends;
    } cases[] = {
        { 250, "200", 170, { GetMsgString(1254) }, false },
        { 300, "200", 170, { FormatMsg(1312, 300, 200) }, true },
        { 300, "200", 168, { FormatMsg(1312, 300, 200) }, false },
        { 1000, "600", 170, { GetMsgString(1860) }, false },
        { 1000, "-5", 170, { GetMsgString(1254) }, false },
        { 1000, "0", 170, { FormatMsg(1253, 500) }, true },
        { 1000, "abc", 170, { FormatMsg(1253, 500) }, true },
        { 250, "x1", 170, { GetMsgString(1254) }, false },
    };
    g_clientState.m_cashShopTabs[3].push_back(Good(501, 250, 3));
    StoreCategory(3);
    for (const auto& c : cases) {
        host.boxes.clear();
        sent.clear();
        // The fake message box returns this value at once, so the purchase runs to its end within
        // the click.
        host.boxAnswer = c.answer;
        UICashShopWnd& shop = Open(c.cash, 0);
        AddFromSlot(shop, 0);
        AddFromSlot(shop, 0);
        // Two pieces at 250 make the 500 that the cases above are worked out from.
        ASSERT_EQ(shop.CartTotal(), 500);
        shop.PointsBox()->SetText(c.points);
        Press(shop, UICashShopWnd::kBuyButton);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.cash << " " << c.points;
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u) << c.cash << " " << c.points;
        // Deleting the shop empties the cart with it, so the next case starts again from two
        // pieces.
        host.DeleteWindow(UICashShopWnd::kWindowId);
    }
    // The case with 200 points: item 501 x 2 on tab 3.
    host.boxAnswer = 170;
    sent.clear();
    UICashShopWnd& shop = Open(300, 0);
    AddFromSlot(shop, 0);
    AddFromSlot(shop, 0);
    shop.PointsBox()->SetText("200");
    Press(shop, UICashShopWnd::kBuyButton);
    ASSERT_EQ(sent.size(), 1u);
    // Low byte first: command 48 08, length 20, one record, 200 points, then item 501, count 2 and
    // tab 3. The sizes 2 + 2 + 2 + 4 + 4 + 4 + 2 add up to the 20 in the length field.
    EXPECT_EQ(sent[0],
        (Bytes { 0x48, 0x08, 0x14, 0x00, 0x01, 0x00, 0xC8, 0x00, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00,
            0x00, 0x03, 0x00 }));
    EXPECT_EQ(shop.Cart()->Records().size(), 1u) << "the cart stays until the server answers";

    sent.clear();
    Press(shop, UICashShopWnd::kEmptyCartButton);
    Press(shop, UICashShopWnd::kBuyButton);
    EXPECT_TRUE(sent.empty()) << "an empty cart buys nothing";
}

TEST_F(CashShopWndTest, ABalanceMessageDuringTheQuestionCancelsThePurchase)
{
    g_clientState.m_cashShopTabs[0].push_back(Good(501, 100, 0));
    UICashShopWnd& shop = Open(1000, 0);
    AddFromSlot(shop, 0);
    host.boxAnswer = 170;
    // The hook runs while the question is open, as a server message would arrive in the middle of
    // the purchase.
    host.duringBox = [&] { shop.SendMsg(nullptr, UICashShopWnd::kBalanceMsg, 900, 0, 0, 0); };
    Press(shop, UICashShopWnd::kBuyButton);
    EXPECT_EQ(host.boxes.size(), 1u);
    // The question was answered with 170, yet nothing is sent: the balance message emptied the
    // cart, so the order that was confirmed no longer exists.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(shop.Cart()->Records().empty());
    EXPECT_EQ(shop.CartTotal(), 0);
    EXPECT_EQ(shop.Cash(), 900);
}

TEST_F(CashShopWndTest, DragsBetweenTheGoodsAndTheCart)
{
    // The special tab is used because its goods carry a stock, which limits how many the cart
    // takes from a drag.
    StoreCategory(8);
    g_clientState.m_cashShopTabs[8].push_back(Good(501, 100, 8, 3));
    g_clientState.m_cashShopTabs[8].push_back(Good(502, 100, 8, 0));
    UICashShopWnd& shop = Open();
    UICashShopWnd_Cart& cart = *shop.Cart();

    drag.m_kind = kDragFromStorage;
    // The drag record names the item by its id as text, which the shop has to turn back into a
    // number.
    drag.m_itemName = "501";
    cart.OnDropItem(10, 10, &drag);
    ASSERT_FALSE(countWindow->messages.empty());
    // A drop on the cart first asks the count window, with 19 for goods going in. Drags out of the
    // cart ask with 20.
    EXPECT_EQ(countWindow->messages.back(), (InfoWndRecorder::SMessage { 13, 19, {} }));

    // The stock of 501 is 3, and what the cart holds counts against it: 2 + 5, 0 + 5 and 3 + 1 are
    // all cut to 3, with a box naming the limit. 502 has no stock, so nothing is added and the box
    // is a different one.
    const struct {
        const char* item;
        int inCart;
        int dragged;
        std::vector<std::string> boxes;
        int count;
    } offers[] = {
        { "501", 2, 5, { FormatMsg(2524, 3) }, 3 },
        { "501", 0, 5, { FormatMsg(2524, 3) }, 3 },
        { "501", 3, 1, { FormatMsg(2524, 3) }, 3 },
        { "502", 0, 1, { GetMsgString(2523) }, 0 },
    };
    for (const auto& offer : offers) {
        Press(shop, UICashShopWnd::kEmptyCartButton);
        host.boxes.clear();
        // The starting amount is put in with the change message, which also creates a record that
        // the cart does not have yet.
        if (offer.inCart > 0) {
            const SItemInfo item = Good(501, 100, 8, 3);
            cart.SendMsg(
                &shop, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), offer.inCart, 0, 0);
        }
        const int ends = EndDrags();
        drag.m_kind = kDragFromStorage;
        drag.m_itemName = offer.item;
        drag.m_count = offer.dragged;
        // The count window reports that the amount was entered. The shop then takes item and
        // amount from the drag record.
        shop.SendMsg(countWindow, UICashShopWnd::kFinishDropMsg, 0, 0, 0, 0);
        EXPECT_EQ(BoxTexts(), offer.boxes) << offer.item << " " << offer.inCart;
        const SItemInfo* record = cart.Find(std::stoi(offer.item));
        EXPECT_EQ(record ? record->m_count : 0, offer.count) << offer.item << " " << offer.inCart;
        // The drag must end exactly once for each offer, including the one that was refused.
        EXPECT_EQ(EndDrags(), ends + 1);
    }

    // Out of the cart: a record of one goes at once, a larger one asks for the count.
    Press(shop, UICashShopWnd::kEmptyCartButton);
    // The m_count of this record is its stock of 3. The amount in the cart comes from the step in
    // the message, 1 here.
    const SItemInfo item = Good(501, 100, 8, 3);
    cart.SendMsg(&shop, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), 1, 0, 0);
    drag.m_kind = kDragFromPurchaseCart;
    drag.m_itemName = "501";
    drag.m_count = 1;
    shop.OnDropItem(10, 10, &drag);
    EXPECT_TRUE(cart.Records().empty());

    cart.SendMsg(&shop, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), 4, 0, 0);
    drag.m_count = 4;
    // The goods cells cover part of the shop window, so a drop on one of them must act like a drop
    // on the shop itself.
    shop.Slots()[0]->OnDropItem(10, 10, &drag);
    EXPECT_EQ(countWindow->messages.back(), (InfoWndRecorder::SMessage { 13, 20, {} }));
    // Three of the four are taken out, so the record stays with a count of 1 instead of being
    // removed.
    drag.m_count = 3;
    shop.SendMsg(countWindow, UICashShopWnd::kFinishDropMsg, 0, 0, 0, 0);
    ASSERT_EQ(cart.Records().size(), 1u);
    EXPECT_EQ(cart.Records()[0].m_count, 1);

    // While the trade window is open the base behaviour ends the drag.
    host.factories[UICashShopWnd::kTradeWindowId] = [] { return new InfoWndRecorder; };
    host.MakeWindow(UICashShopWnd::kTradeWindowId);
    // Both counts are taken before the drop, so the checks can show that no new question was asked
    // and that the drag ended once.
    const std::size_t calls = countWindow->messages.size();
    const int ends = EndDrags();
    drag.m_kind = kDragFromStorage;
    cart.OnDropItem(10, 10, &drag);
    EXPECT_EQ(countWindow->messages.size(), calls);
    EXPECT_EQ(EndDrags(), ends + 1);
}

TEST_F(CashShopWndTest, ItemsStartDragsAndWithoutTheCountWindowTheDragEnds)
{
    g_clientState.m_cashShopTabs[0].push_back(Good(501, 100, 0));
    UICashShopWnd& shop = Open();
    shop.Slots()[0]->OnLBtnDown(10, 10);
    ASSERT_FALSE(view.calls.empty());
    // Pressing the mouse on a filled cell starts a drag with a count of 1, whatever the stock.
    EXPECT_EQ(view.calls.back(), "item drag 6 501 1 -1");

    host.DeleteWindow(UICashShopWnd::kCountWindowId);
    // The factory goes too, since otherwise the shop could have the count window made again. With
    // nobody to ask for the amount, the drop must end the drag instead of leaving it hanging.
    host.factories.erase(UICashShopWnd::kCountWindowId);
    const int ends = EndDrags();
    drag.m_kind = kDragFromStorage;
    shop.Cart()->OnDropItem(10, 10, &drag);
    EXPECT_EQ(EndDrags(), ends + 1);
}

TEST_F(CashShopWndTest, TheBannerScriptFillsAndRotatesTheBanner)
{
    // The clock starts 4096 ms before its 32-bit end, so a step of 5000 lands on 904. The elapsed
    // time only comes out right as an unsigned difference.
    ManualClock clock(0xFFFFF000u);
    ScopedClock useClock(clock);
    SGameDataHooks hooks = GameDataHooks();
    // The script's add_cashshop_banner reaches the shop through this hook, so it is set before the
    // script function runs.
    hooks.addCashShopBanner = &UICashShopWnd::AddBannerEntry;
    SetGameDataHooks(hooks);
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // This only defines the function and adds no entries yet. The shop calls it when it gets the
    // banner message.
    ASSERT_EQ(lua.Run("function set_cashshop_banner()\n"
                      "  add_cashshop_banner('ad1.bmp', 'http://shop.example/1')\n"
                      "  add_cashshop_banner('ad2.bmp', 'javascript:x')\n"
                      "end"),
        "");
    UICashShopWnd& shop = Open();
    shop.SendMsg(nullptr, UICashShopWnd::kBannerMsg, 0, 0, 0, 0);
    UICashShopWnd_Banner& banner = *shop.Banner();
    ASSERT_EQ(banner.Indicators().size(), 2u);
    // The indicators are 12 apart, at 495 and 507, and the one of the shown entry has state 1.
    EXPECT_EQ(banner.Indicators()[0]->GetX(), 495);
    EXPECT_EQ(banner.Indicators()[1]->GetX(), 507);
    EXPECT_EQ(banner.Indicators()[0]->GetY(), 41);
    EXPECT_EQ(banner.Indicators()[0]->GetState(), 1);

    // Releasing the mouse on the banner opens the address of the entry being shown, here the
    // first.
    banner.OnLBtnUp(5, 5);
    EXPECT_EQ(g_cashShopOpenedUrls, std::vector<std::string> { "http://shop.example/1" });
    clock.AdvanceMs(5000);
    shop.OnProcess();
    // At exactly 5000 ms the first entry is still shown. The change needs more than that, so one
    // further millisecond brings it.
    EXPECT_EQ(banner.Shown(), 0);
    clock.AdvanceMs(1); // across the 32-bit wrap
    shop.OnProcess();
    EXPECT_EQ(banner.Shown(), 1);
    EXPECT_EQ(banner.Indicators()[1]->GetState(), 1);
    EXPECT_EQ(banner.Indicators()[0]->GetState(), 0);
    banner.OnLBtnUp(5, 5);
    // The second entry has a javascript address. It rotates into view like the first, but a click
    // on it adds nothing to the list.
    EXPECT_EQ(g_cashShopOpenedUrls.size(), 1u) << "only web addresses open";
    EXPECT_FALSE(OpenCashShopAddress("file:///x"));

    // The hooks outlive the test, so the banner hook is removed.
    hooks.addCashShopBanner = nullptr;
    SetGameDataHooks(hooks);
}

TEST_F(CashShopWndTest, ABannerWithoutEntriesDoesNothing)
{
    ManualClock clock(100);
    ScopedClock useClock(clock);
    MainLuaScope lua;
    // The script defines the function without trouble and fails only when the shop calls it. That
    // error must stay inside the banner message and leave the entries empty.
    ASSERT_EQ(lua.Run("function set_cashshop_banner() error('broken') end"), "");
    UICashShopWnd& shop = Open();
    shop.SendMsg(nullptr, UICashShopWnd::kBannerMsg, 0, 0, 0, 0);
    UICashShopWnd_Banner& banner = *shop.Banner();
    EXPECT_TRUE(banner.Entries().empty());
    // This is far beyond the rotation time, so a rotation is due. With zero entries there is
    // nothing to step to, and the shown index must stay 0.
    clock.AdvanceMs(60000);
    shop.OnProcess();
    banner.OnDraw();
    banner.OnLBtnUp(1, 1);
    EXPECT_EQ(banner.Shown(), 0);
    EXPECT_TRUE(g_cashShopOpenedUrls.empty());
}

TEST_F(CashShopWndTest, SpecialCellsShowStockAndTimeLeft)
{
    // The clock starts 256 ms before its 32-bit end, so the sale below runs across the wrap.
    ManualClock clock(0xFFFFFF00u);
    ScopedClock useClock(clock);
    SItemInfo unknown = Good(501, 100, 8, -1);
    // The pair holds the starting tick and the duration in milliseconds: 3723000 is 3600 + 120 + 3
    // seconds, shown as 1:02:03.
    unknown.m_saleEnd = { 0xFFFFFF00u, 3723000 };
    g_clientState.m_cashShopTabs[8].push_back(unknown);
    g_clientState.m_cashShopTabs[8].push_back(Good(502, 100, 8, 4));
    StoreCategory(8);
    UICashShopWnd& shop = Open();
    const UICashShopWnd_Item& first = *shop.Slots()[0];
    EXPECT_TRUE(first.IsSpecial());
    EXPECT_EQ(first.StockText(), std::string(GetMsgString(1855)) + " : ^b??^/b");
    EXPECT_TRUE(first.AddButton()->IsDisabled());
    EXPECT_EQ(shop.Slots()[1]->StockText(), std::string(GetMsgString(1855)) + " : ^b4^/b");
    FakeTextBackend::Log().clear();
    shop.Slots()[1]->OnDraw();
    // Drawing turns the ^b markers into bold text, so the row shows the number in bold without
    // them.
    EXPECT_EQ(DrawnRow(30), std::string(GetMsgString(1855)) + " : *4*");
    EXPECT_FALSE(shop.Slots()[1]->AddButton()->IsDisabled());
    EXPECT_EQ(first.TimeLeftText(), "1:02:03");
    // Advancing by the whole duration brings the remaining time to zero. The text is worked out
    // from the clock at each call, so no redraw is needed.
    clock.AdvanceMs(3723000);
    EXPECT_EQ(first.TimeLeftText(), "0:00:00");
    clock.AdvanceMs(5000);
    EXPECT_EQ(first.TimeLeftText(), "0:00:00") << "an ended sale never wraps";
}

} // namespace
