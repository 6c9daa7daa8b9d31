// The Tavine box (290) and the Tavine upgrade box (302): the rows their scripts and the
// inventory give, the puts and the limits of the box, the slots, the requests, the notices
// across the clock's wrap, the target of the upgrade box and the close notices.
#include "windows/content/uitavineboxwnd.h"
#include "windows/content/uitavineupgradeboxwnd.h"

#include "3dlib/dcbitmap.h"
#include "appmode/modemsg.h"
#include "gamedata/gamedatahooks.h"
#include "infowindowtestsupport.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "windows/content/tavineboxsupport.h"
#include "windows/content/uitavinescrollbar.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// In the packets below this is 0x3039 in four bytes, low byte first: 39 30 00 00.
constexpr int kBoxItemId = 12345;

// Ingredients: 1201 two a put, 9100 and 9101 (of the damaged-item range), 1202, 1203, and 1201
// again with another count, which is ignored.
constexpr const char* kBoxScript = R"(
tblTavineDdukddakBox = {
    set_resource_item_list = function(id)
        add_ingredient(1201, 2) add_ingredient(9100, 1) add_ingredient(9101, 1)
        add_ingredient(1202, 1) add_ingredient(1203, 1) add_ingredient(1101, 1) add_ingredient(1201, 5)
    end,
    get_min_need_refine = function(id) return 0 end,
    get_max_need_refine = function(id) return 7 end,
    get_need_item_count = function(id) return 3 end,
    get_need_source_string = function(id) return "needs " .. id end,
}
tblTavineUpgradeBox = {
    get_min_need_refine = function(id) return 2 end,
    get_max_need_refine = function(id) return 9 end,
    get_min_need_option_num = function(id) return 1 end,
    set_resource_item_list = function(id)
        add_ingredient_tavine_upgrade_box(1101) add_ingredient_tavine_upgrade_box(1201)
    end,
    get_need_source_string = function(id) return "upgrade " .. id end,
}
)";

// The defaults describe one usable, identified 1201, so a test names just the fields that matter
// to it. Designated initializers must follow the order of these fields, so moving a field can
// break the calls below.
struct SStock {
    int index = 0;
    int count = 1;
    int itemId = 1201;
    bool identified = true;
    int refine = 0;
    bool damaged = false;
    int optionCount = 0;
    int type = 0;
    std::array<int, 4> cards {};
};

