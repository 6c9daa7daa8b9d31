// The storage, its category windows and its search window: the lists by category, sorting and
// searching, the category boxes with their open-window bits, drops and quick moves, the
// resize rules, the notice before the contents arrive and the replay state entries.
#include "appmode/modemsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfomgr.h"
#include "gamedata/itemtable.h"
#include "gamedata/replayflag.h"
#include "infowindowtestsupport.h"
#include "itemdragview.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitab.h"
#include "ui/lists/uiitemstorecombobox.h"
#include "ui/lists/uiitemstorecomboboxwnd.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/items/uiitemstoresubwnd.h"
#include "windows/items/uiitemstorewnd.h"
#include "windows/items/uiitemwnd.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// These ids key both the item table, which supplies the names, and the item-information table,
// which supplies the costume flag. They carry no item type: each test passes a type to Store, so
// kHat can be stored as type 5 in one test and type 4 in another.
constexpr int kApple = 601;
constexpr int kBread = 602;
constexpr int kKorean = 603;
constexpr int kHat = 2201;
constexpr int kCostumeSword = 1102;

// Returns the storage indexes in display order, so one comparison checks membership, filtering and
// sorting together. Tests give equal names different indexes to make the order among them visible.
std::vector<int> ListedIndexes(const UIItemBaseWnd& window)
{
    std::vector<int> indexes;
    for (const SItemInfo& item : window.Items()) {
        indexes.push_back(item.m_index);
    }
    return indexes;
}

// The storage windows over the recording host: item names from the item table, the costume
// flag from the item-information table, the CP949 service code page and a 1024 x 768 screen.
class StorageTest : public ::testing::Test {
protected:
    StorageTest()
    {
        // The instance must exist before the next line writes a record through g_ItemInfoMgr; the
        // destructor destroys it again.
        CItemInfoMgr::CreateInstance();
        // This flag alone separates the costume sword from the hat when a test stores both as type
        // 5.
        g_ItemInfoMgr->Record(kCostumeSword).m_costume = 1;
        GetItemTable()[kApple].m_identifiedName = "Apple";
        GetItemTable()[kBread].m_identifiedName = "Bread";
        GetItemTable()[kHat].m_identifiedName = "Hat";
        GetItemTable()[kCostumeSword].m_identifiedName = "Costume";
        // "가나" in CP949: B0 A1 B3 AA.
        GetItemTable()[kKorean].m_identifiedName = "\xB0\xA1\xB3\xAA";
        // The current hooks are copied, one member is replaced and the set is put back, so the
        // other hooks keep working as they were.
        SGameDataHooks hooks = GameDataHooks();
        // Code page 949 makes the window's search treat B0 A1 and B3 AA as two-byte characters;
        // the search for a needle lying across them depends on it.
        hooks.languageCodePage = [] { return 949; };
        SetGameDataHooks(hooks);
        g_screenWidth = 1024;
        g_screenHeight = 768;
        for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
            const int id = UIItemStoreListWnd::CategoryWindowId(category);
            // The lambda captures category and id by value because it runs later, when a box is
            // checked or a test calls MakeWindow, and the loop variables are gone by then.
            host.factories[id] = [category, id] {
                auto* window = new UIItemStoreSubWnd;
                window->SetTabIndex(category);
                window->Create(140, 145);
                window->SetId(id);
                return window;
            };
        }
        // The search window starts at 140 x 145 like the category windows, which lets ResizeRules
        // run the same size table over both kinds.
        host.factories[UIItemStoreFindWnd::kWindowId] = [] {
            auto* window = new UIItemStoreFindWnd;
            window->Create(140, 145);
            window->SetId(UIItemStoreFindWnd::kWindowId);
            return window;
        };
        // Window 12 is what a plain right click on an item asks the host to make; a recorder is
        // enough, as the tests look at the request alone.
        host.factories[12] = [] { return new InfoWndRecorder; };
        // The client state is global, so it is reset before each test as well as after it; neither
        // stored items nor sort flags can leak in from a test that ran earlier.
        ResetState();
    }
    ~StorageTest() override
    {
        ResetState();
        CItemInfoMgr::DestroyInstance();
    }
    // Puts back the globals these tests change: the stored items, the access state of the second
    // storage, the three sort flags and the replay flag. A sort flag left set would change the
    // order in which the next storage window lists its items.
    static void ResetState()
    {
        g_clientState.ClearStorageList();
        g_clientState.m_storageAccess = {};
        g_clientState.m_bItemDefaultSort = 0;
        g_clientState.m_bItemAscendingOrder = 0;
        g_clientState.m_bItemDescendingOrder = 0;
        g_ReplayPlaying = false;
    }
    // Adds an item to the client's storage list, not to a window. Call it before Storage() to have
    // the item listed at once; for a window already open, a refill with message 23 has to follow.
    static void Store(int index, int id, int type, int count = 1)
    {
        SItemInfo item = ItemTableScope::Item(id, type, {});
        item.m_index = index;
        item.m_count = count;
        g_clientState.AddStorageItem(item, false);
    }
    // Builds an open storage as the tests need it: created, registered with the host, given its
    // layout record and told that its contents have arrived. Registration stores a raw pointer
    // under the window id, so a second call replaces the entry; a test that needs several storages
    // deletes the old one first.
    UIItemStoreWnd& Storage()
    {
        auto* storage = new UIItemStoreWnd;
        storage->Create(280, 458);
        storage->SetId(UIItemStoreWnd::kWindowId);
        host.windows[UIItemStoreWnd::kWindowId] = storage;
        // The window keeps working on this very record: checking a category box later changes
        // record.more[0], which the tests read back directly.
        storage->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        // Without this call the window draws its waiting notice and hides the scroll bar, as the
        // notice test shows.
        storage->SetStorageListComplete();
        return *storage;
    }
    // Looks up a window the host already holds and creates nothing. The result is null when the id
    // has no window or when the window is of another class, so one check covers both.
    template <class Window> Window* Open(int id) { return dynamic_cast<Window*>(host.GetWindow(id)); }

    ItemTableScope items;
    InfoWndHost host;
    // The 280 and 458 match the size passed to Create. The empty braces leave the category bits at
    // zero, so no category window opens with the storage unless a test sets a bit and sends the
    // record again.
    SPlacementRecord record { 360, 200, 280, 458, {} };
};

