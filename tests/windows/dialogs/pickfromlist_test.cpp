// The pick-from-list dialogs (73, 74, 90, 94, 99) as one family: filling, scrolling, the
// selection, the choices sent to the game mode and the replay state.
#include "infowindowtestsupport.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/lists/uiscrollbar.h"
#include "windows/dialogs/uiitemidentifywnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Scope = ItemTableScope;

// A mode message cut down to its first two values, the part these dialogs are compared on.
struct SModeCall {
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    bool operator==(const SModeCall&) const = default;
};

// One member with how it is filled with five entries, and what OK on the third entry and
// Cancel send.
struct SMember {
    const char* what;
    int id;
    std::function<UIItemIdentifyWnd*()> make;
    std::function<void(UIWindow&)> fill;
    std::vector<SModeCall> ok;
    std::vector<SModeCall> cancel;
    // True where OK leaves the window open, so that the test has to delete it itself.
    bool staysAfterOk;
};

// Wraps creation of one dialog class so that the host can call it later. Window must derive from
// UIItemIdentifyWnd. The 200 by 200 size matters: the tests' click positions and the page of four
// rows depend on it.
template <class Window> std::function<UIItemIdentifyWnd*()> ListFactory()
{
    return [] {
        auto* window = new Window;
        window->Create(200, 200);
        return window;
    };
}

void FillByIndex(UIWindow& window)
{
    // Message 75 comes before the items. Each message 31 then names an inventory index in its
    // second value, and the fixture puts items at exactly these indexes, 2 to 6. The third entry
    // is therefore index 4, the value OK must send.
    window.SendMsg(nullptr, 75, 0, 0, 0, 0);
    for (int index = 2; index < 7; ++index) {
        window.SendMsg(nullptr, 31, 0, index, 0, 0);
    }
}

// As the making-list handler sends them: no refresh message follows the items.
std::function<void(UIWindow&)> FillByItemId(int kind)
{
    return [kind](UIWindow& window) {
        window.SendMsg(nullptr, 75, 0, 0, 0, 0);
        // The kind decides which message the making list answers with: 153 for kind 2, and 207
        // with the kind as second value for kind 5.
        window.SendMsg(nullptr, 34, kind, 0, 0, 0);
        for (std::int32_t id = 501; id < 506; ++id) {
            // The item id travels as a pointer to the loop variable, which is good just for this
            // call and changes at the next step. The ids run from 501 to 505, so the third entry
            // is 503.
            window.SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>(&id), 0, 0, 0);
        }
    };
}

std::function<void(UIWindow&)> FillBySkill(int mode)
{
    return [mode](UIWindow& window) {
        // Message 27 carries the mode and no message 75 is sent. The skill is passed by value, and
        // the third of 51 to 55 is 53.
        window.SendMsg(nullptr, 27, mode, 0, 0, 0);
        for (int skill = 51; skill < 56; ++skill) {
            window.SendMsg(nullptr, 31, skill, 0, 0, 0);
        }
    };
}

