// The crafting service windows (79, 80, 81, 107, 111): answers, additives and state records.
#include "guildfixture.h"
#include "infowindowtestsupport.h"

#include "gamedata/iteminfo.h"
#include "nlib/replayblock.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/windowmessages.h"
#include "windows/items/uiitemwnd.h"
#include "windows/items/uimaketargetlistwnd.h"
#include "windows/items/uimaketargetprocesswnd.h"
#include "windows/items/uimaketargetresultwnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// The fixture registers the real choice windows with the window manager and wraps the hook that
// carries messages to the game mode. Requests that carry pointers are read there, during the call,
// and copied into madeAdditives and repaired. The wrapped hook then logs the message for ModeMsgs.
class ItemChoiceLists : public GuildFixture {
protected:
    ItemChoiceLists()
    {
        RegisterChoice<UIMakeTargetListWnd>();
        RegisterChoice<UIItemRepairWnd>();
        RegisterChoice<UIWeaponRefineWnd>();
        RegisterChoice<UIMakeTargetResultWnd>();
        // Window 80 is only a recorder here, so that tests can look at the messages the target
        // list sends it. Tests that need the real additive window register it over this one.
        g_WindowMgr->RegisterWindowClass(80, { &MakeRecorderOf<80> });
        // The game mode's answers: the make request's additive records and the repair record
        // are read while the call lasts, as the game mode does.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // The earlier hook is kept and called at the end. Without that call ModeMsgs would see
        // none of these messages.
        const auto previous = hooks.sendModeMsg;
        hooks.sendModeMsg = [this, previous](int message, std::intptr_t value1, std::intptr_t value2,
                                std::intptr_t value3, std::intptr_t value4) -> std::intptr_t {
            // The second value points to an array of three items, with an empty id for each slot
            // not used. A cancel passes 0 there and must not be read.
            if (message == GMSG_REQ_MAKE_ITEM && value2 != 0) {
                const auto* additives = reinterpret_cast<const SItemInfo*>(value2);
                for (int n = 0; n < 3; ++n) {
                    madeAdditives.push_back(additives[n].m_itemId);
                }
            }
            // The first value is either -1 for a cancel or the address of a repair record. The
            // address is replaced by 1 before the message is logged, since it means nothing after
            // the call.
            if (message == GMSG_REQ_REPAIR && value1 != -1) {
                const auto* record = reinterpret_cast<const SRepairRecord*>(value1);
                repaired.push_back(*record);
                value1 = 1;
            }
            return previous(message, value1, value2, value3, value4);
        };
        g_WindowMgr->SetHooks(hooks);
    }
    ~ItemChoiceLists() override
    {
        // The job and the playback flag are global, so they are put back for the tests that
        // follow.
        g_clientState.m_job = 0;
        SetReplayPlaying(false);
    }

    template <class Window> static void RegisterChoice()
    {
        g_WindowMgr->RegisterWindowClass(Window::kWindowId, { [](int) -> UIWindow* { return new Window(); } });
    }

    // The window comes from the manager by its class's id. EXPECT is used because ASSERT works
    // only in functions that return nothing.
    template <class Window> Window& Open()
    {
        auto* window = dynamic_cast<Window*>(g_WindowMgr->MakeWindow(Window::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The record is first filled with a running pattern from 0xA0, then the index is written over
    // bytes 0 and 1 and the item id over bytes 2 to 5. The pattern left behind them makes a
    // comparison fail when a byte is lost or moved. The id does not start at a multiple of 4, so
    // it is copied with memcpy.
    static SRepairRecord RepairRecord(std::int16_t index, std::int32_t itemId)
    {
        SRepairRecord record {};
        for (std::size_t i = 0; i < record.size(); ++i) {
            record[i] = std::uint8_t(0xA0 + i);
        }
        std::memcpy(record.data(), &index, 2);
        std::memcpy(record.data() + 2, &itemId, 4);
        return record;
    }

    // The selection goes to the list box inside the window, and OK later reads the row from there.
    static void Select(UIItemChoiceListWnd& window, int row) { window.GetList()->SendMsg(nullptr, 40, row, 0, 0, 0); }

    // Three ids are added for each make request that carries additives, in slot order.
    std::vector<std::string> madeAdditives;
    std::vector<SRepairRecord> repaired;
};

TEST_F(ItemChoiceLists, OwnDirectMakeJobSendsTheRequestWithoutTheAdditiveWindow)
{
    // This job makes the item directly: OK sends the request with three empty additives and closes
    // the list, and window 80 is never opened.
    g_clientState.m_job = 4096;
    auto& window = Open<UIMakeTargetListWnd>();
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1001, 0, 0, 0);
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1002, 0, 0, 0);
    Select(window, 1);
    window.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
    // The value sent is the item id of row 1, not the row. If no request was sent, at() throws and
    // the test fails cleanly.
    EXPECT_EQ(ModeMsgs(GMSG_REQ_MAKE_ITEM).at(0).value1, 1002);
    EXPECT_EQ(madeAdditives, (std::vector<std::string> { "", "", "" }));
    EXPECT_EQ(g_WindowMgr->GetWindow(80), nullptr);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetListWnd::kWindowId), nullptr);
}