TEST_F(StorageTest, CategoriesFollowTheItemTypeAndTheCostumeFlag)
{
    // Pairs of item type and expected category. Several types share a category, such as 4, 11 and
    // 14 in category 2, and type 20 belongs to none, which is reported as -1. Category 4 is
    // missing here because the costume flag leads to it, not a type.
    const std::map<int, int> categories { { 0, 0 }, { 2, 0 }, { 18, 1 }, { 4, 2 }, { 11, 2 }, { 14, 2 }, { 5, 3 },
        { 8, 3 }, { 15, 3 }, { 10, 5 }, { 16, 5 }, { 19, 5 }, { 6, 6 }, { 3, 7 }, { 7, 7 }, { 20, -1 } };
    for (const auto& [type, category] : categories) {
        EXPECT_EQ(UIItemStoreListWnd::CategoryOf(type, false), category) << type;
    }
    EXPECT_EQ(UIItemStoreListWnd::CategoryOf(5, true), 4);
    // Window ids do not follow one formula. Categories 0, 2 and 4 have 146, 148 and 150, but 153
    // is the search window and category 7 has 309, so callers must convert through these functions
    // instead of adding to 146.
    EXPECT_EQ(UIItemStoreListWnd::CategoryWindowId(7), 309);
    EXPECT_EQ(UIItemStoreListWnd::CategoryOfWindowId(150), 4);
    EXPECT_EQ(UIItemStoreListWnd::CategoryOfWindowId(153), -1);

    // Hat and costume sword get the same type on purpose: without the flag both would be listed
    // under category 3.
    Store(1, kHat, 5);
    Store(2, kCostumeSword, 5);
    Store(3, kApple, 0);
    UIItemStoreWnd& storage = Storage();
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 3 }));
    // Message 22 selects the category given in its first value; before it the storage shows
    // category 0, which holds just the apple.
    storage.SendMsg(nullptr, 22, 3, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 1 })) << "the costume weapon is not a weapon";
    storage.SendMsg(nullptr, 22, 4, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 2 }));
    // A category past the end is limited to the last one, so 99 selects 7 and is not ignored.
    storage.SendMsg(nullptr, 22, 99, 0, 0, 0);
    EXPECT_EQ(storage.GetCurrentCategory(), 7);
}

// The tab strip is a row of eight tabs across the window: a press picks the tab under it.
// The category tabs stand one under the other in the margin beside the list's icon cells: a
// press picks the tab at its height, wherever across the strip it falls, and the strip covers
// none of the list's rows.
TEST_F(StorageTest, TheCategoryTabsStandBesideTheListAndAPressPicksTheTabUnderIt)
{
    Store(1, kHat, 5);
    Store(3, kApple, 0);
    UIItemStoreWnd& storage = Storage();
    // The strip has no accessor, so it is found among the children by its class; the loop keeps
    // the first match.
    UITab* strip = nullptr;
    for (UIWindow* child : storage.Children()) {
        strip = strip ? strip : dynamic_cast<UITab*>(child);
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_LE(strip->GetX() + strip->GetWidth(), 40) << "the first icon column begins at x 40";
    // The strip's height is shared evenly by the tabs, so tab n begins at n * tabHeight. The press
    // at 3 * tabHeight + 5 lies five pixels into the fourth tab, category 3.
    const int tabHeight = strip->GetHeight() / UIItemStoreListWnd::kCategoryCount;
    // Three positions across the strip are pressed to prove that x plays no part in the choice; a
    // strip still divided sideways would pick different tabs for them.
    for (const int x : { 2, 10, 18 }) {
        strip->OnLBtnDown(x, 3 * tabHeight + 5);
        EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 1 })) << "the armour tab, pressed at x " << x;
        strip->OnLBtnDown(x, 5);
        EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 3 })) << "the first tab, pressed at x " << x;
    }
}

