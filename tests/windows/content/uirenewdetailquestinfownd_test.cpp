// The quest detail window: which content it shows, the missing-quest box, the deadline, the
// hunt lines, the reward rows and the non-player character's picture and click.
#include "windows/content/uirenewdetailquestinfownd.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "support/faketextbackend.h"
#include "support/recordingmessagesink.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "windows/content/uinpcsprwnd.h"
#include "windows/content/uiongoingquestscrollwnd.h"
#include "windows/content/uirecommededquestscrollwnd.h"
#include "world/navigationmgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One hunt entry of a quest with the line it should give. Tests that only fill a quest through
// SetHunt leave expected empty.
struct SHuntCase {
    std::uint32_t monsterId;
    const char* name;
    std::int16_t current;
    std::int16_t goal;
    std::int16_t low;
    std::int16_t high;
    const char* expected;
};

void SetHunt(SOngoingQuestInfo& quest, int entry, const SHuntCase& hunt)
{
    const std::size_t k = std::size_t(entry);
    quest.huntMonsterIds[k] = hunt.monsterId;
    // When the name is shorter, strncpy fills the rest with zeros, which also wipes a longer old
    // name. It writes no end mark for a name that fills the whole length, so the last byte has to
    // be zero already.
    std::strncpy(quest.huntMonsterNames[k].data(), hunt.name, kHuntMonsterNameBytes - 1);
    quest.huntCounts[k] = hunt.current;
    quest.huntGoals[k] = hunt.goal;
    quest.huntMinLevels[k] = hunt.low;
    quest.huntMaxLevels[k] = hunt.high;
}

class RenewDetailQuestTest : public ::testing::Test {
protected:
    // The window object exists before this body runs, as a member, but Create is called only once
    // the quest manager is there.
    RenewDetailQuestTest()
    {
        CRenewQuestMgr::CreateInstance();
        window->Create(UIRenewDetailQuestInfoWnd::kWidth, UIRenewDetailQuestInfoWnd::kHeight);
    }
    ~RenewDetailQuestTest() override
    {
        // Without the reset the window would be destroyed with the members, after this body, when
        // the quest manager is already gone.
        window.reset();
        CRenewQuestMgr::DestroyInstance();
    }

    // Returns the manager's own record, so a test can go on changing the quest after the window
    // has shown it.
    SOngoingQuestInfo& AddOngoing(std::uint32_t id, const std::string& title)
    {
        SOngoingQuestInfo& quest = *g_RenewQuestMgr->FindOrAddOngoingQuest(id);
        quest.title = title;
        return quest;
    }
    // The content's bitmaps of that name, by their content y.
    std::vector<int> BitmapRows(std::string_view suffix) const
    {
        std::vector<int> rows;
        // Walks the children in their stored order, so the rows can be compared by position with
        // the rewards.
        for (UIWindow* child : window->GetOngoing()->Children()) {
            const auto* bitmap = dynamic_cast<UIStaticBitmap*>(child);
            if (bitmap && bitmap->GetBitmapName().ends_with(suffix)) {
                rows.push_back(bitmap->GetY());
            }
        }
        return rows;
    }
    // Gives the first such child, or null when the content has none.
    UINpcSprWnd* Npc(UIWindow* content) const
    {
        for (UIWindow* child : content->Children()) {
            if (auto* npc = dynamic_cast<UINpcSprWnd*>(child)) {
                return npc;
            }
        }
        return nullptr;
    }

    LoginFlowMessageTable messages { { { 2195, "마감시간" }, { 2030, "완료" } } };
    InfoWndHost host;
    FakeTextScope text;
    RecordingMessageSink sink;
    ScopedMessageSink sinkScope { sink };
    std::unique_ptr<UIRenewDetailQuestInfoWnd, InfoWndDeleter> window { new UIRenewDetailQuestInfoWnd };
};