TEST_F(ItemChoiceLists, OtherJobsOpenTheAdditiveWindowWithTheTarget)
{
    g_clientState.m_job = 10;
    auto& window = Open<UIMakeTargetListWnd>();
    // The list is moved so that the additive window's x of 30 can only have been taken over from
    // it.
    window.Move(30, 40);
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1001, 0, 0, 0);
    Select(window, 0);
    window.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
    EXPECT_TRUE(ModeMsgs(GMSG_REQ_MAKE_ITEM).empty());
    ASSERT_NE(Recorders()[80], nullptr);
    // The chosen target reaches the additive window as message 40, and no make request has been
    // sent yet: that is left to the second window's own OK.
    EXPECT_EQ(Recorders()[80]->messages.back(), (InfoWndRecorder::SMessage { 40, 1001, {} }));
    EXPECT_EQ(g_WindowMgr->GetWindow(80)->GetX(), 30);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetListWnd::kWindowId), nullptr);
}

TEST_F(ItemChoiceLists, CancelSendsTheCancelValues)
{
    auto& make = Open<UIMakeTargetListWnd>();
    make.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1001, 0, 0, 0);
    make.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kCancelButtonId, 0, 0, 0);
    Open<UIItemRepairWnd>().SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kCancelButtonId, 0, 0, 0);
    Open<UIWeaponRefineWnd>().SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kCancelButtonId, 0, 0, 0);
    // The cancel values differ: the make request sends 0, while repair and refine send -1. All
    // three windows also close themselves, which the loop below checks.
    EXPECT_EQ(ModeMsgs(GMSG_REQ_MAKE_ITEM), (std::vector<SSocialModeMsg> { { GMSG_REQ_MAKE_ITEM, 0, 0, {} } }));
    EXPECT_EQ(ModeMsgs(GMSG_REQ_REPAIR), (std::vector<SSocialModeMsg> { { GMSG_REQ_REPAIR, -1, 0, {} } }));
    EXPECT_EQ(
        ModeMsgs(GMSG_REQ_WEAPON_REFINE), (std::vector<SSocialModeMsg> { { GMSG_REQ_WEAPON_REFINE, -1, 0, {} } }));
    for (const int id : { 79, 107, 111 }) {
        EXPECT_EQ(g_WindowMgr->GetWindow(id), nullptr) << id;
    }
}

TEST_F(ItemChoiceLists, RepairSendsTheKeptRecordOfTheSelectedIndex)
{
    auto& window = Open<UIItemRepairWnd>();
    for (const SRepairRecord& record : { RepairRecord(7, 1201), RepairRecord(9, 1202) }) {
        // The handler's record lives only during the call: the window keeps its own copy.
        SRepairRecord passed = record;
        window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, reinterpret_cast<std::intptr_t>(&passed), 0, 0, 0);
        passed.fill(0);
    }
    // Row 1 is chosen so that sending the first record by mistake would show. The comparison
    // covers the whole record, the pattern bytes included.
    Select(window, 1);
    window.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(repaired, std::vector<SRepairRecord> { RepairRecord(9, 1202) });
    EXPECT_EQ(g_WindowMgr->GetWindow(UIItemRepairWnd::kWindowId), nullptr);
}

TEST_F(ItemChoiceLists, RefineSendsTheSelectedEntryIndex)
{
    auto& window = Open<UIWeaponRefineWnd>();
    // The first value is the item's id and the second is its index. The request must carry the
    // index of the selected entry, 12, and neither the row 1 nor the id 1202.
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1201, 4, 0, 0);
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1202, 12, 0, 0);
    Select(window, 1);
    window.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(
        ModeMsgs(GMSG_REQ_WEAPON_REFINE), (std::vector<SSocialModeMsg> { { GMSG_REQ_WEAPON_REFINE, 12, 0, {} } }));
}