class PickFromListTest : public ::testing::Test {
protected:
    PickFromListTest()
    {
        // Gives the index-based lists something to find. The five swords differ only in their
        // index.
        for (int index = 2; index < 7; ++index) {
            SItemInfo item = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 });
            item.m_index = index;
            g_clientState.AddItem(item, false);
        }
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            calls.push_back({ message, value1, value2 });
        };
    }
    // The client state is global, so the swords would otherwise still be there in the next test.
    ~PickFromListTest() override { g_clientState.ClearInventoryAndEquipment(); }

    // Opens the dialog through the host, not directly, so that GetWindow can later tell whether it
    // has closed. The factory keeps a reference to member, which must therefore live as long as
    // the factory may be called.
    UIItemIdentifyWnd* Make(const SMember& member)
    {
        host.factories[member.id] = [&member] { return member.make(); };
        auto* window = dynamic_cast<UIItemIdentifyWnd*>(host.MakeWindow(member.id));
        member.fill(*window);
        return window;
    }

    // Builds the table of expectations. Two ids appear twice because the kind or mode changes the
    // message sent: 94 answers with 153 or 207, and 99 with 163 or 256. Cancel differs as well:
    // most send -1, the spell list sends 0 and the pet egg list sends nothing.
    static std::vector<SMember> Members()
    {
        return {
            { "identify", 73, ListFactory<UIItemIdentifyWnd>(), FillByIndex, { { 121, 4, 0 } }, { { 121, -1, 0 } },
                false },
            { "card", 74, ListFactory<UIItemCompositionWnd>(), FillByIndex, { { 124, 4, 0 } }, { { 124, -1, -1 } },
                false },
            { "arrows", 94, ListFactory<UIMakingArrowListWnd>(), FillByItemId(2), { { 153, 503, 0 } },
                { { 153, -1, 0 } }, false },
            { "making kind 5", 94, ListFactory<UIMakingArrowListWnd>(), FillByItemId(5), { { 207, 503, 5 } },
                { { 207, -1, 5 } }, false },
            { "pet eggs", 90, ListFactory<UIPetEggListWnd>(), FillByIndex, { { 146, 4, 0 } }, {}, true },
            { "spells", 99, ListFactory<UISpellListWnd>(), FillBySkill(0), { { 163, 53, 0 } }, { { 163, 0, 0 } },
                false },
            { "spells, mode 3", 99, ListFactory<UISpellListWnd>(), FillBySkill(3), { { 256, 53, 3 } },
                { { 256, 0, 3 } }, false },
        };
    }

    // Declared first, so the item data is set up before the host and torn down after it.
    Scope data;
    InfoWndHost host;
    FakeTextScope text;
    std::vector<SModeCall> calls;
};

} // namespace

TEST_F(PickFromListTest, ScrollSelectChooseAndCancel)
{
    for (const SMember& member : Members()) {
        UIItemIdentifyWnd* window = Make(member);
        ASSERT_EQ(window->GetEntries().size(), 5u) << member.what;
        EXPECT_TRUE(window->IsScrollable()) << member.what;
        // Five entries with four rows in view leave one step of scrolling, so the first row can be
        // 0 or 1.
        EXPECT_EQ(window->GetScrollBar()->GetRange(), 1) << member.what;
        EXPECT_EQ(window->GetScrollBar()->GetPage(), 4) << member.what;
        EXPECT_EQ(window->GetScrollBar()->GetTotal(), 5) << member.what;
        EXPECT_EQ(window->SendMsg(nullptr, 10, 0, 0, 0, 0), 1) << member.what << ": page down clamps";
        EXPECT_EQ(window->GetFirstRow(), 1) << member.what;
        // Back to the top, otherwise the wheel would have no row left to move and its check would
        // prove nothing.
        window->SendMsg(nullptr, 9, 0, 0, 0, 0);
        window->OnWheel(-120);
        EXPECT_EQ(window->GetFirstRow(), 1) << member.what << ": the wheel scrolls down";
        // The clicks below count from the top, so the list must show row 0 first again.
        window->SendMsg(nullptr, 9, 0, 0, 0, 0);

        window->SendMsg(nullptr, 6, 167, 0, 0, 0);
        EXPECT_TRUE(calls.empty()) << member.what << ": OK without a selection";
        // Rows start at y 34 and are 32 high, so y 66 falls on the second row, selection 1.
        window->OnLBtnDown(20, 34 + 32);
        EXPECT_EQ(window->GetSelection(), 1) << member.what;
        // One pixel above the first row: a click outside the rows clears the selection.
        window->OnLBtnDown(20, 33);
        EXPECT_EQ(window->GetSelection(), -1) << member.what;
        // Selects again first, so that the click at x 187 has something to clear.
        window->OnLBtnDown(20, 34 + 32);
        window->OnLBtnDown(200 - 13, 40);
        EXPECT_EQ(window->GetSelection(), -1) << member.what << ": right of the list";

        // A double click selects and confirms in one go. At y 98 it hits the third row, the entry
        // each member's ok list is written for.
        window->OnLBtnDblClk(20, 34 + 64);
        EXPECT_EQ(calls, member.ok) << member.what;
        EXPECT_EQ(host.GetWindow(member.id) != nullptr, member.staysAfterOk) << member.what;
        calls.clear();
        // The pet egg list is still open after OK and must go before the next Make, so that Cancel
        // is tried on a new window.
        host.DeleteWindow(member.id);

        window = Make(member);
        window->SendMsg(nullptr, 6, 168, 0, 0, 0);
        EXPECT_EQ(calls, member.cancel) << member.what;
        EXPECT_EQ(host.GetWindow(member.id), nullptr) << member.what;
        calls.clear();
    }
}