// A failed lookup leaves the old content in place but still takes over the new key and clears the
// deadline. The id 4000000000 is above the signed 32-bit range and would read -294967296 if it
// were printed as signed.
TEST_F(RenewDetailQuestTest, UnknownQuestIsReportedAndLeavesTheContent)
{
    SOngoingQuestInfo& known = AddOngoing(11, "Known");
    known.endYear = 2024;
    known.endMonth = 1;
    known.endDay = 2;
    known.endHour = 3;
    known.endMinute = 4;
    window->ShowQuest(11, 0);
    // Month, day, hour and minute are filled up to two digits, so 3:04 on 2 January becomes 01/02
    // 03:04.
    EXPECT_EQ(window->GetDeadlineText(), "마감시간 [2024/01/02 03:04]");
    EXPECT_EQ(window->GetOngoing()->GetQuestId(), 11u);

    window->ShowQuest(4000000000u, 0);
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "Not found Quest Info = 4000000000");
    EXPECT_EQ(sink.Boxes()[0].caption, "Error");
    EXPECT_EQ(window->GetOngoing()->GetQuestId(), 11u);
    EXPECT_EQ(window->GetKey(), 4000000000u);
    EXPECT_TRUE(window->GetDeadlineText().empty());

    // A key of 0 does nothing at all.
    window->ShowQuest(0, 1);
    EXPECT_EQ(window->GetKey(), 4000000000u);
    EXPECT_FALSE(window->IsRecommended());
}

TEST_F(RenewDetailQuestTest, DeadlineOnlyAfter1970AndRecommendedPicture)
{
    // The year alone decides here: 1970 counts as no deadline, although the quest itself is shown
    // as usual.
    AddOngoing(12, "Old").endYear = 1970;
    window->ShowQuest(12, 0);
    EXPECT_TRUE(window->GetDeadlineText().empty());
    EXPECT_TRUE(window->GetOngoing()->IsShown());
    EXPECT_FALSE(window->GetRecommended()->IsShown());

    SRecommendedQuestInfo& recommended = g_RenewQuestMgr->FindOrAddRecommendedQuest(3);
    recommended.pictureName = "pic.bmp";
    recommended.textLists[0] = { "one", "two" };
    // The flag 1 looks the key up among the recommended quests and swaps the two contents, so that
    // only one of them is shown.
    window->ShowQuest(3, 1);
    EXPECT_TRUE(window->IsRecommended());
    EXPECT_EQ(window->GetPicturePath(), "유저인터페이스\\renew_questui\\pic.bmp");
    EXPECT_FALSE(window->GetOngoing()->IsShown());
    EXPECT_TRUE(window->GetRecommended()->IsShown());
    EXPECT_EQ(window->GetRecommended()->GetKey(), 3u);

    // The two panels behind the recommended quest's texts are laid half transparent.
    const InterfacePictures pictures;
    pictures.Write("renew_questui/bg_quest01.bmp", 8, 8);
    pictures.Write("renew_questui/bg_quest02.bmp", 8, 8);
    window->OnDraw();
    for (const auto& [x, y] : { std::pair { 300, 200 }, std::pair { 200, 370 } }) {
        // Each channel is the mean of picture and white, rounded down: 0x40 and 0xFF give 0x9F,
        // 0x60 gives 0xAF and 0x80 gives 0xBF. The mask leaves the top byte out of the comparison.
        EXPECT_EQ(window->Surface()->At(x, y) & 0xFFFFFF, 0x9FAFBFu) << "0x406080 over white: " << x << ", " << y;
    }
}

