// The quest window: its three lists, scrolling, the rebuild message that selects a quest, the
// row controls (the lock packet, the display flag, the recommended groups) and the replayed
// events it accepts.
#include "windows/content/uirenewquestwnd.h"

#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "platform/fs.h"
#include "support/faketextbackend.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistaticbitmap.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The detail window as the quest window reaches it.
class DetailProbe final : public UIWindow, public IQuestDetailWindow {
public:
    void ShowQuest(std::uint32_t questId, int flag) override { shown.emplace_back(questId, flag); }
    std::vector<std::pair<std::uint32_t, int>> shown;
};

class RenewQuestWndTest : public ::testing::Test {
protected:
    RenewQuestWndTest()
    {
        CRenewQuestMgr::CreateInstance();
        // The mark that the recommended texts were shortened outlives a window, so each test has
        // to clear it or its result would depend on the tests before it.
        UIRenewQuestWnd::ResetShortenedOnce();
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        host.factories[322] = [] { return static_cast<UIWindow*>(new DetailProbe); };
        host.factories[204] = [] { return new UIWindow; };
    }
    ~RenewQuestWndTest() override
    {
        // The window goes before the sender and the manager, since as a member it would otherwise
        // outlive both.
        window.reset();
        SetWindowPacketSender(nullptr);
        CRenewQuestMgr::DestroyInstance();
    }

    // State 1 puts the quest on the first tab and state 0 on the third.
    void AddOngoing(std::uint32_t id, std::uint8_t state)
    {
        SOngoingQuestInfo& quest = *g_RenewQuestMgr->FindOrAddOngoingQuest(id);
        quest.state = state;
        quest.title = "Q" + std::to_string(id);
    }
    // State 1 puts the quest in the upper group of the recommended tab and state 0 in the lower
    // one.
    void AddRecommended(std::uint32_t key, std::uint8_t state, std::string title = "R")
    {
        SRecommendedQuestInfo& quest = g_RenewQuestMgr->FindOrAddRecommendedQuest(key);
        quest.state = state;
        quest.title = std::move(title);
    }
    // The lists are built from the manager's quests as they are at this time. A quest added later
    // shows up only after a rebuild message.
    void Open()
    {
        window.reset(new UIRenewQuestWnd);
        window->Create(UIRenewQuestWnd::kWidth, UIRenewQuestWnd::kHeight);
    }
    // Null until the quest window has had the host make window 322.
    DetailProbe* Detail() { return dynamic_cast<DetailProbe*>(host.GetWindow(322)); }
    static std::string ReadFile(const char* name)
    {
        // A file that cannot be read gives an empty text, so a search in it fails the test instead
        // of throwing.
        const std::vector<std::uint8_t> bytes = plat::ReadWholeFile(name).value_or(std::vector<std::uint8_t> {});
        return std::string(bytes.begin(), bytes.end());
    }