// Runs both boxes against a real script, the global inventory and a clock the test moves by hand.
// Opening a box runs its script functions, whose add calls come back through the hooks to the open
// box and fill its list.
class TavineBox : public ::testing::Test {
protected:
    TavineBox()
    {
        // Starts from the hooks already in place and replaces two of them, so the others keep
        // working.
        SGameDataHooks hooks = GameDataHooks();
        hooks.addTavineIngredient = &UITavineBoxWnd::AddIngredientToOpenBox;
        hooks.addTavineUpgradeIngredient = &UITavineUpgradeBoxWnd::AddIngredientToOpenBox;
        SetGameDataHooks(hooks);
        // Run gives back an error text; an empty one means the script loaded.
        EXPECT_EQ(lua.Run(kBoxScript), "");
        host.factories[UITavineBoxWnd::kWindowId] = [] {
            auto* window = new UITavineBoxWnd;
            window->Create(400, 250);
            return window;
        };
        host.factories[UITavineUpgradeBoxWnd::kWindowId] = [] {
            auto* window = new UITavineUpgradeBoxWnd;
            window->Create(400, 250);
            return window;
        };
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    ~TavineBox() override
    {
        // The windows go while the sender is still set, so any close notice they send lands in
        // sent, which outlives this body. Then the sender is cleared, because its lambda captures
        // this fixture.
        host.DeleteWindow(UITavineBoxWnd::kWindowId);
        host.DeleteWindow(UITavineUpgradeBoxWnd::kWindowId);
        SetWindowPacketSender(nullptr);
        // Stock fills the global client state, which would otherwise carry its items and swap sets
        // into the next test.
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.ClearSwapSetSlots();
    }
    // Puts an item straight into the inventory. The tests stock everything before they open a box,
    // so the list is built from the full inventory.
    static void Stock(const SStock& stock)
    {
        SItemInfo item = ItemTableScope::Item(stock.itemId, stock.type, stock.cards, stock.refine, stock.identified);
        item.m_index = stock.index;
        item.m_count = stock.count;
        item.m_isDamaged = stock.damaged ? 1 : 0;
        item.m_optionCount = stock.optionCount;
        g_clientState.AddItem(item, false);
    }
    // The box item is set after the window exists because the script's ingredients are added to
    // the open box. The upgrade box below gets its item by a message instead.
    UITavineBoxWnd& OpenBox()
    {
        auto& box = *static_cast<UITavineBoxWnd*>(host.MakeWindow(UITavineBoxWnd::kWindowId));
        box.SetBoxItem(kBoxItemId);
        return box;
    }
    UITavineUpgradeBoxWnd& OpenUpgradeBox()
    {
        UIWindow* window = host.MakeWindow(UITavineUpgradeBoxWnd::kWindowId);
        window->SendMsg(nullptr, UITavineUpgradeBoxWnd::kSetBoxMsg, kBoxItemId, 0, 0, 0);
        return *static_cast<UITavineUpgradeBoxWnd*>(window);
    }
    // Keeps the order of the rows, so comparing the result also checks where a row was inserted.
    static std::vector<int> RowIndices(const UITavineIngredientList& list)
    {
        std::vector<int> indices;
        for (const UITavineIngredientRow* row : list.GetRows()) {
            indices.push_back(row->GetItemIndex());
        }
        return indices;
    }
    // Pairs of inventory index and the count taken, which can be less than the stack holds.
    static std::vector<std::pair<int, int>> Chosen(const UITavineBoxWnd& box)
    {
        std::vector<std::pair<int, int>> chosen;
        for (const SItemInfo& item : box.GetChosenItems()) {
            chosen.emplace_back(item.m_index, item.m_count);
        }
        return chosen;
    }
    // The notice the box shows now; empty while none is shown.
    std::string ShownNotice(const UITavineBoxBase& box)
    {
        // The notice keeps its text for a moment after its time is up, so the clock is asked as
        // well as the text.
        return box.GetNotice().IsShown(clock.Ms32()) ? box.GetNotice().GetText() : std::string();
    }
    static void Press(UIWindow& window, int buttonId) { window.SendMsg(nullptr, 6, buttonId, 0, 0, 0); }
    static SItemDragRecord Drag(int kind, int index, int count)
    {
        SItemDragRecord drag;
        drag.m_kind = kind;
        drag.m_index = index;
        drag.m_count = count;
        return drag;
    }

    // Gives two messages real formats, so their arguments can be checked in the resulting text:
    // 2898 with 2 becomes "needs 2".
    ItemTableScope items { { { 2600, "%s [%d]" }, { 2898, "needs %d" } } };
    // Starts 4096 ms before the 32-bit clock wraps to 0. It is declared before the scope that
    // refers to it and before the host, so it outlives both.
    ManualClock clock { 0xFFFFF000u };
    ScopedClock scopedClock { clock };
    InfoWndHost host;
    InfoWndGameView view;
    MainLuaScope lua;
    std::vector<Bytes> sent;
};

TEST_F(TavineBox, RowsComeOnlyFromUsableIdentifiedItemsOfTheListedIds)
{
    Stock({ .index = 2, .count = 4 });
    Stock({ .index = 3, .identified = false });
    // Both ids lie in the range where damage counts: the damaged 9100 gets no row, the sound 9101
    // does.
    Stock({ .index = 4, .itemId = 9100, .damaged = true });
    Stock({ .index = 5, .itemId = 9101 });
    Stock({ .index = 6, .itemId = 1202 });
    Stock({ .index = 7, .itemId = 1203, .refine = 8 });
    // One piece where a put takes two: the item still gets a row, but a disabled one.
    Stock({ .index = 8, .count = 1 });
    Stock({ .index = 9, .itemId = 5555 });
    // A copy of item 6 goes into a swap set while the original stays in the inventory. That alone
    // must keep it from getting a row.
    SItemInfo swapped = g_clientState.GetItemByIndex(6);
    swapped.m_wearLocation = 1;
    g_clientState.PutSwapEquipItem(swapped);

    // Rows follow the order of the script's ids, not of the inventory: both 1201 stacks (2 and 8)
    // come first, then 9101 at index 5 and 1203 at index 7.
    UITavineBoxWnd& box = OpenBox();
    const UITavineBox_IngredientListWnd& list = *box.GetList();
    // The script makes seven add calls; the second one for 1201 is ignored, which leaves six.
    ASSERT_EQ(list.GetDefinitions().size(), 6u);
    EXPECT_EQ(list.GetDefinitions()[0].m_count, 2) << "a repeated id keeps its first count";
    EXPECT_EQ(list.GetMinRefine(), 0);
    EXPECT_EQ(list.GetMaxRefine(), 7);
    EXPECT_EQ(box.GetNeedCount(), 3);
    EXPECT_EQ(box.GetNeedText(), "needs 12345");

    // Unidentified (3), damaged in 9001..9499 (4), in a swap set (6) and unlisted (9) get none.
    EXPECT_EQ(RowIndices(list), (std::vector<int> { 2, 8, 5, 7 }));
    std::vector<bool> disabled;
    for (const UITavineIngredientRow* row : list.GetRows()) {
        disabled.push_back(row->IsDisabled());
        EXPECT_EQ(row->GetX(), 0);
    }
    EXPECT_EQ(disabled, (std::vector<bool> { false, true, false, true })) << "too few for a put; refine above 7";
    // The first row starts at 7 and each row is 30 high, so the second is at 37.
    EXPECT_EQ(list.GetRows()[1]->GetY(), 7 + 30);
}

TEST_F(TavineBox, OnePutPerStackTheTenItemLimitAndARemovedItemRestoresItsRow)
{
    Stock({ .index = 2, .count = 4 });
    Stock({ .index = 3, .count = 2 });
    // Eleven single items, one more than the box can hold, for the limit check at the end.
    for (int index = 20; index < 31; ++index) {
        Stock({ .index = index, .itemId = 1202 });
    }
    UITavineBoxWnd& box = OpenBox();
    UITavineBox_IngredientListWnd& list = *box.GetList();

    // A stack of twice the put count gives one put; the row stays, disabled, with the rest.
    UITavineIngredientRow* row = list.FindRow(2);
    ASSERT_NE(row, nullptr);
    // Releasing the button on a row selects it; the move button then takes one put from the
    // selected row. Two of four are left, enough for another put, but the row is disabled because
    // a stack gives one put at a time.
    row->OnLBtnUp(5, 5);
    Press(box, UITavineBoxWnd::kMoveButtonId);
    EXPECT_EQ(Chosen(box), (std::vector<std::pair<int, int>> { { 2, 2 } }));
    EXPECT_EQ(list.FindRow(2), row);
    EXPECT_EQ(row->GetItem().m_count, 2);
    EXPECT_TRUE(row->IsDisabled());
    EXPECT_EQ(row->IsShown(), 1);

    // A whole stack used hides its row, which leaves the list.
    SItemDragRecord drag = Drag(kTavineRowDragKind, 3, 2);
    // The drop takes the same path as a put from the row: the stack of two is used up and its row
    // goes. The drop also ends the drag through the mode message checked below.
    box.OnDropItem(0, 0, &drag);
    EXPECT_EQ(Chosen(box), (std::vector<std::pair<int, int>> { { 2, 2 }, { 3, 2 } }));
    EXPECT_EQ(list.FindRow(3), nullptr);
    EXPECT_EQ(host.modeMessages.back().id, GMSG_END_DRAG);

    // Double clicks on the slots take the items back: the kept row counts up again, and the
    // stack whose row left gets a new row at the end.
    const auto [slotX, slotY] = box.GetSlotPos(0);
    box.OnLBtnDblClk(slotX + 1, slotY + 1);
    EXPECT_EQ(Chosen(box), (std::vector<std::pair<int, int>> { { 3, 2 } }));
    EXPECT_EQ(row->GetItem().m_count, 4);
    EXPECT_FALSE(row->IsDisabled());
    box.OnLBtnDblClk(slotX + 1, slotY + 1);
    EXPECT_TRUE(box.GetChosenItems().empty());
    ASSERT_NE(list.FindRow(3), nullptr);
    EXPECT_EQ(list.GetRows().back(), list.FindRow(3));
    EXPECT_EQ(list.FindRow(3)->GetItem().m_count, 2);

    // Ten items at most, whatever the need count, and an index only once.
    for (int index = 20; index < 30; ++index) {
        // The need count is 3, yet ten are accepted: the need decides when the make button works,
        // not what can be added.
        EXPECT_TRUE(box.AddChosenItem(index, 1)) << index;
    }
    EXPECT_FALSE(box.AddChosenItem(30, 1));
    // Giving back 25 frees a place. Without it the next two refusals could come from the limit
    // instead of from the duplicate index and the unknown index.
    box.SendMsg(nullptr, kTavineGiveBackMsg, 25, 0, 0, 0);
    EXPECT_FALSE(box.AddChosenItem(20, 1)) << "chosen already";
    EXPECT_FALSE(box.AddChosenItem(99, 1)) << "not in the inventory";
    EXPECT_TRUE(box.AddChosenItem(30, 1));
}

TEST_F(TavineBox, SlotPositionsFollowTheNumberOfChosenItems)
{
    for (int index = 20; index < 27; ++index) {
        Stock({ .index = index, .itemId = 1202 });
    }
    UITavineBoxWnd& box = OpenBox();
    // Slots are 34 pixels apart. Up to five items share one row from (33, 162), so slot 4 is at 33
    // + 4 * 34 = 169. From six on there are two rows, from (25, 152) and (42, 183), and slot 5
    // opens the second. With one item chosen, slot 1 has a place but slot 2 gives (0, 0), as does
    // slot -1.
    const struct {
        int chosen, slot, x, y;
    } cases[] = {
        { 1, 0, 33, 162 },
        { 1, 1, 67, 162 },
        { 1, 2, 0, 0 },
        { 5, 4, 169, 162 },
        { 6, 0, 25, 152 },
        { 6, 4, 161, 152 },
        { 6, 5, 42, 183 },
        { 7, 6, 76, 183 },
        { 7, -1, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " chosen, slot " << c.slot);
        // Items are added but not taken away, so the cases must stand in rising order of chosen
        // items. The index 20 + size picks the next unused item.
        while (int(box.GetChosenItems().size()) < c.chosen) {
            box.AddChosenItem(20 + int(box.GetChosenItems().size()), 1);
        }
        EXPECT_EQ(box.GetSlotPos(c.slot), std::pair(c.x, c.y));
    }
    // Slot 6 starts at (76, 183). An offset of 24 still hits it and 25 misses, so a slot is 25
    // pixels wide; a miss gives an item with id 0.
    EXPECT_EQ(box.HitTestChosen(42 + 34 + 24, 183 + 24).m_index, 26);
    EXPECT_EQ(box.HitTestChosen(42 + 34 + 25, 183).GetItemId(), 0);
}

TEST_F(TavineBox, MakeSendsTheChosenItemsOnceTheNeedIsMet)
{
    Stock({ .index = 2, .count = 2 });
    // An index above 255 shows the byte order in the packet: 0x0105 goes out as 05 01.
    Stock({ .index = 0x0105, .itemId = 1202 });
    Stock({ .index = 7, .count = 3, .itemId = 1203 });
    Stock({ .index = 8, .itemId = 1101 });
    UITavineBoxWnd& box = OpenBox();
    UIBitmapButton& make = *box.GetMakeButton();
    UIBitmapButton& move = *box.GetMoveButton();

    box.OnProcess();
    EXPECT_TRUE(make.IsDisabled());
    EXPECT_TRUE(move.IsDisabled()) << "no row selected";
    box.GetList()->FindRow(2)->OnLBtnUp(5, 5);
    box.OnProcess();
    EXPECT_FALSE(move.IsDisabled());
    Press(box, UITavineBoxWnd::kMoveButtonId);
    for (const int index : { 0x0105, 7 }) {
        // A double click takes the row's put at once, without the move button.
        box.GetList()->FindRow(index)->OnLBtnDblClk(5, 5);
    }
    box.OnProcess();
    EXPECT_FALSE(make.IsDisabled());

    // The need must be met exactly: the box accepts a fourth item, but the make button goes off
    // until one is given back.
    EXPECT_TRUE(box.AddChosenItem(8, 1));
    box.OnProcess();
    EXPECT_TRUE(make.IsDisabled()) << "four chosen of three";
    box.SendMsg(nullptr, kTavineGiveBackMsg, 8, 0, 0, 0);
    box.OnProcess();
    Press(box, UITavineBoxWnd::kMakeButtonId);
    // Id 0x0A4F, total length 20, the box item id, then an index and a count of two bytes each per
    // item: 8 + 3 * 4 = 20. Item 7 has three in its stack but goes out with the 1 that a put
    // takes.
    EXPECT_EQ(sent,
        (std::vector<Bytes> { { 0x4F, 0x0A, 20, 0x00, 0x39, 0x30, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x05, 0x01, 0x01,
            0x00, 0x07, 0x00, 0x01, 0x00 } }));
    EXPECT_TRUE(box.IsWaiting());
    EXPECT_TRUE(make.IsDisabled());
    box.OnProcess();
    EXPECT_TRUE(make.IsDisabled()) << "waiting keeps it";
    // The end of the wait enables the button at once, without another OnProcess, because three
    // items are still chosen.
    box.SetWaiting(false);
    EXPECT_FALSE(make.IsDisabled());
    EXPECT_EQ(Chosen(box).size(), 3u) << "the chosen items stay";
}

TEST_F(TavineBox, DisabledRowsExplainThemselvesAndNoticesLastThreeSecondsAcrossTheWrap)
{
    Stock({ .index = 2, .count = 1 });
    Stock({ .index = 7, .itemId = 1203, .refine = 9 });
    Stock({ .index = 8, .itemId = 1203, .refine = 1 });
    Stock({ .index = 9, .itemId = 1101, .refine = 4, .type = 4, .cards = { 4001, 0, 0, 0 } });
    Stock({ .index = 10, .itemId = 1101, .refine = 4, .type = 4, .cards = { 0, 0, 4001, 0 } });
    UITavineBoxWnd& box = OpenBox();
    UITavineBox_IngredientListWnd& list = *box.GetList();
    // The script's range is 0 to 7. Raising the lower end to 2 makes refine 1 too low as well, so
    // both ends can be checked: 9 gives m3644 and 1 gives m2899.
    list.SetRefineRange(2, 7);
    // Notes come one after the other; the last one is the line shown.
    const struct {
        int index;
        bool result;
        const char* shown;
    } cases[] = {
        { 2, false, "needs 2" },
        { 7, false, "m3644" },
        { 8, false, "m2899" },
        { 9, true, "m3646" },
        { 10, true, "m3645" }, // the card lies beyond the sword's two slots
        { 99, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // An empty notice wipes the line of the case before, so the empty result for index 99 is
        // not hidden by an old text.
        SendTavineNotice(box, "");
        // False means the item cannot be used, which includes an index without a row. True means
        // there are just notes about an item that can be.
        EXPECT_EQ(list.ExplainDisabled(c.index), c.result);
        EXPECT_EQ(ShownNotice(box), c.shown);
    }

    // A double click on a disabled row explains it; the line goes after 3000 ms, across the wrap.
    clock.SetMs(0xFFFFFF00u);
    list.FindRow(2)->OnLBtnDblClk(5, 5);
    EXPECT_EQ(ShownNotice(box), "needs 2");
    clock.AdvanceMs(2999);
    box.OnProcess();
    EXPECT_EQ(ShownNotice(box), "needs 2");
    clock.AdvanceMs(1);
    box.OnProcess();
    EXPECT_EQ(ShownNotice(box), "") << "no longer drawn at 3000 ms";
    EXPECT_EQ(box.GetNotice().GetText(), "needs 2");
    // The two limits differ by a millisecond: at 3000 the notice no longer counts as shown, but
    // OnProcess leaves its text until 3001.
    clock.AdvanceMs(1);
    box.OnProcess();
    EXPECT_EQ(box.GetNotice().GetText(), "");
}

TEST_F(TavineBox, TheBoxDrawsItsCountsItsNoticeWhileItLastsAndDisabledRowsGrey)
{
    FakeTextScope fakeText;
    Stock({ .index = 2, .count = 4 });
    Stock({ .index = 9, .itemId = 1202 });
    UITavineBoxWnd& box = OpenBox();
    // Takes one put, so the box draws 1 chosen of 3 needed, and the row of item 2 stays with the
    // other two pieces, disabled.
    box.GetList()->FindRow(2)->OnLBtnDblClk(5, 5);
    SendTavineNotice(box, "careful");
    using Texts = std::vector<std::pair<std::string, std::uint32_t>>;
    // The log is cleared before each draw, so the result holds the texts of that one draw in the
    // order they were drawn.
    const auto drawn = [](UIWindow& window) {
        FakeTextBackend::Log().clear();
        window.OnDraw();
        Texts texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.emplace_back(call.text, call.color);
        }
        return texts;
    };
    // The caption, the need text and the two counts, then the chosen item's count, then the notice.
    const Texts head { { "m2896", 0xCD7A51 }, { "needs 12345", 0x844A42 }, { "1", 0xFFFFFF }, { "3", 0xFFFFFF } };
    Texts texts = drawn(box);
    ASSERT_GE(texts.size(), head.size());
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 4), head);
    EXPECT_EQ(texts.back(), std::pair(std::string("careful"), std::uint32_t(0xFF0000)));
    // OnProcess is not called after this step, so the draw itself must check the time and leave
    // the notice out.
    clock.AdvanceMs(CTavineNotice::kShownMs);
    texts = drawn(box);
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 4), head);
    EXPECT_NE(texts.back().first, "careful");

    const auto nameColor = [&](int index) {
        const Texts texts = drawn(*box.GetList()->FindRow(index));
        // The marker colour keeps a row that drew nothing from passing as one with a black name,
        // since black is 0.
        return texts.empty() ? std::uint32_t(0xDEAD) : texts.back().second;
    };
    EXPECT_EQ(nameColor(2), 0x969696u) << "one put taken from the stack";
    EXPECT_EQ(nameColor(9), 0u);
}