TEST_F(ItemChoiceLists, PlaybackTakesTheRecordedSelectionOnlyWithinTheList)
{
    auto& window = Open<UIWeaponRefineWnd>();
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1201, 4, 0, 0);
    window.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1202, 12, 0, 0);
    Select(window, 1);
    SetReplayPlaying(true);
    // During playback the value after the button id is the recorded row. Row 5 does not exist in a
    // list of two, so the window's own selection, row 1, stands and index 12 is sent.
    window.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 5, 0, 0);
    EXPECT_EQ(ModeMsgs(GMSG_REQ_WEAPON_REFINE).at(0).value1, 12);
    auto& again = Open<UIWeaponRefineWnd>();
    again.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1201, 4, 0, 0);
    again.SendMsg(nullptr, UIItemChoiceListWnd::kAddEntryMsg, 1202, 12, 0, 0);
    Select(again, 1);
    // Here the recorded row 0 exists and wins over the selected row 1, so index 4 is sent. The log
    // still holds the first request, which is why this one is read at position 1.
    again.SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(GMSG_REQ_WEAPON_REFINE).at(1).value1, 4);
}

// Each window's record for two entries (the additive window's one target), and its restore
// into a fresh window.
TEST_F(ItemChoiceLists, StateRecordsRoundTrip)
{
    // Copies the number's bytes as they lie in memory, which is low byte first on Windows.
    const auto le32 = [](std::int32_t v) {
        std::vector<std::uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    const auto concat = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const SRepairRecord r1 = RepairRecord(7, 1201);
    const SRepairRecord r2 = RepairRecord(9, 1202);
    // A state is an opening block with the window's tag, one block with tag + 2 for each entry,
    // and a closing block with tag + 1. Window 79, for example, gives 22050, then 22052 twice,
    // then 22051. Refine entries put the item id before the index.
    const struct {
        int windowId;
        std::uint16_t tag;
        std::vector<std::vector<std::uint8_t>> payloads;
    } cases[] = {
        { 79, 22050, { le32(1001), le32(1002) } },
        { 80, 22000, { le32(1201) } },
        { 107, 22150, { { r1.begin(), r1.end() }, { r2.begin(), r2.end() } } },
        { 111, 22200, { concat(le32(1201), le32(4)), concat(le32(1202), le32(12)) } },
    };
    // The real additive window takes the recorder's place under id 80, since a recorder could not
    // restore a target.
    RegisterChoice<UIMakeTargetProcessWnd>();
    for (const auto& c : cases) {
        UIWindow* window = g_WindowMgr->MakeWindow(c.windowId);
        ASSERT_NE(window, nullptr);
        std::vector<std::uint8_t> expected = MakeReplayBlock(c.tag, {});
        for (const auto& payload : c.payloads) {
            MakeReplayBlock(expected, std::uint16_t(c.tag + 2), payload);
        }
        MakeReplayBlock(expected, std::uint16_t(c.tag + 1), {});
        // The message carries the address and length of the bytes. The expected state is built by
        // hand and then restored, so the reading is tested apart from the writing before
        // GetReplayData has to give the same bytes back.
        window->SendMsg(nullptr, UIItemChoiceListWnd::kReplayRestoreMsg,
            reinterpret_cast<std::intptr_t>(expected.data()), std::intptr_t(expected.size()), 0, 0);
        // The additive window is not a choice list and holds one target instead of entries, so it
        // is checked on its own.
        if (const auto* list = dynamic_cast<UIItemChoiceListWnd*>(window)) {
            EXPECT_EQ(list->GetEntryCount(), 2) << c.windowId;
        } else {
            EXPECT_EQ(dynamic_cast<UIMakeTargetProcessWnd&>(*window).GetTargetId(), 1201);
        }
        EXPECT_EQ(window->GetReplayData(), expected) << c.windowId;
    }
}

TEST_F(ItemChoiceLists, RestoresSkipWrongLengthsAndStopAtALyingLength)
{
    auto& repair = Open<UIItemRepairWnd>();
    const SRepairRecord record = RepairRecord(7, 1201);
    std::vector<std::uint8_t> bytes = MakeReplayBlock(22150, {});
    // This entry has 22 bytes, which is not a whole record. It is skipped and reading goes on, so
    // the full record after it still counts.
    MakeReplayBlock(bytes, 22152, std::span(record.data(), 22));
    MakeReplayBlock(bytes, 22152, record);
    MakeReplayBlock(bytes, 22151, {});
    repair.SendMsg(nullptr, UIItemChoiceListWnd::kReplayRestoreMsg, reinterpret_cast<std::intptr_t>(bytes.data()),
        std::intptr_t(bytes.size()), 0, 0);
    EXPECT_EQ(repair.GetEntryCount(), 1);
    auto& refine = Open<UIWeaponRefineWnd>();
    std::vector<std::uint8_t> lying = MakeReplayBlock(22200, {});
    // Only the first of these three entries counts. The 4 bytes of the second are the wrong length
    // and are passed over, and the third is where reading stops.
    MakeReplayBlock(lying, 22202, std::vector<std::uint8_t>(8, 1));
    MakeReplayBlock(lying, 22202, std::vector<std::uint8_t>(4, 1));
    MakeReplayBlock(lying, 22202, std::vector<std::uint8_t>(8, 2));
    // The last block's data is the final 8 bytes, so this byte lies in the header in front of
    // them.
    lying[lying.size() - 10] = 0xFF; // the last block claims more bytes than there are
    refine.SendMsg(nullptr, UIItemChoiceListWnd::kReplayRestoreMsg, reinterpret_cast<std::intptr_t>(lying.data()),
        std::intptr_t(lying.size()), 0, 0);
    EXPECT_EQ(refine.GetEntryCount(), 1);
}

TEST_F(ItemChoiceLists, ResultWindowShowsSuccessOnlyForANonZeroSecondValue)
{
    auto& result = Open<UIMakeTargetResultWnd>();
    result.SendMsg(nullptr, UIMakeTargetResultWnd::kSetResultMsg, 1201, 0, 0, 0);
    EXPECT_EQ(result.ResultMsgIds(), (std::pair { 428, 430 }));
    // The second value is 2 and not 1, so that success is seen to depend on any non-zero value.
    // Both message ids move up by one: 428 and 430 become 429 and 431.
    result.SendMsg(nullptr, UIMakeTargetResultWnd::kSetResultMsg, 1202, 2, 0, 0);
    EXPECT_EQ(result.GetItemId(), 1202);
    EXPECT_EQ(result.ResultMsgIds(), (std::pair { 429, 431 }));
    // The id 999 stands for no particular button, and the window closes all the same.
    result.SendMsg(nullptr, kButtonMsg, 999, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetResultWnd::kWindowId), nullptr);
}