TEST_F(StorageTest, SearchMatchesOnlyOnCharacterBoundaries)
{
    // A match has to begin where a character begins. In B0 A1 B3 AA under 949 that is at offsets 0
    // and 2, so A1 B3 at offset 1 is refused while B3 AA at offset 2 is accepted. The comparison
    // is case-sensitive, and an empty needle matches.
    const struct {
        const char* haystack;
        const char* needle;
        int codePage;
        bool found;
    } cases[] = {
        { "Apple", "pp", 949, true },
        { "Apple", "pP", 949, false },
        { "\xB0\xA1\xB3\xAA", "\xA1\xB3", 949, false }, // across two characters
        { "\xB0\xA1\xB3\xAA", "\xB3\xAA", 949, true },
        { "\xB0\xA1\xB3\xAA", "\xA1\xB3", 1252, true }, // single-byte: every byte starts one
        { "x\xB0", "\xB0", 949, true }, // a lone lead byte at the end
        { "ab", "abc", 949, false },
        { "ab", "", 949, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIItemStoreListWnd::FindOnCharBoundary(c.haystack, c.needle, c.codePage), c.found) << c.needle;
    }

    Store(1, kKorean, 0);
    Store(2, kApple, 0);
    UIItemStoreWnd& storage = Storage();
    // These two bytes do occur inside the stored name, so a plain byte search would list index 1.
    // The empty result shows that the window searches with the service's code page.
    storage.SearchEdit()->SetText("\xA1\xB3");
    // Message 6 with a control's id is what a button press sends to its window; the tests use it
    // throughout to press buttons without drawing or mouse positions.
    storage.SendMsg(nullptr, 6, UIItemStoreWnd::kSearchButton, 0, 0, 0);
    auto* search = Open<UIItemStoreFindWnd>(153);
    ASSERT_NE(search, nullptr);
    // The search window opens even when nothing matches, and it does so with an empty list.
    EXPECT_TRUE(search->Items().empty());
    EXPECT_EQ(storage.SearchEdit()->GetText(), "") << "the edit is emptied";
    EXPECT_FALSE(search->FilterByName()) << "false only for an empty list";
}

TEST_F(StorageTest, DescendingOrderReversesEqualNames)
{
    Store(1, kBread, 0);
    Store(2, kApple, 0);
    Store(3, kBread, 0);
    Store(4, kApple, 0);
    UIItemStoreWnd& storage = Storage();
    // Message 39 sets the order: 1 ascending, 2 descending, 0 storage order. The ascending sort is
    // stable, so the apples stay 2, 4 and the breads 1, 3.
    storage.SendMsg(nullptr, 39, 1, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 2, 4, 1, 3 }));
    EXPECT_EQ(storage.Items()[0].GetAuxText(), "Apple");
    storage.SendMsg(nullptr, 39, 2, 0, 0, 0);
    // Descending is the ascending list turned round as a whole. A stable sort with the comparison
    // reversed would give 1, 3, 2, 4 instead, keeping equal names in storage order.
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 3, 1, 4, 2 }));
    EXPECT_EQ(g_clientState.m_bItemDescendingOrder, 1);
    // A refill sorts the storage list itself, in storage order before the reversal.
    storage.SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Sorting the shown list again would break this. From 3, 1, 4, 2 a stable ascending sort gives
    // 4, 2, 3, 1, and its reversal 1, 3, 2, 4; equal names would swap at every refill.
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 3, 1, 4, 2 }));
    storage.SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 1, 2, 3, 4 }));
    // The three sort flags exclude one another: choosing storage order sets its own flag and
    // clears the one set before.
    EXPECT_EQ(g_clientState.m_bItemDefaultSort, 1);
    EXPECT_EQ(g_clientState.m_bItemAscendingOrder, 0);
}

TEST_F(StorageTest, SearchFiltersOnlyItsOwnWindowAndStorageOrderResetsAll)
{
    Store(1, kBread, 0);
    Store(2, kApple, 0);
    Store(3, kApple, 0);
    // Stored as type 4 the hat falls into category 2, so it must stay out of the storage's first
    // category and out of the consumables window in every list below.
    Store(4, kHat, 4);
    UIItemStoreWnd& storage = Storage();
    // Checking a box is enough to open its category window; no further message is sent by the
    // test.
    storage.CategoryBox(0)->SetCheck(1);
    auto* consumables = Open<UIItemStoreSubWnd>(146);
    ASSERT_NE(consumables, nullptr);
    EXPECT_EQ(ListedIndexes(*consumables), (std::vector<int> { 1, 2, 3 }));

    storage.SendMsg(nullptr, 39, 1, 0, 0, 0);
    storage.SearchEdit()->SetText("pp");
    storage.SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses the search button
    auto* search = Open<UIItemStoreFindWnd>(153);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetSearchText(), "pp");
    EXPECT_EQ(ListedIndexes(*search), (std::vector<int> { 2, 3 }));
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 2, 3, 1 })) << "the storage is never filtered";
    EXPECT_EQ(ListedIndexes(*consumables), (std::vector<int> { 2, 3, 1 }));

    storage.SendMsg(nullptr, 39, 2, 0, 0, 0);
    // The sort chosen in the storage reaches the other open windows. The ascending 2, 3, 1
    // reversed is 1, 3, 2 here, and the filtered 2, 3 becomes 3, 2 in the search window.
    EXPECT_EQ(ListedIndexes(*consumables), (std::vector<int> { 1, 3, 2 }));
    EXPECT_EQ(ListedIndexes(*search), (std::vector<int> { 3, 2 }));

    storage.SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(storage), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ListedIndexes(*consumables), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ListedIndexes(*search), (std::vector<int> { 2, 3 }));

    // The storage's refill reaches the open windows; the search keeps its text.
    Store(5, kApple, 0);
    // AddStorageItem changed the client's list alone, so the windows show item 5 after this
    // refill. Its name contains "pp", which puts it in the search window too.
    storage.SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(ListedIndexes(*consumables), (std::vector<int> { 1, 2, 3, 5 }));
    EXPECT_EQ(ListedIndexes(*search), (std::vector<int> { 2, 3, 5 }));
    search->SendMsg(nullptr, 6, UIItemStoreFindWnd::kCloseButton, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(153), nullptr);
}