// A goal of 0 gives the name alone, and a count that has reached its goal gives the finished text
// without levels. Otherwise 0 means an open end: 0 and 20 is up to 20, 10 and 0 is from 10. A
// level of -1 drops the level part altogether.
TEST(RenewDetailQuestHuntLines, TextsByGoalAndLevels)
{
    LoginFlowMessageTable messages({ { 2030, "완료" } });
    const SHuntCase cases[] = {
        { 1002, "Poring", 3, 0, 0, 0, "Poring" },
        { 1002, "Poring", 5, 5, 10, 20, "Poring ( 완료 )" },
        { 1002, "Poring", 1, 5, 0, 0, "Poring ( 1 / 5 )" },
        { 1002, "Poring", 1, 5, -1, 20, "Poring ( 1 / 5 )" },
        { 1002, "Poring", 1, 5, 0, 20, "Poring Lv.20▼ ( 1 / 5 )" },
        { 1002, "Poring", 1, 5, 10, 0, "Poring Lv.10▲ ( 1 / 5 )" },
        { 1002, "Poring", 1, 5, 10, 20, "Poring Lv.10~Lv.20 ( 1 / 5 )" },
    };
    for (const SHuntCase& hunt : cases) {
        SOngoingQuestInfo quest;
        SetHunt(quest, 0, hunt);
        EXPECT_EQ(UIOngoingQuestScrollWnd::MakeHuntLine(quest, 0), hunt.expected);
    }
    SOngoingQuestInfo any;
    // For kAnyHuntMonster the stored name must not appear; the text is made from the level bounds
    // 5 and 9.
    SetHunt(any, 0, { kAnyHuntMonster, "ignored", 0, 0, 5, 9, "" });
    EXPECT_EQ(UIOngoingQuestScrollWnd::MakeHuntLine(any, 0), CRenewQuestMgr::MakeHuntConditionText(0, 5, 9));
}

TEST_F(RenewDetailQuestTest, HuntLinesFollowMessage23OnlyAsFarAsTheyExist)
{
    SOngoingQuestInfo& quest = AddOngoing(20, "Hunt");
    quest.SetHuntCount(1);
    SetHunt(quest, 0, { 1002, "Poring", 1, 5, 0, 0, "" });
    window->ShowQuest(20, 0);
    // This is a reference to the content's own list, so the checks after the message see its
    // current state without asking again.
    const std::vector<UIStaticText*>& lines = window->GetOngoing()->GetHuntTexts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetFullText(), "Poring ( 1 / 5 )");

    // The quest now claims three entries, but message 23 only rewrites the texts that ShowQuest
    // made. The second monster gets no line until the quest is shown again.
    quest.SetHuntCount(3);
    SetHunt(quest, 0, { 1002, "Poring", 2, 5, 0, 0, "" });
    SetHunt(quest, 1, { 1003, "Drops", 0, 2, 0, 0, "" });
    window->SendMsg(nullptr, 23, 0, 0, 0, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetFullText(), "Poring ( 2 / 5 )");
}

TEST_F(RenewDetailQuestTest, ZeroItemRewardDoesNotAdvanceAndNpcWithoutFilesKeepsItsSize)
{
    SOngoingQuestInfo& quest = AddOngoing(30, "Rewards");
    // The entry with item id 0 still gets its frame but does not move the place on, so the frame
    // of 501 lands on the same row and only 502 comes lower.
    quest.rewardItems = { { 0, 1 }, { 501, 2 }, { 502, 3 } };
    quest.npcSpriteName = "missing_npc";
    quest.npcMapName = "prontera";
    quest.npcX = 150;
    quest.npcY = 180;
    window->ShowQuest(30, 0);
    const std::vector<int> frames = BitmapRows("img_questIocn.bmp");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_GT(frames[2], frames[1]);

    UINpcSprWnd* npc = Npc(window->GetOngoing());
    ASSERT_NE(npc, nullptr);
    EXPECT_FALSE(npc->HasSprite());
    EXPECT_EQ(npc->GetWidth(), 75);
    EXPECT_EQ(npc->GetHeight(), 145);
    EXPECT_EQ(npc->GetTargetMap(), "prontera");
    // Nothing is checked after these three calls; they must simply get through without a sprite.
    npc->OnDraw();
    npc->OnSetCursor(1, 1);
    npc->OnLBtnUp(1, 1);
}

TEST_F(RenewDetailQuestTest, NoSpriteNameMakesNoNpcAndCloseDeletesTheWindow)
{
    AddOngoing(40, "Plain");
    window->ShowQuest(40, 0);
    EXPECT_EQ(Npc(window->GetOngoing()), nullptr);
    // Button 185 is not the close button and must leave the window alone; 184 deletes it by its
    // window id 322.
    window->SendMsg(nullptr, 6, 185, 0, 0, 0);
    EXPECT_TRUE(host.deletedIds.empty());
    window->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 322 }));
}

} // namespace