// The additive window (80) over an inventory of element stones (994, 995), an iron piece (1000)
// and an item that takes no part in making (501).
class AdditiveWindow : public ItemChoiceLists {
protected:
    AdditiveWindow()
    {
        // The base constructor has already registered a recorder under 80. This later registration
        // replaces it with the real window.
        RegisterChoice<UIMakeTargetProcessWnd>();
        g_WindowMgr->RegisterWindowClass(8, { &MakeRecorderOf<8> });
        // Window 8 has to exist before the first drop, because InventoryRefills looks through the
        // messages it recorded.
        g_WindowMgr->MakeWindow(8);
        FillInventory();
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // The previous hook is the one from the base class, so a message passes through this hook,
        // then the base's, then the log. The dragged name is copied here and its address set to 0
        // before it goes on.
        const auto previous = hooks.sendModeMsg;
        hooks.sendModeMsg = [this, previous](int message, std::intptr_t value1, std::intptr_t value2,
                                std::intptr_t value3, std::intptr_t value4) -> std::intptr_t {
            if (message == GMSG_BEGIN_NAMED_DRAG) {
                draggedIds.emplace_back(reinterpret_cast<const char*>(value1));
                value1 = 0;
            }
            return previous(message, value1, value2, value3, value4);
        };
        g_WindowMgr->SetHooks(hooks);
    }
    ~AdditiveWindow() override
    {
        // An open window gives its additives back when it goes: before the inventory is emptied.
        g_WindowMgr->DeleteWindow(UIMakeTargetProcessWnd::kWindowId);
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the deleted windows
        g_clientState.ClearInventoryAndEquipment();
    }