TEST_F(StorageTest, CategoryBoxesOpenWindowsAndKeepTheirBits)
{
    UIItemStoreWnd& storage = Storage();
    storage.CategoryBox(2)->SetCheck(1);
    EXPECT_NE(Open<UIItemStoreSubWnd>(148), nullptr);
    EXPECT_EQ(Open<UIItemStoreSubWnd>(148)->GetCategory(), 2);
    // Category n owns bit n of the record, so category 2 gives 1 << 2 = 4. Unchecking clears the
    // bit and deletes the window in the same step.
    EXPECT_EQ(record.more[0], 1 << 2);
    storage.CategoryBox(2)->SetCheck(0);
    EXPECT_EQ(host.GetWindow(148), nullptr);
    EXPECT_EQ(record.more[0], 0);

    // The layout record's bits check their boxes, which open the windows.
    record.more[0] = (1 << 0) | (1 << 7);
    // Sending the record a second time applies bits written to it meanwhile: 1 + 128 = 129 checks
    // boxes 0 and 7.
    storage.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_NE(host.GetWindow(146), nullptr);
    EXPECT_NE(host.GetWindow(309), nullptr);
    EXPECT_EQ(storage.CategoryBox(7)->GetCheck(), 1);

    // Closing deletes every category and the search window, keeps the bits and asks the mode
    // to close the storage.
    storage.SendMsg(nullptr, 6, UIItemStoreWnd::kCloseButton, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(146), nullptr);
    EXPECT_EQ(host.GetWindow(309), nullptr);
    // Closing must not go through the normal unchecking of the boxes, since that would clear the
    // bits and the next opening would show no category windows.
    EXPECT_EQ(record.more[0], (1 << 0) | (1 << 7));
    EXPECT_EQ(host.modeMessages.back(), (SInfoWndCall { GMSG_REQ_STORAGE_CLOSE, {}, 0 }));
}

TEST_F(StorageTest, TheSortListOpensUpwardByItsWholeList)
{
    UIItemStoreWnd& storage = Storage();
    UIItemStoreComboBoxWnd* sort = nullptr;
    for (UIWindow* child : storage.Children()) {
        sort = sort ? sort : dynamic_cast<UIItemStoreComboBoxWnd*>(child);
    }
    ASSERT_NE(sort, nullptr);
    ASSERT_EQ(sort->GetY(), 458 - 52);
    // What its drop-down button sends when pressed.
    sort->SendMsg(sort->GetButton(), 6, UIItemStoreComboBoxWnd::kButtonId, 0, 0, 0);
    ASSERT_TRUE(sort->IsOpen());
    // Opening moves the top up by the 45 pixels of the list and adds the same amount to the
    // height, so the bottom edge stays put: 406 + 18 = 424 closed and 361 + 63 = 424 open.
    EXPECT_EQ(sort->GetY(), 458 - 52 - 45);
    EXPECT_EQ(sort->GetHeight(), 18 + 45);
    EXPECT_EQ(sort->GetTextField()->GetY(), sort->GetList()->GetHeight() + 3) << "the field below the list's rows";
    // The same button closes the list again and must restore both position and height; otherwise
    // the control would creep upward with repeated use.
    sort->SendMsg(sort->GetButton(), 6, UIItemStoreComboBoxWnd::kButtonId, 0, 0, 0);
    EXPECT_EQ(sort->GetY(), 458 - 52);
    EXPECT_EQ(sort->GetHeight(), 18);
}

