/*
 * Exercises a game mode's helpers through a window host and a clock that the fixture supplies. The
 * mode refers to its windows by serial while the host holds them, so a test goes through the host
 * to reach a window the mode has made. Timed behaviour is driven by hand: a test advances the
 * clock and then calls UpdateTimedWindows, and the outcome is read from the host's log. The text,
 * status and item queries are checked by their return values alone.
 */
#include "actorworldpacketfixture.h"

#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class GameModeUtilitiesTest : public ActorWorldPacketFixture { };

// An emblem window that counts its message 60 and, when asked, leaves the mode's list (and is
// deleted by its owner) while it is told.
class UtilitiesEmblemWnd final : public UIWindow {
public:
    // The value is recorded before the callback runs, because the callback may delete this window;
    // afterwards only a constant is returned and no member is touched.
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        if (message == 60) {
            values.push_back(value);
            if (onNotice) {
                onNotice();
            }
        }
        return 0;
    }
    std::vector<std::intptr_t> values;
    std::function<void()> onNotice;
};

TEST_F(GameModeUtilitiesTest, EmblemWindowsAreToldOnceEvenWhenOneLeavesMeanwhile)
{
    std::vector<UtilitiesEmblemWnd*> windows;
    for (int i = 0; i < 3; ++i) {
        auto window = std::make_unique<UtilitiesEmblemWnd>();
        // The raw pointer stays usable after the move only as long as the host keeps the window,
        // so windows[0] must not be read once its callback has run.
        windows.push_back(window.get());
        EXPECT_EQ(mode->AddEmblemWnd(host.AddMadeWindow(std::move(window), false)), i + 1);
    }
    // The first leaves the list and is deleted while it is told.
    const std::uint32_t first = windows[0]->GetSerial();
    windows[0]->onNotice = [&] {
        mode->RemoveEmblemWnd(first);
        // Resetting the slot rather than erasing it keeps the other windows at their indices.
        host.madeWindows[0].reset();
    };
    const std::vector<std::uint32_t> before = mode->EmblemWindows();
    mode->RemoveEmblemWnd(999999); // never added: nothing changes
    EXPECT_EQ(mode->EmblemWindows(), before);

    // The list shrinks from three to two during this call. A plain walk by index would then step
    // over the second window, which is why its values are checked as well as the third's.
    mode->NotifyEmblemWindows(42);
    EXPECT_EQ(windows[1]->values, std::vector<std::intptr_t> { 42 });
    EXPECT_EQ(windows[2]->values, std::vector<std::intptr_t> { 42 });
    EXPECT_EQ(mode->EmblemWindows().size(), 2u);
    mode->NotifyEmblemWindows(43);
    EXPECT_EQ(windows[2]->values, (std::vector<std::intptr_t> { 42, 43 }));
}

TEST_F(GameModeUtilitiesTest, ObjectiveTextsShowTheCountOrCompletion)
{
    SOngoingQuestInfo quest;
    const std::string name = "Poring";
    // Six letters are copied without a terminator, so the expected text depends on the fresh
    // record ending the name after them.
    std::copy(name.begin(), name.end(), quest.huntMonsterNames[1].begin());
    quest.huntGoals[1] = 3;
    quest.huntCounts[1] = 2;
    EXPECT_EQ(CGameMode::GetQuestObjectiveText(quest, 1), "Poring [ 2 / 3 ]");
    // At 3 of 3 the numbers give way to message 2030.
    quest.huntCounts[1] = 3;
    EXPECT_EQ(CGameMode::GetQuestObjectiveText(quest, 1), "Poring [ " + std::string(GetMsgString(2030)) + " ]");
    // Without a name the condition text stands in; objectives outside the record give nothing.
    quest.huntMinLevels[0] = 10;
    quest.huntMaxLevels[0] = 20;
    // Goal and count of objective 0 were never set, and that already reads as complete.
    EXPECT_EQ(CGameMode::GetQuestObjectiveText(quest, 0),
        CRenewQuestMgr::MakeHuntConditionText(0, 10, 20) + " [ " + GetMsgString(2030) + " ]");
    EXPECT_EQ(CGameMode::GetQuestObjectiveText(quest, 3), "");
    EXPECT_EQ(CGameMode::GetQuestObjectiveText(quest, -1), "");
}