TEST_F(TavineBox, ADisabledRowTintsTheIconItsItemShowsWhenEnabled)
{
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    const SClientStateHooks savedHooks = ClientStateHooks();
    SClientStateHooks hooks = savedHooks;
    // The name depends on the identified flag alone, so the colour of the drawn icon tells which
    // flag the disabled row passed on.
    hooks.itemResourceName
        = [](std::string_view, bool identified) { return std::string(identified ? "known" : "unknown"); };
    SetClientStateHooks(hooks);
    const auto writeIcon = [&](const char* name, std::uint32_t rgb) {
        const Bytes bytes = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, rgb));
        items.Root().WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/item") / name,
            std::string(bytes.begin(), bytes.end()));
    };
    writeIcon("known.bmp", 0x808080);
    // With this icon the grey level 0x20 would be raised to 100 and the pixel would be 0xC86464,
    // so the check below tells the two icons apart.
    writeIcon("unknown.bmp", 0x202020);
    Stock({ .index = 2, .count = 4 });
    UITavineBoxWnd& box = OpenBox();
    UITavineIngredientRow& row = *box.GetList()->FindRow(2);
    row.OnLBtnDblClk(5, 5);
    ASSERT_TRUE(row.IsDisabled());
    row.OnDraw();
    // The red tint keeps red at 200 and puts the grey level (at least 100) in green and blue.
    EXPECT_EQ(row.Surface()->At(10, 10) & 0xFFFFFF, 0xC88080u);
    // Hooks, loaded bitmaps and the error box are global and are put back here by the test; the
    // fixture's destructor does not do it.
    SetClientStateHooks(savedHooks);
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}