TEST_F(StorageTest, ResizeRules)
{
    struct SCase {
        int wanted, screen, height, rows;
    };
    // Heights go in steps of one 32-pixel row from the minimum of 458 with 12 rows: a wanted 500
    // becomes 458 + 32 = 490 and 600 becomes 458 + 4 * 32 = 586. A wanted 300 is raised to the
    // minimum, and on the 600-pixel screen the wish for 500 stays at 458.
    for (const SCase c : { SCase { 500, 600, 458, 12 }, SCase { 500, 1000, 490, 13 }, SCase { 300, 1000, 458, 12 },
             SCase { 600, 1000, 586, 16 } }) {
        g_screenHeight = c.screen;
        UIItemStoreWnd& storage = Storage();
        // The bottom grip changes the height alone, so the wanted width of 999 must have no effect
        // on the 280.
        storage.SendMsg(nullptr, 14, UIItemStoreWnd::kBottomGrip, 999, c.wanted, 0);
        EXPECT_EQ(storage.GetHeight(), c.height) << c.wanted << " on " << c.screen;
        EXPECT_EQ(storage.GetRowCount(), c.rows);
        EXPECT_EQ(storage.GetWidth(), 280);
        // A drag that ends at the old height of 458 does not count as a resize, so the edit stays
        // at 65; any real change of height moves it to 77.
        EXPECT_EQ(storage.SearchEdit()->GetX(), c.height == 458 ? 65 : 77) << "the edit moves at a resize only";
        // The category boxes keep their distance of 52 from the bottom edge, for instance 490 - 52
        // = 438.
        EXPECT_EQ(storage.CategoryBox(3)->GetY(), c.height - 52);
        // The next case needs a new window at 458, and Storage() would overwrite the host's entry
        // without deleting this one.
        host.DeleteWindow(UIItemStoreWnd::kWindowId);
    }
    struct SSubCase {
        int wantedWidth, wantedHeight, width, height, rows;
    };
    // Both directions go in 32-pixel steps from 140 x 145 up to 300 x 305. A wanted width of 250
    // gives 140 + 3 * 32 = 236, and 171 is one short of the next step at 172. The height does not
    // simply round down: 200 gives 177 with four rows, but 191 stays at 145 although 177 would
    // fit.
    for (const SSubCase c : { SSubCase { 250, 200, 236, 177, 4 }, SSubCase { 100, 100, 140, 145, 3 },
             SSubCase { 400, 400, 300, 305, 8 }, SSubCase { 171, 191, 140, 145, 3 } }) {
        for (const int id : { 146, 153 }) {
            UIWindow* window = host.MakeWindow(id);
            window->SendMsg(nullptr, 14, UIItemStoreSubWnd::kCornerGrip, c.wantedWidth, c.wantedHeight, 0);
            EXPECT_EQ(window->GetWidth(), c.width) << id << " " << c.wantedWidth;
            EXPECT_EQ(window->GetHeight(), c.height) << id << " " << c.wantedHeight;
            EXPECT_EQ(dynamic_cast<UIItemBaseWnd*>(window)->GetRowCount(), c.rows);
            host.DeleteWindow(id);
        }
    }
}

TEST_F(StorageTest, DropsIntoTheStorage)
{
    DragView view;
    auto* countWindow = new UIItemDropCntWnd;
    countWindow->Create(182, 46);
    host.windows[UIItemDropCntWnd::kWindowId] = countWindow;
    UIItemStoreWnd& storage = Storage();
    // Each drop starts with an empty message log, so a check after it sees that drop alone. Index
    // 7 need not exist in the storage; it is just carried into the request.
    const auto drop = [&](int kind, int count) {
        host.modeMessages.clear();
        view.drag.m_kind = kind;
        view.drag.m_index = 7;
        view.drag.m_count = count;
        storage.OnDropItem(50, 50, &view.drag);
    };

    drop(kDragFromInventory, 1);
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_REQ_STORAGE_PUT, {}, 7 }, { GMSG_END_DRAG, {}, 0 } }))
        << "a single item goes in without the count window";
    drop(kDragFromCart, 1);
    EXPECT_EQ(host.modeMessages.front(), (SInfoWndCall { GMSG_REQ_CART_TO_STORAGE, {}, 7 }));
    // A stack needs an amount first, so the drop sends neither a request nor the end of the drag;
    // the count window remembers in its purpose, 7, which move to make after OK.
    drop(kDragFromInventory, 5);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(countWindow->GetPurpose(), 7);
    // The storage takes nothing from a shop list, yet the drag still has to end, so that message
    // is sent alone.
    drop(kDragFromShopList, 1);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
    view.refuseAmmo = true;
    drop(kDragFromInventory, 1);
    EXPECT_TRUE(host.modeMessages.empty()) << "the refusal ends the drag itself";
    view.refuseAmmo = false;

    // The second storage's refusals leave the drag running.
    g_clientState.m_storageAccess = { 1, 1, 0 };
    drop(kDragFromInventory, 1);
    g_clientState.m_storageAccess = { 1, 0, 0 };
    drop(kDragFromInventory, 1);
    EXPECT_TRUE(host.modeMessages.empty());
    const std::vector<SInfoWndCall> lines = host.ChatLines();
    ASSERT_EQ(lines.size(), 2u);
    // The two refusals differ in their text: { 1, 1, 0 } gives m2498 and { 1, 0, 0 } gives m2501.
    // With the third value set, as in { 1, 0, 1 } below, the drop is accepted.
    EXPECT_EQ(lines[0], (SInfoWndCall { 0, "m2498", 0x0000FF }));
    EXPECT_EQ(lines[1], (SInfoWndCall { 0, "m2501", 0x0000FF }));
    g_clientState.m_storageAccess = { 1, 0, 1 };
    drop(kDragFromInventory, 1);
    EXPECT_EQ(host.modeMessages.size(), 2u);

    // A category window takes the drop without the state check; the search window takes none.
    storage.CategoryBox(0)->SetCheck(1);
    // This is the state that made the storage refuse a moment ago, so the request below can come
    // only from the category window skipping that check.
    g_clientState.m_storageAccess = { 1, 1, 0 };
    host.modeMessages.clear();
    Open<UIItemStoreSubWnd>(146)->OnDropItem(5, 5, &view.drag);
    EXPECT_EQ(host.modeMessages.front(), (SInfoWndCall { GMSG_REQ_STORAGE_PUT, {}, 7 }));
    storage.SearchEdit()->SetText("a");
    storage.SendMsg(nullptr, 6, UIItemStoreWnd::kSearchButton, 0, 0, 0);
    host.modeMessages.clear();
    Open<UIItemStoreFindWnd>(153)->OnDropItem(5, 5, &view.drag);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
    // With the exchange window open a drop only ends the drag.
    g_clientState.m_storageAccess = {};
    host.windows[31] = new InfoWndRecorder;
    drop(kDragFromInventory, 1);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, {}, 0 } }));
}