    LoginFlowMessageTable messages;
    InfoWndHost host;
    FakeTextScope text;
    std::unique_ptr<UIRenewQuestWnd, InfoWndDeleter> window;
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(RenewQuestWndTest, ListsFollowTheTabsAndGroups)
{
    AddOngoing(30, 1);
    AddOngoing(10, 0);
    AddOngoing(20, 1);
    AddRecommended(5, 0);
    AddRecommended(7, 1);
    AddRecommended(3, 0);
    AddRecommended(9, 1);
    Open();
    EXPECT_EQ(window->GetList(0), (std::vector<std::uint32_t> { 20, 30 }));
    // Ids rise within each group, but the group comes first: 7 and 9 have state 1 and stand above
    // 3 and 5.
    EXPECT_EQ(window->GetList(1), (std::vector<std::uint32_t> { 7, 9, 3, 5 }));
    EXPECT_EQ(window->GetList(2), (std::vector<std::uint32_t> { 10 }));
    // Two rows shown on the first tab, each with its check box and lock; the rest hidden.
    EXPECT_TRUE(window->GetRowLock(1)->IsShown());
    EXPECT_TRUE(window->GetRowCheck(1)->IsShown());
    EXPECT_FALSE(window->GetRowLock(2)->IsShown());
    EXPECT_FALSE(window->GetRowIcon(2)->IsShown());
    // The recommended tab shows locks only.
    window->SendMsg(nullptr, UIRenewQuestWnd::kTabMsg, 1, 0, 0, 0);
    EXPECT_TRUE(window->GetRowLock(3)->IsShown());
    EXPECT_FALSE(window->GetRowCheck(0)->IsShown());
    // Row 0 holds quest 7 with state 1 and row 2 holds quest 3 with state 0, so the ticks follow
    // the states.
    EXPECT_EQ(window->GetRowLock(0)->GetCheck(), 1);
    EXPECT_EQ(window->GetRowLock(2)->GetCheck(), 0);
}

// Nine rows fit. With ten entries the top row can be 1 at most, so a wheel notch of three rows is
// cut to one.
TEST_F(RenewQuestWndTest, NineEntriesDoNotScrollTenScrollByThreeClamped)
{
    for (std::uint32_t id = 1; id <= 9; ++id) {
        AddOngoing(id, 1);
    }
    Open();
    EXPECT_FALSE(window->IsScrollActive());
    window->OnWheel(-120);
    EXPECT_EQ(window->GetTopRow(), 0);

    AddOngoing(10, 1);
    // The new quest reaches the list, and scrolling becomes possible, only through this message.
    window->SendMsg(nullptr, UIRenewQuestWnd::kRebuildMsg, 1, 0, 0, 0);
    EXPECT_TRUE(window->IsScrollActive());
    window->OnWheel(-120);
    EXPECT_EQ(window->GetTopRow(), 1);
    EXPECT_EQ(window->SendMsg(nullptr, 7, 3, 0, 0, 0), 0);
    EXPECT_EQ(window->SendMsg(nullptr, 9, 0, 0, 0, 0), -1);
    EXPECT_EQ(window->GetTopRow(), 0);
}

TEST_F(RenewQuestWndTest, RebuildWithAKeySelectsItsTabAndShowsItOrReportsIt)
{
    for (std::uint32_t id = 1; id <= 15; ++id) {
        AddOngoing(id * 10, 0);
    }
    AddOngoing(5, 1);
    Open();
    // The key alone leads to the tab. Quest 130 is the thirteenth of the third tab, so its entry
    // is 12, and with nine rows the top row becomes 4 to bring it in as the last one shown.
    window->SendMsg(nullptr, UIRenewQuestWnd::kRebuildMsg, 0, 130, 0, 0);
    EXPECT_EQ(window->GetTab(), 2);
    EXPECT_EQ(window->GetSelection(), 12);
    EXPECT_EQ(window->GetTopRow(), 4);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->shown, (std::vector<std::pair<std::uint32_t, int>> { { 130, 0 } }));

    // An unknown key is reported in a box and leaves the tab as it was.
    window->SendMsg(nullptr, UIRenewQuestWnd::kRebuildMsg, 0, 999, 0, 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "not found quest info");
    EXPECT_EQ(window->GetTab(), 2);

    // A key that the rebuilt tab no longer holds selects nothing and shows nothing.
    g_RenewQuestMgr->SetOngoingQuestState(130, 1);
    window->RebuildLists(1, 130);
    EXPECT_EQ(window->GetSelection(), -1);
    EXPECT_EQ(Detail()->shown.size(), 1u);
}

TEST_F(RenewQuestWndTest, ClickingARowShowsItsQuestAndBelowTheListNothing)
{
    AddOngoing(40, 1);
    AddOngoing(50, 1);
    Open();
    int entry = -1;
    // Rows are 46 pixels high and start at y 24, so y 75 is 51 below the start and falls in row 1.
    EXPECT_TRUE(window->HitTestRow(100, 24 + 46 + 5, entry));
    EXPECT_EQ(entry, 1);
    window->OnLBtnDown(100, 24 + 46 + 5);
    EXPECT_EQ(window->GetSelection(), 1);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->shown.back(), (std::pair<std::uint32_t, int> { 50, 0 }));
    window->OnLBtnUp(100, 24 + 46 + 5);
    EXPECT_FALSE(window->HitTestRow(100, 24 + 2 * 46 + 5, entry));
    // With two quests the third row is empty: a click there keeps the old selection and shows
    // nothing again.
    window->OnLBtnDown(100, 24 + 2 * 46 + 5);
    EXPECT_EQ(window->GetSelection(), 1);
    EXPECT_EQ(Detail()->shown.size(), 1u);
}

