// The quest tracker: what it draws of the ongoing quests, which title a right click picks, and
// the menu acting on the quest that was clicked.
#include "windows/social/uiquestdisplay.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "support/faketextbackend.h"
#include "ui/manager/uilayoutstore.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The quest detail window as the display reaches it.
class DetailWindowProbe final : public UIWindow, public IQuestDetailWindow {
public:
    void ShowQuest(std::uint32_t questId, int flag) override { shown.emplace_back(questId, flag); }
    std::vector<std::pair<std::uint32_t, int>> shown;
};

struct SObjective {
    const char* name;
    std::uint32_t monsterId;
    std::int16_t minLevel;
    std::int16_t maxLevel;
    std::int16_t current;
    std::int16_t required;
};

// A text drawn at a place.
struct SDrawn {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const SDrawn&) const = default;
};

class QuestDisplayTest : public ::testing::Test {
protected:
    QuestDisplayTest()
    {
        CRenewQuestMgr::CreateInstance();
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        host.factories[18] = [] {
            auto* menu = new InfoWndRecorder;
            menu->textMessages = { 31 };
            return static_cast<UIWindow*>(menu);
        };
        host.factories[322] = [] { return static_cast<UIWindow*>(new DetailWindowProbe); };
        display->Create(250, 400);
    }
    ~QuestDisplayTest() override
    {
        SetWindowPacketSender(nullptr);
        CRenewQuestMgr::DestroyInstance();
    }

    SOngoingQuestInfo& Add(std::uint32_t id, const std::string& title, std::vector<SObjective> objectives = {})
    {
        SOngoingQuestInfo& quest = *g_RenewQuestMgr->FindOrAddOngoingQuest(id);
        quest.title = title;
        quest.SetHuntCount(int(objectives.size()));
        for (std::size_t i = 0; i < objectives.size() && i < 3; ++i) {
            const SObjective& o = objectives[i];
            std::strncpy(quest.huntMonsterNames[i].data(), o.name, kHuntMonsterNameBytes - 1);
            quest.huntMonsterIds[i] = o.monsterId;
            quest.huntMinLevels[i] = o.minLevel;
            quest.huntMaxLevels[i] = o.maxLevel;
            quest.huntCounts[i] = o.current;
            quest.huntGoals[i] = o.required;
        }
        return quest;
    }
    // The texts drawn in that colour, with their positions.
    static std::vector<SDrawn> Drawn(std::uint32_t color)
    {
        std::vector<SDrawn> drawn;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.color == color) {
                drawn.push_back({ call.x, call.y, call.text });
            }
        }
        return drawn;
    }

    LoginFlowMessageTable messages;
    InfoWndHost host;
    FakeTextScope text;
    std::unique_ptr<UIQuestDisplay, InfoWndDeleter> display { new UIQuestDisplay };
    std::vector<std::vector<std::uint8_t>> sent;
};

// Titles, summaries and objectives: rows of 40, 80 and 50 pixels by the objective count, at
// most five quests, the fallback title, the level forms and the counts.
TEST_F(QuestDisplayTest, DrawsFiveShownQuestsWithTheirObjectives)
{
    Add(1234, "");
    Add(1240, "Hidden").simpleView = false;
    Add(1250, "Inactive").state = 0;
    SOngoingQuestInfo& two = Add(1300, "Two", { { "Poring", 1002, 10, 20, 3, 5 }, { "Drops", 1113, 0, 0, 0, 0 } });
    two.summary = std::string(40, 's');
    two.descriptions = { "shown" };
    Add(1400, "Three", { { "Lunatic", 1063, 5, 0, 4, 4 } }).summary = "no descriptions, no summary";
    Add(1500, "Four", { { "Fabre", 1007, 0, 7, 0, 2 } });
    Add(1600, "Five", { { "", kAnyHuntMonster, -1, -1, 1, 3 } });
    Add(1700, "Sixth");

    display->OnDraw();
    const std::vector<SDrawn> titles = Drawn(0x00D6E1);
    EXPECT_EQ(titles,
        (std::vector<SDrawn> { { 0, 0, "Unknown Quest, ID = 1234" }, { 0, 40, "Two" }, { 0, 120, "Three" },
            { 0, 170, "Four" }, { 0, 220, "Five" } }));
    const std::string anyMonster = CRenewQuestMgr::MakeHuntConditionText(0, -1, -1);
    EXPECT_EQ(Drawn(0xFFFFFF),
        (std::vector<SDrawn> { { 0, 55, std::string(30, 's') + "..." }, { 10, 68, "Poring Lv.10~Lv.20 ( 3 / 5 )" },
            { 10, 148, "Lunatic Lv.5▲ ( m2030 )" }, { 10, 198, "Fabre Lv.7▼ ( 0 / 2 )" },
            { 10, 248, anyMonster + " ( 1 / 3 )" } }));
    const std::vector<SDrawn> shadows = Drawn(0x000000);
    EXPECT_NE(std::find(shadows.begin(), shadows.end(), SDrawn { 11, 69, "Poring Lv.10~Lv.20 ( 3 / 5 )" }),
        shadows.end());

    // A cut never splits a double-byte character.
    EXPECT_EQ(UIQuestDisplay::MakeSummaryText(std::string(29, 'a') + "가나다라"), std::string(29, 'a') + "...");
    EXPECT_EQ(UIQuestDisplay::MakeSummaryText("^ff0000red^000000 text"), "red text");
}