TEST_F(StorageTest, StackFromStorageToInventoryThroughTheCountWindow)
{
    DragView view;
    // The host merely records mode messages, so this callback does what the drag needs: it empties
    // the drag once its end is announced. Without it the next press would start with the old drag
    // still in place.
    host.onModeMsg = [&view](int message, std::intptr_t, std::intptr_t) {
        if (message == GMSG_END_DRAG) {
            view.drag = {};
        }
    };
    auto* countWindow = new UIItemDropCntWnd;
    countWindow->Create(182, 46);
    countWindow->SetId(UIItemDropCntWnd::kWindowId);
    host.windows[UIItemDropCntWnd::kWindowId] = countWindow;
    auto* inventory = new UIItemWnd;
    inventory->Create(280, 230);
    host.windows[UIItemWnd::kWindowId] = inventory;
    Store(9, kApple, 0, 5);
    Store(10, kBread, 0, 1);
    UIItemStoreWnd& storage = Storage();

    // Rows are 32 pixels high and begin at y 17, so 17 + 32 + 5 lies in the second row, and y 20
    // further down lies in the first. x 45 falls on the icon column.
    storage.OnLBtnDown(45, 17 + 32 + 5);
    EXPECT_EQ(view.drag.m_kind, kDragFromStorage);
    EXPECT_EQ(view.drag.m_index, 10);
    inventory->OnDropItem(50, 50, &view.drag);
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_REQ_STORAGE_TAKE, {}, 10 }, { GMSG_END_DRAG, {}, 0 } }));

    host.modeMessages.clear();
    storage.OnLBtnDown(45, 20);
    ASSERT_EQ(view.drag.m_count, 5);
    inventory->OnDropItem(50, 50, &view.drag);
    EXPECT_EQ(host.shownWindows.back(), (SInfoWndCall { 15, {}, 1 }));
    // Purpose 6 is the move from the storage to the inventory, the opposite of the 7 set by a drop
    // into the storage.
    EXPECT_EQ(countWindow->GetPurpose(), 6);
    countWindow->CountEdit()->SetText("3");
    // The recorded calls hold one value, the index, so the amount is checked here, while the
    // message is being sent. The drag's own count must already be 3 at that moment, before the end
    // of the drag empties it.
    host.onModeMsg = [&view](int message, std::intptr_t value1, std::intptr_t value2) {
        if (message == GMSG_REQ_STORAGE_TAKE) {
            EXPECT_EQ(value1, 9);
            EXPECT_EQ(value2, 3);
            EXPECT_EQ(view.drag.m_count, 3);
        }
        if (message == GMSG_END_DRAG) {
            view.drag = {};
        }
    };
    countWindow->SendMsg(nullptr, 6, UIItemDropCntWnd::kOkButton, 0, 0, 0);
    // The inventory's move ends the drag, and so does the count window after it.
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> {
            { GMSG_REQ_STORAGE_TAKE, {}, 9 }, { GMSG_END_DRAG, {}, 0 }, { GMSG_END_DRAG, {}, 0 } }));
    EXPECT_EQ(host.shownWindows.back(), (SInfoWndCall { 15, {}, 0 }));

    // A move-pending item and any item of the storage during replay playback stay where they
    // are; a category window still hands its items out then.
    g_clientState.m_storageList.front().m_isMovePending = 1;
    // The refill makes the open window take over the pending mark just set in the client's list.
    storage.SendMsg(nullptr, 23, 0, 0, 0, 0);
    storage.OnLBtnDown(45, 20);
    EXPECT_EQ(view.drag.m_kind, 0);
    g_ReplayPlaying = true;
    // The second item has no pending mark, so replay playback is the one reason left for the press
    // to start no drag.
    storage.OnLBtnDown(45, 17 + 32 + 5);
    EXPECT_EQ(view.drag.m_kind, 0);
    storage.CategoryBox(0)->SetCheck(1);
    auto* consumables = Open<UIItemStoreSubWnd>(146);
    ASSERT_NE(consumables, nullptr);
    // The category window's icons begin further left than the storage's, so x is 15 here; the row
    // heights are the same.
    consumables->OnLBtnDown(15, 17 + 32 + 5);
    EXPECT_EQ(view.drag.m_kind, kDragFromStorage);
    EXPECT_EQ(view.drag.m_index, 10);
}