TEST_F(PickFromListTest, PlaybackTakesOnlyARecordedSelectionInRange)
{
    // A copy, because the vector returned by Members is gone after this statement while the
    // factory still refers to the member.
    const SMember member = Members()[0];
    // The playback flag is global; it is switched off again below before the last check.
    SetReplayPlaying(true);
    UIItemIdentifyWnd* window = Make(member);
    window->OnLBtnDown(20, 34);
    EXPECT_EQ(window->GetSelection(), -1) << "clicks select nothing during playback";
    // In playback the third value holds the recorded selection. With five entries 99 is out of
    // range: the dialog closes without a choice.
    window->SendMsg(nullptr, 6, 167, 0, 99, 0);
    EXPECT_TRUE(calls.empty()) << "a recorded selection beyond the list sends nothing";
    EXPECT_EQ(host.GetWindow(73), nullptr);
    window = Make(member);
    // Selection 1 is the second entry, inventory index 3.
    window->SendMsg(nullptr, 6, 167, 0, 1, 0);
    SetReplayPlaying(false);
    EXPECT_EQ(calls, (std::vector<SModeCall> { { 121, 3, 0 } }));
}

TEST_F(PickFromListTest, ReplayStateRoundTripsAndStopsAtLyingLengths)
{
    // Kept in a named vector because the loop holds pointers into it.
    const std::vector<SMember> members = Members();
    for (const SMember* member : { &members[0], &members[1], &members[3] }) {
        UIItemIdentifyWnd* window = Make(*member);
        std::vector<std::uint8_t> state = window->GetReplayData();
        // The expected entries are noted as id and index before the window is deleted, since its
        // entry list dies with it.
        std::vector<std::string> names;
        for (const SItemInfo& entry : window->GetEntries()) {
            names.push_back(entry.m_itemId + "/" + std::to_string(entry.m_index));
        }
        host.DeleteWindow(member->id);
        const auto restored = [&](const std::vector<std::uint8_t>& bytes) {
            // The window is made without the fill step, so whatever it lists can only come from
            // the bytes given with message 123.
            host.factories[member->id] = [member] { return member->make(); };
            auto* fresh = dynamic_cast<UIItemIdentifyWnd*>(host.MakeWindow(member->id));
            fresh->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(bytes.data()), std::intptr_t(bytes.size()), 0, 0);
            std::vector<std::string> got;
            for (const SItemInfo& entry : fresh->GetEntries()) {
                got.push_back(entry.m_itemId + "/" + std::to_string(entry.m_index));
            }
            host.DeleteWindow(member->id);
            return got;
        };
        EXPECT_EQ(restored(state), names) << member->what;

        std::vector<std::uint8_t> wrongTag = state;
        // Flipping one bit of the very first byte is enough to change the tag, and then nothing at
        // all is restored.
        wrongTag[0] ^= 1;
        EXPECT_TRUE(restored(wrongTag).empty()) << member->what << ": another opening tag";
        // Keeps the empty opening block of 6 bytes, the 6-byte header of the second block and 3
        // bytes of its content.
        std::vector<std::uint8_t> truncated(state.begin(), state.begin() + 6 + 6 + 3);
        EXPECT_LE(restored(truncated).size(), 1u) << member->what << ": a cut block";
        std::vector<std::uint8_t> lying = state;
        // The 6 skips the opening block and the 2 skips the second block's tag, which lands on the
        // first byte of its length.
        lying[6 + 2] = 0xFF; // the second block claims more bytes than there are
        EXPECT_TRUE(restored(lying).empty()) << member->what << ": a lying block length";
    }
    // A list packet whose own length lies is not read.
    std::vector<std::uint8_t> packet { 0x77, 0x01, 0x10, 0x00, 2, 0, 3, 0 };
    std::vector<std::uint8_t> state;
    // The opening and closing blocks are well formed, so an empty list can only be due to the
    // packet between them.
    MakeReplayBlock(state, 22300, {});
    MakeReplayBlock(state, 22303, packet);
    MakeReplayBlock(state, 22301, {});
    host.factories[73] = ListFactory<UIItemIdentifyWnd>();
    UIWindow* window = host.MakeWindow(73);
    window->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(state.data()), std::intptr_t(state.size()), 0, 0);
    EXPECT_TRUE(dynamic_cast<UIItemIdentifyWnd*>(window)->GetEntries().empty());
    // A short item id block of the making list is skipped.
    std::vector<std::uint8_t> making;
    MakeReplayBlock(making, 22100, {});
    MakeReplayBlock(making, 22103, std::vector<std::uint8_t> { 1, 2, 3 });
    MakeReplayBlock(making, 22101, {});
    host.factories[94] = ListFactory<UIMakingArrowListWnd>();
    window = host.MakeWindow(94);
    window->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(making.data()), std::intptr_t(making.size()), 0, 0);
    EXPECT_TRUE(dynamic_cast<UIItemIdentifyWnd*>(window)->GetEntries().empty());
}