TEST_F(RenewQuestWndTest, RowControlsSendTheLockSaveTheFlagsAndIgnoreRowsBeyondTheList)
{
    // This quest has state 0 and sits on the third tab, so row 0 of the first tab is quest 7. Its
    // four different bytes would show in the packet if the wrong quest were taken.
    AddOngoing(0x01020304, 0);
    AddOngoing(7, 1);
    AddRecommended(1, 1);
    AddRecommended(2, 1);
    Open();
    // The lock of the first ongoing quest: exactly the packet, nothing else changes.
    UICheckBox* lock = window->GetRowLock(0);
    window->SendMsg(lock, 6, UIRenewQuestWnd::kFirstRowId, 1, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    // B6 02 is the packet's number, then comes quest 7 in four bytes, low byte first, and the new
    // tick. The stored state stays 1, as the click only sends the request.
    EXPECT_EQ(sent[0], (std::vector<std::uint8_t> { 0xB6, 0x02, 0x07, 0x00, 0x00, 0x00, 0x01 }));
    EXPECT_EQ(g_RenewQuestMgr->GetOngoingQuestInfo(7).state, 1);
    // Its check box clears the display flag and rewrites the saved list.
    window->SendMsg(window->GetRowCheck(0), 6, UIRenewQuestWnd::kFirstRowId, 0, 0, 0);
    EXPECT_FALSE(g_RenewQuestMgr->GetOngoingQuestInfo(7).simpleView);
    EXPECT_NE(ReadFile("SaveData\\OngoingSimpleViewList.lua").find("\t7,"), std::string::npos);
    // Rows beyond the list, and a message without its sender, do nothing.
    window->SendMsg(window->GetRowLock(5), 6, UIRenewQuestWnd::kFirstRowId + 5, 1, 0, 0);
    window->SendMsg(nullptr, 6, UIRenewQuestWnd::kFirstRowId, 1, 0, 0);
    EXPECT_EQ(sent.size(), 1u);

    // Unticking a recommended lock moves the quest to the lower group at once and saves it.
    window->SendMsg(nullptr, UIRenewQuestWnd::kTabMsg, 1, 0, 0, 0);
    // A recommended quest's tick is kept on this side only: the list and the file change at once,
    // and the number of packets stays at one.
    window->SendMsg(window->GetRowLock(0), 6, UIRenewQuestWnd::kFirstRowId, 0, 0, 0);
    EXPECT_EQ(window->GetList(1), (std::vector<std::uint32_t> { 2, 1 }));
    EXPECT_NE(ReadFile("SaveData\\RecommendedActiveList.lua").find("\t1,"), std::string::npos);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(RenewQuestWndTest, RecommendedTextsAreShortenedOnlyAtTheFirstVisit)
{
    AddRecommended(1, 1, std::string(40, 'T'));
    AddRecommended(2, 0, "short");
    Open();
    window->SendMsg(nullptr, UIRenewQuestWnd::kTabMsg, 1, 0, 0, 0);
    // The shortened title is written back into the manager's record, not just drawn shorter.
    const std::string shortened = g_RenewQuestMgr->GetRecommendedQuestInfo(1).title;
    EXPECT_LT(shortened.size(), 40u);
    EXPECT_EQ(g_RenewQuestMgr->GetRecommendedQuestInfo(2).title, "short");
    // The first quest of the lower group was shown in the detail window.
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->shown, (std::vector<std::pair<std::uint32_t, int>> { { 2, 1 } }));

    // A new long title, set after the first visit, shows whether the second visit shortens again;
    // it must not.
    g_RenewQuestMgr->FindRecommendedQuestInfo(1)->title = std::string(40, 'U');
    window->SendMsg(nullptr, UIRenewQuestWnd::kTabMsg, 0, 0, 0, 0);
    window->SendMsg(nullptr, UIRenewQuestWnd::kTabMsg, 1, 0, 0, 0);
    EXPECT_EQ(g_RenewQuestMgr->GetRecommendedQuestInfo(1).title, std::string(40, 'U'));
}

TEST_F(RenewQuestWndTest, ReplayedEventsAreCheckedBeforeTheyAct)
{
    AddOngoing(1, 1);
    AddRecommended(2, 1);
    Open();
    // The cases run in order on one window, so tab and shownCalls are the state after all events
    // so far, not the effect of one event.
    struct SCase {
        int message;
        std::array<std::int32_t, 4> values;
        int tab;
        std::size_t shownCalls;
    };
    const SCase cases[] = {
        { 22, { 2, 0, 0, 0 }, 2, 0 },
        { 22, { 3, 0, 0, 0 }, 2, 0 },
        { 22, { -1, 0, 0, 0 }, 2, 0 },
        { 6, { 196, 0, 0, 0 }, 2, 1 },
        { 6, { 196, 2, 0, 0 }, 2, 1 },
        { 6, { 372, 1, 0, 0 }, 2, 1 },
        { 23, { 0, 1, 0, 0 }, 2, 1 },
        { 22, { 0, 0, 0, 0 }, 0, 1 },
    };
    for (const SCase& test : cases) {
        window->OnReplayEvent(test.message, test.values);
        EXPECT_EQ(window->GetTab(), test.tab) << test.message << " " << test.values[0];
        EXPECT_EQ(host.shownWindows.size(), test.shownCalls) << test.message << " " << test.values[0];
    }
    // None of the replayed events may send anything to the server.
    EXPECT_TRUE(sent.empty());
}

} // namespace