TEST_F(StorageTest, RightClicksShowInformationOrMoveOncePerAnswer)
{
    DragView view;
    // The key state is asked through the window manager's hooks, so an instance is needed here
    // although the windows live in the recording host.
    UIWindowMgr::CreateInstance();
    std::set<int> held;
    SWindowMgrHooks hooks;
    // The lambda refers to the set itself, so assigning to held later changes which keys count as
    // pressed.
    hooks.isKeyHeld = [&held](int key) { return held.contains(key); };
    g_WindowMgr->SetHooks(hooks);
    Store(9, kApple, 0, 4);
    UIItemStoreWnd& storage = Storage();

    storage.OnRBtnDown(45, 20);
    EXPECT_EQ(host.madeIds.back(), 12);
    held = { plat::VK_MENU };
    storage.OnRBtnDown(45, 20);
    EXPECT_TRUE(host.modeMessages.empty()) << "no answer since the last move";
    // Alt with a right click moves the item at once, but a move uses up the ready mark. The test
    // sets it again to play the part of the server's answer.
    view.moveReady = true;
    host.windows[40] = new InfoWndRecorder;
    storage.OnRBtnDown(45, 20);
    view.moveReady = true;
    // With both windows open the move goes to the inventory, not to the cart: window 40 is still
    // there, yet the second message is a take.
    host.windows[8] = new InfoWndRecorder;
    storage.OnRBtnDown(45, 20);
    // No answer has come since the click before, so this one sends nothing and the log ends with
    // two messages.
    storage.OnRBtnDown(45, 20);
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { GMSG_REQ_STORAGE_TO_CART, {}, 9 }, { GMSG_REQ_STORAGE_TAKE, {}, 9 } }));
    UIWindowMgr::DestroyInstance();
}

TEST_F(StorageTest, NoticeUntilTheContentsArriveThenListAndFooter)
{
    FakeTextScope text;
    Store(9, kApple, 0, 4);
    // The window is built by hand because Storage() would mark the contents as complete and so
    // skip the state under test.
    auto* storage = new UIItemStoreWnd;
    storage->Create(280, 458);
    host.windows[UIItemStoreWnd::kWindowId] = storage;
    // Message 55 brings the number of items and the capacity. The footer shows these numbers, not
    // the length of the list: one item is stored, yet 30 is drawn.
    storage->SendMsg(nullptr, 55, 30, 30, 0, 0);
    storage->SetStorageTitle("Bank");
    EXPECT_EQ(storage->Title()->GetFullText(), "Bank");
    // Setting up may have logged text calls of its own; after clearing, the log holds what OnDraw
    // produces.
    FakeTextBackend::Log().clear();
    storage->OnDraw();
    std::vector<std::string> texts;
    for (const STextCall& call : FakeTextBackend::Log()) {
        if (!call.text.empty()) {
            texts.push_back(call.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "m3540", "m3191", "m3603" }));
    ASSERT_NE(storage->ScrollBar(), nullptr);
    EXPECT_EQ(storage->ScrollBar()->IsShown(), 0);

    storage->SetStorageListComplete();
    storage->SendMsg(nullptr, 23, 0, 0, 0, 0);
    FakeTextBackend::Log().clear();
    storage->OnDraw();
    EXPECT_EQ(storage->ScrollBar()->IsShown(), 1);
    const std::vector<STextCall>& log = FakeTextBackend::Log();
    ASSERT_GE(log.size(), 2u);
    // The footer is drawn last, as two separate texts, so the count is the last call but one and
    // the capacity the last. The split lets the count alone turn red when it reaches the capacity.
    const STextCall& count = log[log.size() - 2];
    EXPECT_EQ(count.text, "30");
    EXPECT_EQ(count.color, 0x0000FFu) << "at the capacity";
    EXPECT_EQ(log.back().text, "/30");
}

TEST_F(StorageTest, ReplayStateEntries)
{
    UIItemStoreWnd& storage = Storage();
    const std::vector<std::uint8_t> data = storage.GetReplayData();
    // Each entry is a two-byte tag and a four-byte length, both low byte first. The storage writes
    // a start entry 0x51A4 and an end entry 0x51A5, both of length 0, which makes 12 bytes.
    EXPECT_EQ(data, (std::vector<std::uint8_t> { 0xA4, 0x51, 0, 0, 0, 0, 0xA5, 0x51, 0, 0, 0, 0 }));
    // Stored after the window was filled, so item 9 is not listed yet; it appears once a restore
    // runs through to the end entry and refills the list.
    Store(9, kApple, 0);
    const auto restore = [&](const std::vector<std::uint8_t>& bytes) {
        storage.SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(bytes.data()),
            static_cast<std::intptr_t>(bytes.size()), 0, 0);
        return ListedIndexes(storage);
    };
    // A second header that claims more bytes than remain stops the walk before the end entry.
    EXPECT_TRUE(restore({ 0xA4, 0x51, 0, 0, 0, 0, 0x10, 0x52, 0x40, 0, 0, 0, 1, 2 }).empty());
    EXPECT_TRUE(restore({ 0xA5, 0x51, 0, 0, 0, 0 }).empty()) << "another first tag";
    EXPECT_EQ(restore(data), (std::vector<int> { 9 }));
}

} // namespace