    // The stock is index, item id and count. The inventory is cleared first, so the call can also
    // be repeated within a test to start again from the same counts.
    static void FillInventory()
    {
        g_clientState.ClearInventoryAndEquipment();
        const std::tuple<int, int, int> stock[] = { { 2, 994, 3 }, { 3, 995, 1 }, { 4, 1000, 2 }, { 5, 501, 1 } };
        for (const auto& [index, itemId, count] : stock) {
            SItemInfo item;
            item.m_index = index;
            item.SetItemId(itemId);
            item.m_count = count;
            item.m_isIdentified = 1;
            g_clientState.AddItem(item, false);
        }
    }

    // The window learns what is to be made only from this message, and the target decides whether
    // it has additive slots at all.
    UIMakeTargetProcessWnd& OpenFor(int targetId)
    {
        auto& window = Open<UIMakeTargetProcessWnd>();
        window.SendMsg(nullptr, UIMakeTargetProcessWnd::kSetTargetMsg, targetId, 0, 0, 0);
        return window;
    }
    // The drop always lands at 0, 0, so the point does not choose the slot: the window fills the
    // first free one. Only the source and the inventory index are set in the drag.
    static void Drop(UIMakeTargetProcessWnd& window, int index, int kind = kDragFromInventory)
    {
        SItemDragRecord drag;
        drag.m_kind = kind;
        drag.m_index = index;
        window.OnDropItem(0, 0, &drag);
    }
    // An index whose stack has been used up counts as 0.
    static int Count(int index) { return g_clientState.GetItemByIndex(index).m_count; }
    // A slot counts as empty when its item's index is 0, and then an empty string stands for it.
    static std::vector<std::string> SlotIds(const UIMakeTargetProcessWnd& window)
    {
        std::vector<std::string> ids;
        for (int slot = 0; slot < UIMakeTargetProcessWnd::kSlotCount; ++slot) {
            ids.push_back(window.GetSlot(slot).m_index != 0 ? window.GetSlot(slot).m_itemId : "");
        }
        return ids;
    }
    int InventoryRefills() const
    {
        // Message 23 to window 8 is what is counted as a refill of the inventory.
        return int(std::count_if(Recorders()[8]->messages.begin(), Recorders()[8]->messages.end(),
            [](const InfoWndRecorder::SMessage& m) { return m.message == 23; }));
    }

    std::vector<std::string> draggedIds;
};

TEST_F(AdditiveWindow, DropsTakeForgeMaterialsWithOneElementStoneAtMost)
{
    auto& window = OpenFor(1201);
    Drop(window, 2); // 994: slot 0
    Drop(window, 3); // 995: a second element stone, refused
    Drop(window, 5); // 501: no additive, refused
    Drop(window, 4, kDragFromEquipment); // not from the inventory
    Drop(window, 4); // 1000: slot 1
    EXPECT_EQ(SlotIds(window), (std::vector<std::string> { "994", "1000", "" }));
    EXPECT_EQ(window.GetSlot(0).m_count, 1);
    // One drop moves one piece, however large the stack: 994 goes from 3 to 2 and 1000 from 2 to
    // 1. The refused items keep their counts, and they cause no refill, so there are two refills
    // for five drops.
    EXPECT_EQ(std::vector<int>({ Count(2), Count(3), Count(4), Count(5) }), std::vector<int>({ 2, 1, 1, 1 }));
    EXPECT_EQ(InventoryRefills(), 2);
    EXPECT_EQ(ModeMsgs(GMSG_END_DRAG).size(), 5u); // every drop ends the drag
    // Iron may be taken more than once. The limit of one holds for element stones only.
    Drop(window, 4); // the last 1000: slot 2
    Drop(window, 2); // all three full
    EXPECT_EQ(SlotIds(window), (std::vector<std::string> { "994", "1000", "1000" }));
    EXPECT_EQ(Count(2), 2);
}

TEST_F(AdditiveWindow, TargetsThatTakeNoAdditivesOnlyEndTheDrag)
{
    auto& window = OpenFor(997);
    EXPECT_FALSE(window.HasAdditiveSlots());
    // The stone would be accepted for other targets. Here it stays in the inventory, and a point
    // that lies in slot 0 for target 1201 hits nothing.
    Drop(window, 2);
    EXPECT_EQ(SlotIds(window), (std::vector<std::string> { "", "", "" }));
    EXPECT_EQ(Count(2), 3);
    EXPECT_EQ(ModeMsgs(GMSG_END_DRAG).size(), 1u);
    EXPECT_EQ(window.SlotAt(10, window.GetHeight() - 40), -1);
}