TEST_F(PickFromListTest, CompositionTitleAndPetEggSelection)
{
    host.factories[74] = ListFactory<UIItemCompositionWnd>();
    auto* card = dynamic_cast<UIItemCompositionWnd*>(host.MakeWindow(74));
    // Index 0 names no item and gives the bare title; index 2 is the first sword of the fixture,
    // whose name is then added.
    card->SendMsg(nullptr, 77, 0, 0, 0, 0);
    EXPECT_EQ(card->GetTitle(), "m522");
    card->SendMsg(nullptr, 77, 2, 0, 0, 0);
    EXPECT_EQ(card->GetTitle(), "m522 (Sword [2])");

    host.factories[90] = ListFactory<UIPetEggListWnd>();
    UIWindow* eggs = host.MakeWindow(90);
    FillByIndex(*eggs);
    SItemInfo egg;
    // A cast across to a second base class: it gives null if the window does not implement the
    // interface.
    auto* selection = dynamic_cast<IPetEggSelection*>(eggs);
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->GetSelectedEgg(egg));
    eggs->OnLBtnDown(20, 34 + 32);
    ASSERT_TRUE(selection->GetSelectedEgg(egg));
    EXPECT_EQ(egg.m_index, 3);

    // The two operations no caller uses yet: the entry under a point, the indexes of the list.
    auto* list = dynamic_cast<UIItemIdentifyWnd*>(eggs);
    // At y 162 the point is below the four visible rows, so the answer is -1 although a fifth
    // entry exists. At y 130 it is on the fourth row, entry 3.
    EXPECT_EQ(list->EntryAt(20, 34 + 4 * 32), -1);
    EXPECT_EQ(list->EntryAt(20, 34 + 3 * 32), 3);
    EXPECT_EQ(list->GetSelection(), 1) << "asking changes no selection";
    // The call takes no size, so the array must have room for one index per entry, five here. A
    // null target is refused.
    std::int16_t indexes[5] {};
    EXPECT_FALSE(list->CopyInventoryIndexes(nullptr));
    ASSERT_TRUE(list->CopyInventoryIndexes(indexes));
    EXPECT_EQ(std::vector<std::int16_t>(std::begin(indexes), std::end(indexes)),
        (std::vector<std::int16_t> { 2, 3, 4, 5, 6 }));
}