namespace {

// The storage over the real window manager, which deletes category windows on its own paths
// and unchecks their boxes: every way of closing one frees it once (run under ASan).
class StorageWindowMgrTest : public ::testing::Test {
protected:
    StorageWindowMgrTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        // These factories return bare objects with neither size nor id, unlike those of
        // StorageTest; the window manager sets them up itself.
        g_WindowMgr->RegisterWindowClass(
            UIItemStoreWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreWnd(); } });
        for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
            g_WindowMgr->RegisterWindowClass(UIItemStoreListWnd::CategoryWindowId(category),
                { [](int) -> UIWindow* { return new UIItemStoreSubWnd(); } });
        }
        g_WindowMgr->RegisterWindowClass(
            UIItemStoreFindWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreFindWnd(); } });
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // The lambda writes to a member of the fixture, so the manager holding it must not outlive
        // the fixture; the destructor destroys it before the members go.
        hooks.sendModeMsg = [this](int message, std::intptr_t, std::intptr_t, std::intptr_t,
                                std::intptr_t) -> std::intptr_t {
            modeMessages.push_back(message);
            return 0;
        };
        g_WindowMgr->SetHooks(hooks);
    }
    ~StorageWindowMgrTest() override
    {
        UIWindowMgr::DestroyInstance();
        // Comes after the manager is destroyed, when the host pointer would otherwise refer to a
        // deleted object.
        SetUIHost(nullptr);
        g_clientState.m_storageAccess = {};
    }
    static UIItemStoreWnd* Storage()
    {
        return dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->MakeWindow(UIItemStoreWnd::kWindowId));
    }

    std::vector<int> modeMessages;
};

TEST_F(StorageWindowMgrTest, CategoryWindowsCloseEitherWayAndReopenWithTheStorage)
{
    UIItemStoreWnd* storage = Storage();
    ASSERT_NE(storage, nullptr);
    // The test never sends a record here: the window manager supplies it and keeps it beyond the
    // life of the storage window, which the reopening at the end relies on.
    ASSERT_NE(storage->LayoutRecord(), nullptr);
    UICheckBox* box = storage->CategoryBox(2);
    box->SetCheck(1);
    auto* armour = dynamic_cast<UIItemStoreSubWnd*>(g_WindowMgr->GetWindow(148));
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->GetCategory(), 2);
    EXPECT_EQ(storage->LayoutRecord()->more[0], 1 << 2);

    // The window manager's own close unchecks the box; the box's message finds no window.
    EXPECT_TRUE(g_WindowMgr->DeleteWindow(148));
    EXPECT_EQ(g_WindowMgr->GetWindow(148), nullptr);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(storage->LayoutRecord()->more[0], 0);
    // Gives the manager a processing step after the close, where a leftover use of the freed
    // window would come to light.
    g_WindowMgr->OnProcess();

    // The box's way: unchecking deletes the window, whose close tells the box nothing more.
    box->SetCheck(1);
    ASSERT_NE(g_WindowMgr->GetWindow(148), nullptr);
    box->SetCheck(0);
    EXPECT_EQ(g_WindowMgr->GetWindow(148), nullptr);
    EXPECT_EQ(storage->LayoutRecord()->more[0], 0);
    g_WindowMgr->OnProcess();

    // Closing the storage deletes its windows but keeps their bits for the next opening.
    storage->CategoryBox(0)->SetCheck(1);
    box->SetCheck(1);
    storage->SearchEdit()->SetText("x");
    storage->SendMsg(nullptr, 6, UIItemStoreWnd::kSearchButton, 0, 0, 0);
    ASSERT_NE(g_WindowMgr->GetWindow(153), nullptr);
    storage->SendMsg(nullptr, 6, UIItemStoreWnd::kCloseButton, 0, 0, 0);
    for (const int id : { 146, 148, 153 }) {
        EXPECT_EQ(g_WindowMgr->GetWindow(id), nullptr) << id;
    }
    // Bits 0 and 2 remain, 1 + 4 = 5, although both windows are gone. The storage object still
    // exists at this point: its close button just sends the mode a request, and the test deletes
    // the window itself.
    EXPECT_EQ(storage->LayoutRecord()->more[0], (1 << 0) | (1 << 2));
    EXPECT_EQ(modeMessages, (std::vector<int> { GMSG_REQ_STORAGE_CLOSE }));
    g_WindowMgr->DeleteWindow(UIItemStoreWnd::kWindowId);
    g_WindowMgr->OnProcess();

    // A new storage object reads the kept bits, so windows 146 and 148 open without a box being
    // checked by the test. The search window has no bit.
    storage = Storage();
    ASSERT_NE(storage, nullptr);
    EXPECT_NE(g_WindowMgr->GetWindow(146), nullptr);
    EXPECT_NE(g_WindowMgr->GetWindow(148), nullptr);
    // The box is fetched again because the earlier pointer belonged to the deleted storage.
    EXPECT_EQ(storage->CategoryBox(2)->GetCheck(), 1);
}

} // namespace