TEST_F(TavineBox, TheScrollBarDrawsItsTrackAndItsThumbInProportionToThePage)
{
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    // Each piece is filled with a colour of its own, so one pixel in the middle column shows which
    // piece was drawn at that height.
    const auto write = [&](const char* name, int height, std::uint32_t rgb) {
        const Bytes bytes = WriteBmp24(9, height, std::vector<std::uint32_t>(std::size_t(9 * height), rgb));
        items.Root().WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/tavine") / name,
            std::string(bytes.begin(), bytes.end()));
    };
    write("scrollbar_bg_top.bmp", 4, 0x100000);
    write("scrollbar_bg_mid.bmp", 5, 0x200000);
    write("scrollbar_bg_btm.bmp", 4, 0x300000);
    write("scrollbar_thumb_out_top.bmp", 2, 0x400000);
    write("scrollbar_thumb_out_mid.bmp", 3, 0x500000);
    write("scrollbar_thumb_out_btm.bmp", 2, 0x600000);

    UITavineScrollBar bar;
    bar.Setup(0, 0, UIScrollBar::kVertical, 100);
    bar.SetRange(100, 100, 200);
    // With a page of 100 in 200 the thumb is 92 * 100 / 200 = 46 high, and position 50 moves it by
    // 23. Behind the top piece of 4 it covers y 27 to 72: two lines of its top, its middle
    // repeated from 29 to 70, and two lines of its bottom.
    bar.SetPos(50);
    bar.OnDraw();
    // Track 100 - 4 - 4 = 92: a thumb of 46 at 23 behind the track's top piece.
    const struct {
        int y;
        std::uint32_t rgb;
    } rows[] = { { 0, 0x100000 }, { 26, 0x200000 }, { 27, 0x400000 }, { 29, 0x500000 }, { 70, 0x500000 },
        { 71, 0x600000 }, { 72, 0x600000 }, { 73, 0x200000 }, { 95, 0x200000 }, { 96, 0x300000 } };
    for (const auto& row : rows) {
        EXPECT_EQ(bar.Surface()->At(4, row.y) & 0xFFFFFF, row.rgb) << row.y;
    }

    // Without a range only the key colour is left.
    bar.SetRange(0, 100, 100);
    bar.OnDraw();
    EXPECT_EQ(bar.Surface()->At(4, 0), UIScrollBar::kKeyColor);
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}