TEST_F(AdditiveWindow, SlotHitsAndPickUp)
{
    auto& window = OpenFor(1201);
    const int h = window.GetHeight();
    // Each slot is 31 pixels wide with a gap of one: slot 0 covers x from 4 to 34, slot 1 starts
    // at 36, and slot 2 ends at 98. Up and down the slots reach from h - 55 to h - 33, and the
    // points just outside each edge give -1.
    const struct {
        int x, y, slot;
    } hits[] = { { 4, h - 40, 0 }, { 34, h - 40, 0 }, { 35, h - 40, -1 }, { 36, h - 55, 1 }, { 98, h - 33, 2 },
        { 99, h - 40, -1 }, { 10, h - 56, -1 }, { 10, h - 32, -1 } };
    for (const auto& hit : hits) {
        EXPECT_EQ(window.SlotAt(hit.x, hit.y), hit.slot) << hit.x << "," << hit.y;
    }
    Drop(window, 2);
    // Only the press on the filled slot 0 starts a drag, so the list below holds one name.
    window.OnLBtnDown(40, h - 40); // empty slot 1: the frame's own press
    window.OnLBtnDown(10, h - 40);
    EXPECT_EQ(draggedIds, std::vector<std::string> { "994" });
}

TEST_F(AdditiveWindow, CancelAndMessage75ReturnTheItemsOkLeavesThemToTheServer)
{
    auto& window = OpenFor(1201);
    Drop(window, 4);
    Drop(window, 4);
    Drop(window, 2);
    const std::string iron = "1000";
    // The slots hold 1000, 1000 and 994. The piece is named by item id, and of the two that match,
    // the later one goes back. The 994 stays in slot 2: the slots do not close up.
    window.SendMsg(
        nullptr, UIMakeTargetProcessWnd::kReturnSlotMsg, reinterpret_cast<std::intptr_t>(iron.c_str()), 0, 0, 0);
    EXPECT_EQ(SlotIds(window), (std::vector<std::string> { "1000", "", "994" }));
    EXPECT_EQ(Count(4), 1);
    const std::string none = "999";
    // No slot holds 999, so nothing is given back. The counts after the cancel would show a piece
    // too many otherwise.
    window.SendMsg(
        nullptr, UIMakeTargetProcessWnd::kReturnSlotMsg, reinterpret_cast<std::intptr_t>(none.c_str()), 0, 0, 0);
    const int refills = InventoryRefills();
    window.SendMsg(nullptr, kButtonMsg, UIMakeTargetProcessWnd::kCancelButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(GMSG_REQ_MAKE_ITEM), (std::vector<SSocialModeMsg> { { GMSG_REQ_MAKE_ITEM, 0, 0, {} } }));
    EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), std::vector<int>({ 3, 2 }));
    // The two pieces still held go back with a single refill.
    EXPECT_EQ(InventoryRefills(), refills + 1);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetProcessWnd::kWindowId), nullptr);

    auto& again = OpenFor(1202);
    Drop(again, 2);
    Drop(again, 4);
    // OK sends the ids in slot order with an empty string for the free third slot. The counts stay
    // lowered at 2 and 1, because the pieces now belong to the request.
    again.SendMsg(nullptr, kButtonMsg, UIMakeTargetProcessWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(GMSG_REQ_MAKE_ITEM).at(1).value1, 1202);
    EXPECT_EQ(madeAdditives, (std::vector<std::string> { "994", "1000", "" }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetProcessWnd::kWindowId), nullptr);
    EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), std::vector<int>({ 2, 1 }));
}

// An additive picked up from its slot and dropped on the inventory goes back into it.
TEST_F(AdditiveWindow, AnAdditiveDroppedOnTheInventoryLeavesItsSlot)
{
    auto& window = OpenFor(1201);
    Drop(window, 2);
    Drop(window, 4);
    window.OnLBtnDown(40, window.GetHeight() - 40);
    ASSERT_EQ(draggedIds, std::vector<std::string> { "1000" });
    // A real inventory window is made for the drop, since window 8 is only a recorder here.
    const auto inventory = CreateInfoWindow<UIItemWnd>(280, 230);
    SItemDragRecord drag;
    // The drag names the item and has no inventory index, as the piece is no longer in the
    // inventory. The inventory has to get it back from the additive window by that name.
    drag.m_kind = kDragFromNamed;
    drag.m_itemName = draggedIds.back();
    inventory->OnDropItem(50, 50, &drag);
    EXPECT_EQ(SlotIds(window), (std::vector<std::string> { "994", "", "" }));
    EXPECT_EQ(Count(4), 2);
}