TEST_F(GameModeUtilitiesTest, TheQuestBalloonIsReusedAndGoesFiveSecondsLater)
{
    mode->ShowQuestBalloon({ "one", "two" });
    ASSERT_EQ(host.madeWindows.size(), 1u);
    auto* balloon = dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->questBalloon));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetLines(), (std::vector<std::string> { "one", "two" }));
    mode->ShowQuestBalloon({ "three" });
    EXPECT_EQ(host.madeWindows.size(), 1u);
    // The new text replaces the old lines in the same window, so the pointer found earlier still
    // serves.
    EXPECT_EQ(balloon->GetLines(), std::vector<std::string> { "three" });

    host.log.clear();
    // 4999 ms is one short of the limit; the single millisecond added below reaches 5000.
    clock.AdvanceMs(4999);
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial " + std::to_string(mode->questBalloon)), 0);
    clock.AdvanceMs(1);
    // Read before the update, so the expected log line does not depend on what the update leaves
    // in the field.
    const std::uint32_t serial = mode->questBalloon;
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial " + std::to_string(serial)), 1);
}

TEST_F(GameModeUtilitiesTest, TheTimedTextBalloonsAreTheModesOwnAndNameBalloonsAreNot)
{
    EXPECT_FALSE(mode->IsOwnTextBalloon(0)) << "no window has serial 0, though every balloon field holds it";
    mode->ShowQuestBalloon({ "one" });
    // These serials have no windows behind them; the answer comes from comparing them with the
    // mode's fields.
    mode->timedBalloon = 41;
    mode->announceBalloon = 42;
    mode->shortBalloon = 43;
    mode->achieveBalloon = 44;
    mode->hoverBalloon = 45;
    mode->stateIconBalloon = 46;
    for (const std::uint32_t serial : { mode->questBalloon, 41u, 42u, 43u, 44u }) {
        EXPECT_TRUE(mode->IsOwnTextBalloon(serial)) << serial;
    }
    // 45 and 46 are held by the hover and state icon fields yet are not counted as own; 47 is in
    // no field.
    for (const std::uint32_t serial : { 45u, 46u, 47u }) {
        EXPECT_FALSE(mode->IsOwnTextBalloon(serial)) << serial;
    }
}

TEST_F(GameModeUtilitiesTest, StatusAndItemRangeQueries)
{
    g_ownStatusList.Add(42, 0, 0, SOwnStatusEntry::kLastingMs, clock.Ms32());
    g_ownStatusList.Add(12, 0, 0, SOwnStatusEntry::kLastingMs, clock.Ms32());
    // Both statuses were added in the same way, so being listed is not enough: 42 is reported as
    // absent regardless.
    EXPECT_FALSE(CGameMode::HasStatus(42));
    EXPECT_TRUE(CGameMode::HasStatus(12));
    EXPECT_FALSE(CGameMode::HasStatus(13));
    const IGameModeView& view = *mode;
    EXPECT_TRUE(view.HasTimedState(12));
    EXPECT_FALSE(view.HasTimedState(42));

    struct SRow {
        std::uint32_t id;
        bool first;
        bool second;
    };
    // The rows sit on the edges of two adjoining ranges: 993 is the last of the first and 994 the
    // first of the second, with 989 and 998 just outside.
    const SRow rows[] = { { 989, false, false }, { 990, true, false }, { 993, true, false }, { 994, false, true },
        { 997, false, true }, { 998, false, false }, { 0, false, false } };
    for (const SRow& row : rows) {
        EXPECT_EQ(CGameMode::IsItemId990To993(row.id), row.first) << row.id;
        EXPECT_EQ(CGameMode::IsItemId994To997(row.id), row.second) << row.id;
    }
}

TEST_F(GameModeUtilitiesTest, NpcMarksAreFoundAsCopies)
{
    EXPECT_FALSE(mode->FindNpcMark(77).has_value());
    mode->OnRecvQuestMark(77, 10, 11, 2, 5);
    const auto mark = mode->FindNpcMark(77);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->cellX, 10);
    EXPECT_EQ(mark->icon, 5);
}

} // namespace