TEST_F(TavineBox, ClosingSendsTheCloseNoticeOnceAndNothingWithoutAConnection)
{
    OpenBox();
    // The cancel button deletes the window, so the test asks the host for it again instead of
    // keeping a reference.
    Press(*host.GetWindow(UITavineBoxWnd::kWindowId), UITavineBoxWnd::kCancelButtonId);
    EXPECT_EQ(host.GetWindow(UITavineBoxWnd::kWindowId), nullptr);
    OpenUpgradeBox();
    // Deleting the window directly sends the notice too, so it belongs to the window's end and not
    // to the cancel button.
    host.DeleteWindow(UITavineUpgradeBoxWnd::kWindowId);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x70, 0x0A }, { 0xB5, 0x0A } }));

    // At shut-down the connection's sender is gone before the windows.
    OpenBox();
    OpenUpgradeBox();
    SetWindowPacketSender(nullptr);
    host.DeleteWindow(UITavineBoxWnd::kWindowId);
    host.DeleteWindow(UITavineUpgradeBoxWnd::kWindowId);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(TavineBox, TheUpgradeBoxTakesOneTargetAndGivesItBack)
{
    // Items 2 and 3 pass. Each of the others fails one condition: 4 has refine 1 below 2, 5 has 10
    // above 9, 6 has no option, and 7 has an id the script does not list.
    Stock({ .index = 2, .itemId = 1101, .refine = 5, .optionCount = 1, .type = 4, .cards = { 4001, 0, 0, 0 } });
    Stock({ .index = 3, .itemId = 1201, .refine = 2, .optionCount = 2 });
    Stock({ .index = 4, .itemId = 1201, .refine = 1, .optionCount = 2 });
    Stock({ .index = 5, .itemId = 1201, .refine = 10, .optionCount = 2 });
    Stock({ .index = 6, .itemId = 1201, .refine = 3, .optionCount = 0 });
    Stock({ .index = 7, .itemId = 1202, .refine = 3, .optionCount = 3 });
    UITavineUpgradeBoxWnd& box = OpenUpgradeBox();
    UITavineUpgradeBox_IngredientListWnd& list = *box.GetList();
    EXPECT_EQ(box.GetMinOptionCount(), 1);
    EXPECT_EQ(box.GetNeedText(), "upgrade 12345");
    EXPECT_EQ(RowIndices(list), (std::vector<int> { 2, 3 })) << "refine 2..9, one option, listed ids";

    UIBitmapButton& make = *box.GetMakeButton();
    UIBitmapButton& move = *box.GetMoveButton();
    box.OnProcess();
    EXPECT_TRUE(make.IsDisabled());
    list.FindRow(2)->OnLBtnUp(5, 5);
    box.OnProcess();
    EXPECT_FALSE(move.IsDisabled());

    // Taking the target tells the notes then, and hides its row.
    Press(box, UITavineUpgradeBoxWnd::kMoveButtonId);
    ASSERT_TRUE(box.HasTarget());
    EXPECT_EQ(box.GetTarget().m_index, 2);
    EXPECT_EQ(ShownNotice(box), "m3646");
    EXPECT_EQ(RowIndices(list), (std::vector<int> { 3 }));
    box.OnProcess();
    EXPECT_FALSE(make.IsDisabled());

    // With a target a drop, a double click on a row and the move button change nothing.
    SItemDragRecord drag = Drag(kTavineRowDragKind, 3, 1);
    box.OnDropItem(0, 0, &drag);
    list.FindRow(3)->OnLBtnDblClk(5, 5);
    // Row 3 is selected now, so the move button is off because of the target and not for want of a
    // selection.
    list.FindRow(3)->OnLBtnUp(5, 5);
    box.OnProcess();
    EXPECT_TRUE(move.IsDisabled());
    Press(box, UITavineUpgradeBoxWnd::kMoveButtonId);
    EXPECT_EQ(box.GetTarget().m_index, 2);
    EXPECT_EQ(host.modeMessages.back().id, GMSG_END_DRAG);

    Press(box, UITavineUpgradeBoxWnd::kMakeButtonId);
    // Unlike the other box's request this one carries no length: id 0x0AB6, the box item id in
    // four bytes and the target's index in two.
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0xB6, 0x0A, 0x39, 0x30, 0x00, 0x00, 0x02, 0x00 } }));
    EXPECT_TRUE(make.IsDisabled());
    box.SetWaiting(false);
    EXPECT_FALSE(make.IsDisabled());

    // Given back by a double click on the slot: a new row at the end.
    box.OnLBtnDblClk(110, 170);
    EXPECT_FALSE(box.HasTarget());
    EXPECT_EQ(RowIndices(list), (std::vector<int> { 3, 2 }));
    // Dragging the target onto the list gives it back the same way.
    box.SendMsg(nullptr, UITavineUpgradeBoxWnd::kTakeTargetMsg, 3, 0, 0, 0);
    // The drag kind says where the item came from: this one marks the target's slot, while the row
    // kind above marks a put into the box.
    SItemDragRecord slotDrag = Drag(kTavineSlotDragKind, 3, 1);
    list.OnDropItem(5, 5, &slotDrag);
    EXPECT_FALSE(box.HasTarget());
    EXPECT_EQ(RowIndices(list), (std::vector<int> { 2, 3 }));
}

} // namespace