// A highlighted quest gets a dark box behind its title; nothing is highlighted at first.
TEST_F(QuestDisplayTest, TheHighlightBoxMarksTheQuestSetForIt)
{
    Add(10, "First");
    Add(20, "Second");
    const auto pixel = [&](int x, int y) { return display->Surface()->At(x, y) & 0xFFFFFF; };
    display->OnDraw();
    EXPECT_EQ(pixel(5, 45), 0xFF00FFu);
    display->SetHighlightQuest(20);
    display->OnDraw();
    EXPECT_EQ(pixel(5, 45), 0x000000u);
    EXPECT_EQ(pixel(5, 5), 0xFF00FFu);
}

// Only a title answers a right click; the menu then acts on the quest that was clicked, found
// again by its id, whatever the quest packets changed meanwhile.
TEST_F(QuestDisplayTest, TheMenuActsOnTheRightClickedQuest)
{
    Add(100, "A", { { "Poring", 1002, 0, 0, 1, 2 } });
    Add(150, "Inactive").state = 0;
    Add(200, "B");

    display->OnRBtnUp(5, 50 + 11);
    EXPECT_EQ(display->GetSelectedRow(), -1);
    EXPECT_EQ(host.GetWindow(18), nullptr);

    display->OnRBtnUp(5, 55);
    EXPECT_EQ(display->GetSelectedRow(), 2);
    auto* menu = dynamic_cast<InfoWndRecorder*>(host.GetWindow(18));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->messages,
        (std::vector<InfoWndRecorder::SMessage> {
            { 31, 0, "m1622" }, { 31, 0, "m351" }, { 83, UIQuestDisplay::kWindowId, "" }, { 30, 0, "" } }));

    // Quest packets add a quest before it and switch it off: the choice still names quest 200.
    Add(50, "New");
    g_RenewQuestMgr->SetOngoingQuestState(200, 0);
    display->SendMsg(nullptr, UIQuestDisplay::kMenuChoiceMsg, 1, 0, 0, 0);
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { { 0xB6, 0x02, 200, 0, 0, 0, 1 } }));

    display->SendMsg(nullptr, UIQuestDisplay::kMenuChoiceMsg, 0, 0, 0, 0);
    auto* detail = dynamic_cast<DetailWindowProbe*>(host.GetWindow(322));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->shown, (std::vector<std::pair<std::uint32_t, int>> { { 200, 0 } }));

    // A menu asked for while one is open: the tracker hides, and the new menu replaces the old.
    display->SendMsg(nullptr, UIQuestDisplay::kOpenMenuMsg, 0, 0, 0, 0);
    EXPECT_EQ(std::count(host.deletedIds.begin(), host.deletedIds.end(), 18), 1);
    EXPECT_FALSE(display->IsShown());

    // A quest gone before the choice: nothing is sent; an index past the menu neither.
    g_RenewQuestMgr->EraseOngoingQuest(200);
    sent.clear();
    display->SendMsg(nullptr, UIQuestDisplay::kMenuChoiceMsg, 1, 0, 0, 0);
    display->SendMsg(nullptr, UIQuestDisplay::kMenuChoiceMsg, 7, 0, 0, 0);
    EXPECT_TRUE(sent.empty());
}

// The window manager's record keeps the shown flag.
TEST_F(QuestDisplayTest, TheLayoutRecordKeepsTheShownFlag)
{
    SPlacementRecord record;
    record.more[0] = 0;
    display->SendMsg(nullptr, UIQuestDisplay::kPlacementMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_FALSE(display->IsShown());
    display->SetShow(1);
    display->StoreInfo();
    EXPECT_EQ(record.more[0], 1);
}

} // namespace