// A window removed without an answer (a whole-screen removal, a map change) gives its items back.
TEST_F(AdditiveWindow, DeletionWithoutAnAnswerReturnsTheItems)
{
    // The first round leaves the inventory as it found it, so the second can expect the same
    // counts without a refill.
    for (const bool wholeScreen : { false, true }) {
        if (wholeScreen) {
            g_WindowMgr->MakeWindow(8);
        }
        auto& window = OpenFor(1201);
        Drop(window, 2);
        Drop(window, 4);
        EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), std::vector<int>({ 2, 1 }));
        if (wholeScreen) {
            g_WindowMgr->RemoveAllWindows();
        } else {
            g_WindowMgr->DeleteWindow(UIMakeTargetProcessWnd::kWindowId);
        }
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the deleted windows
        EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), std::vector<int>({ 3, 2 })) << wholeScreen;
    }
    // Going away without an answer sends no make request at all, not even the one with 0 that
    // cancel sends.
    EXPECT_TRUE(ModeMsgs(GMSG_REQ_MAKE_ITEM).empty());
}

// However the window goes, each piece it took comes back once, or (after OK) not at all: a
// whole stack taken off the inventory, a piece given back by message 75 before the window
// goes, and a window asked to go twice.
TEST_F(AdditiveWindow, EveryWayOfClosingReturnsEachTakenPieceExactlyOnce)
{
    // Deleted windows are freed by the next frame, so the checks wait for one.
    const auto flush = [] { g_WindowMgr->OnProcess(SMouseFrame {}); };
    const auto press = [](int buttonId) {
        // The button id is captured by value because the returned function is called long after
        // press has ended.
        return [buttonId](UIMakeTargetProcessWnd& window) { window.SendMsg(nullptr, kButtonMsg, buttonId, 0, 0, 0); };
    };
    const std::string iron = "1000";
    const struct {
        const char* how;
        std::function<void(UIMakeTargetProcessWnd&)> close;
        std::vector<int> counts; // of indexes 2 (994) and 4 (1000) afterwards
    } cases[] = {
        { "cancel", press(UIMakeTargetProcessWnd::kCancelButtonId), { 3, 2 } },
        { "ok", press(UIMakeTargetProcessWnd::kOkButtonId), { 2, 0 } },
        { "whole screen", [](UIMakeTargetProcessWnd&) { g_WindowMgr->RemoveAllWindows(); }, { 3, 2 } },
        { "75, then the whole screen",
            [&iron](UIMakeTargetProcessWnd& window) {
                // One iron goes back by message, so the removal must return only the other iron
                // and the stone. Returning all three again would give 3 irons.
                window.SendMsg(nullptr, UIMakeTargetProcessWnd::kReturnSlotMsg,
                    reinterpret_cast<std::intptr_t>(iron.c_str()), 0, 0, 0);
                g_WindowMgr->RemoveAllWindows();
            },
            { 3, 2 } },
        { "deleted twice",
            [&flush](UIMakeTargetProcessWnd&) {
                g_WindowMgr->DeleteWindow(UIMakeTargetProcessWnd::kWindowId);
                // The frame between the two requests frees the window, so the second request finds
                // none. A second return would raise the counts above 3 and 2.
                flush();
                g_WindowMgr->DeleteWindow(UIMakeTargetProcessWnd::kWindowId);
            },
            { 3, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The OK case leaves the stock short, so each case starts from a full one.
        FillInventory();
        // Removing all windows takes the inventory's recorder with it, so it is made again for
        // each case.
        g_WindowMgr->MakeWindow(8);
        auto& window = OpenFor(1201);
        Drop(window, 4);
        Drop(window, 4); // the whole stack of 1000
        Drop(window, 2);
        // The iron's stack is now gone from the inventory, so a return has to bring the item back
        // at its index and not just raise a count.
        EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), std::vector<int>({ 2, 0 }));
        c.close(window);
        flush();
        EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetProcessWnd::kWindowId), nullptr);
        EXPECT_EQ(std::vector<int>({ Count(2), Count(4) }), c.counts);
    }
}

} // namespace
