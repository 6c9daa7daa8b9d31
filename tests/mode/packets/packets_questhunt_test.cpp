/*
 * Delivers the hunt count packets 0x09FA and 0x0AFE and checks the stored counts, the chat lines
 * and the balloon that lists progress. SetUp fills the quest manager with quests whose slots share
 * monsters and hunt ids, so a count can only land in the right slot if the whole id is matched.
 * Counts builds either layout, and Balloon finds the window whose serial the mode keeps. The
 * manager is a global instance, created in SetUp and destroyed in TearDown.
 */
#include "gamedata/renewquestmgr.h"
#include "infopacketfixture.h"
#include "support/bytewriter.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Quest 10 hunts Porings (hunt id 501), targets of a condition (hunt id 501 with the high half
// 7) and Poporings (503); quest 11 hunts Porings only under the hunt id with the high half 7.
// The packets name a slot by its hunt id, never by the monster it hunts.
class QuestHuntPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        // The bars separate the title, target, count and goal, so a chat line shows which value
        // went where, as in "Hunt|Poring|2|5".
        LoadMessages({ { 1610, "%s|%s|%d|%d" }, { 2030, "done" } });
        // A fatal check, because the lines below dereference the manager.
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        SOngoingQuestInfo& quest = *g_RenewQuestMgr->FindOrAddOngoingQuest(10);
        quest.title = "Hunt";
        // These lists are parallel: one position describes the same slot in each. Slots 0 and 1
        // share monster 1002 and differ only in their hunt ids.
        quest.huntMonsterIds = { 1002, 1002, 1031 };
        // The 7 is widened to 64 bits before it is shifted, since shifting a 32-bit value by 32 is
        // undefined.
        quest.huntIds = { 501, 501 | std::int64_t { 7 } << 32, 503 };
        quest.huntGoals = { 5, 3, 4 };
        std::strcpy(quest.huntMonsterNames[0].data(), "Poring");
        std::strcpy(quest.huntMonsterNames[2].data(), "Poporing");
        // Slot 1 has no monster name; its level range supplies the text shown for it.
        quest.huntMinLevels[1] = 10;
        quest.huntMaxLevels[1] = 20;
        SOngoingQuestInfo& other = *g_RenewQuestMgr->FindOrAddOngoingQuest(11);
        other.title = "Other";
        other.huntMonsterIds = { 1002, 0, 0 };
        other.huntIds = { 501 | std::int64_t { 7 } << 32, 0, 0 };
        g_RenewQuestMgr->FindOrAddOngoingQuest(12); // no title: unknown
    }
    void TearDown() override
    {
        CRenewQuestMgr::DestroyInstance();
        InfoPacketFixture::TearDown();
    }
    struct SCount {
        std::uint32_t quest;
        std::uint32_t target;
        std::int32_t second;
        std::uint16_t required;
        std::uint16_t current;
    };
    static std::vector<std::uint8_t> Counts(bool secondIds, std::initializer_list<SCount> counts, std::size_t extra = 0)
    {
        // A record is 4 + 4 + 2 + 2 = 12 bytes, and the second id makes it 16. Five short records
        // give a length of 6 + 60 = 66.
        const std::size_t recordBytes = secondIds ? 16 : 12;
        ByteWriter packet;
        packet.U16(secondIds ? 0x0AFE : 0x09FA)
            .U16(static_cast<std::uint16_t>(6 + counts.size() * recordBytes + extra))
            .U16(static_cast<std::uint16_t>(counts.size()));
        for (const SCount& c : counts) {
            packet.U32(c.quest).U32(c.target);
            if (secondIds) {
                packet.I32(c.second);
            }
            packet.U16(c.required).U16(c.current);
        }
        return packet.Zeros(extra).Data();
    }
    UITransBalloonText* Balloon()
    {
        // The cast gives null for a window of another type, so tests check the result before they
        // rely on the balloon.
        return dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->questBalloon));
    }
    const SOngoingQuestInfo& Quest(std::uint32_t id) const { return g_RenewQuestMgr->GetOngoingQuestInfo(id); }
};

TEST_F(QuestHuntPacketsTest, CountsOfKnownEntriesAreStoredAndTold)
{
    // Only the first record may count. The others name an unknown quest, a quest with no title, a
    // monster id in place of a hunt id, and a slot whose id has a high half.
    const std::vector<std::string> log = Run(Counts(false,
        { { 10, 501, 0, 5, 2 }, { 99, 501, 0, 5, 1 }, { 12, 501, 0, 5, 1 }, { 10, 1031, 0, 5, 1 },
            { 11, 501, 0, 9, 9 } }));
    EXPECT_EQ(Quest(10).huntCounts[0], 2);
    EXPECT_EQ(Quest(10).huntGoals[0], 5);
    EXPECT_EQ(Quest(10).huntCounts[1], 0) << "only the first matching entry";
    EXPECT_EQ(Quest(10).huntCounts[2], 0) << "the monster's id names no slot";
    EXPECT_EQ(Quest(11).huntCounts[0], 0) << "0x09FA never matches an entry with a second id";
    EXPECT_EQ(std::count(log.begin(), log.end(), "chat 00FFFF kind 18 Hunt|Poring|2|5"), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("chat", 0) == 0; }),
        1);
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->GetLines(), std::vector<std::string> { "Poring [ 2 / 5 ]" });
    EXPECT_FALSE(g_RenewQuestMgr->OngoingQuests().contains(99)) << "an unknown quest is not added";

    const std::string condition = CRenewQuestMgr::MakeHuntConditionText(0, 10, 20);
    // The 7 supplies the high half, so the same 501 now selects slot 1 of quest 10 and the slot of
    // quest 11.
    Run(Counts(true, { { 10, 501, 7, 3, 3 }, { 11, 501, 7, 9, 4 } }));
    EXPECT_EQ(Quest(10).huntCounts[1], 3);
    EXPECT_EQ(Quest(11).huntCounts[0], 4);
    EXPECT_EQ(host.Count("chat 00FFFF kind 18 Hunt|" + condition + "|3|3"), 1);
    // The balloon replaces 3 / 3 with "done", while the chat line keeps its numbers. The goal 9
    // comes from the packet, as SetUp gave quest 11 none.
    EXPECT_EQ(Balloon()->GetLines(),
        (std::vector<std::string> { condition + " [ done ]", CRenewQuestMgr::MakeHuntConditionText(0, -1, -1) + " [ 4 / 9 ]" }));
}

// The balloon shows for 5,000 ms, centred on the 640 x 480 middle, 100 below its top.
TEST_F(QuestHuntPacketsTest, TheBalloonIsPlacedAndTheQuestWindowsRedraw)
{
    UIWindow display;
    host.windowObjects[204] = &display;
    host.existingWindows.insert(322);
    // Eleven spare bytes are one short of a record and the count is zero, yet the quest windows
    // still have to be refreshed.
    const std::vector<std::string> log = Run(Counts(false, {}, 11));
    EXPECT_EQ(mode->questBalloon, 0u) << "no whole record, no balloon";
    EXPECT_TRUE(display.IsDirty());
    EXPECT_EQ(log, std::vector<std::string> { "window 322 msg 23" });

    Run(Counts(false, { { 10, 503, 0, 4, 1 } }));
    const UITransBalloonText* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetX(), 320 - balloon->GetWidth() / 2);
    EXPECT_EQ(balloon->GetY(), 100);
    // The stored time lies 15,000 ms back, so a balloon with 5,000 ms left ends 20,000 ms after
    // it.
    EXPECT_EQ(mode->questBalloonTime, clock.Ms32() - 15000);
}

} // namespace
