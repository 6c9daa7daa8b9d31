// The memorial dungeon window: its buttons by state, its drawing by state (dates in UTC), its
// button answers and the state packet, its place on the screen and the clearing of the record.
#include "windows/hud/uimemorialdunwnd.h"

#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/scopedtimezone.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kNoonJune3 = 1717416000; // 2024-06-03 12:00:00 UTC

using MsgFormats = std::map<int, std::string>;

const MsgFormats kShortTexts { { 1260, "%m/%d %H:%M" }, { 1337, "%s wait" }, { 1338, "%s open" }, { 1339, "%s inside" },
    { 1342, "queue ^ff0000%d^000000" }, { 1343, "^ff0000%s^000000 or it goes" }, { 1344, "limit: " } };

class MemorialDunWndTest : public ::testing::Test {
protected:
    explicit MemorialDunWndTest(const MsgFormats& formats = kShortTexts)
        : messages(formats)
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_clientState.m_memorialDungeon = {};
        g_clientState.m_memorialDungeon.m_name = "Nest";
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_isMemorialDunWndOpen = 1;
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
    }
    ~MemorialDunWndTest() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.m_memorialDungeon = {};
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_isMemorialDunWndOpen = 0;
        g_clientState.m_memorialDunWndX = 0;
        g_clientState.m_memorialDunWndY = 0;
    }
    static void SetState(int state) { g_clientState.m_memorialDungeon.m_state = state; }
    // Every text drawn since the last call, joined by "|".
    static std::string Drawn()
    {
        std::string joined;
        for (const STextCall& call : FakeTextBackend::Log()) {
            joined += call.text + "|";
        }
        FakeTextBackend::Log().clear();
        return joined;
    }

    // The window drawn afresh in a state, the text log holding only that drawing.
    static void DrawIn(UIMemorialDunWnd& window, int state)
    {
        SetState(state);
        Drawn();
        window.OnDraw();
    }
    // The y of every drawn text that begins with `start`, in drawing order.
    static std::vector<int> RowsOf(std::string_view start)
    {
        std::vector<int> rows;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text.starts_with(start)) {
                rows.push_back(call.y);
            }
        }
        return rows;
    }

    ScopedTimeZone zone { "UTC" };
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    FakeTextScope text;
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(MemorialDunWndTest, LaysOutItsButtonsByStateAndLeadership)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    UIBitmapButton* ok = window->OkButton();
    UIBasicButton* destroy = window->DestroyButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(destroy, nullptr);
    const struct {
        int state;
        int leader;
        int okX, okY, destroyX, destroyY, defaultId;
    } cases[] = {
        { 0, 1, -100, -100, -100, -100, 547 },
        { 1, 0, -100, -100, -100, -100, 547 },
        { 1, 1, -100, -100, 41, 115, 547 },
        { 2, 1, -100, -100, -100, -100, 547 },
        { 3, 1, (200 - ok->GetWidth()) / 2, 120, -100, -100, 167 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " leader " << c.leader);
        SetState(c.state);
        g_clientState.m_isPartyLeader = c.leader;
        window->SendMsg(nullptr, UIMemorialDunWnd::kRefreshMsg, 0, 0, 0, 0);
        EXPECT_EQ(std::pair(ok->GetX(), ok->GetY()), std::pair(c.okX, c.okY));
        EXPECT_EQ(std::pair(destroy->GetX(), destroy->GetY()), std::pair(c.destroyX, c.destroyY));
        EXPECT_EQ(window->GetDefaultButtonId(), c.defaultId);
    }
}

TEST_F(MemorialDunWndTest, DrawsTheHeadlineAndTheTextsOfItsState)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    auto& dungeon = g_clientState.m_memorialDungeon;
    dungeon.m_value02CB63 = 4;
    const struct {
        int state;
        std::int32_t deadline;
        std::int32_t missionEnd;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        { 0, 0, 0, { "[Nest]| wait", "queue |4|" }, { "06/03" } },
        { 1, 0, 0, { "[Nest]| open" }, { "or it goes", "06/03" } },
        { 1, kNoonJune3, 0, { "[Nest]| open", "06/03 12:00| or it goes" }, {} },
        { 2, 0, 0, { "[Nest]| inside" }, { "limit: " } },
        { 2, 0, kNoonJune3, { "[Nest]| inside", "limit: |06/03 12:00" }, {} },
        { 3, 0, 0, { "m1340", "m1341" }, { "Nest" } },
        { 4, kNoonJune3, kNoonJune3, {}, { "Nest", "m1341", "06/03", "m1342" } },
        { -1, 0, 0, { "m1336" }, { "Nest" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        SetState(c.state);
        dungeon.m_value02CD67 = c.deadline;
        dungeon.m_value02CD63 = c.missionEnd;
        Drawn();
        window->OnDraw();
        const std::string drawn = Drawn();
        for (const std::string& part : c.shown) {
            EXPECT_NE(drawn.find(part), std::string::npos) << part << " in " << drawn;
        }
        for (const std::string& part : c.absent) {
            EXPECT_EQ(drawn.find(part), std::string::npos) << part << " in " << drawn;
        }
    }

    // The name in royal blue, the deadline in red.
    SetState(1);
    dungeon.m_value02CD67 = kNoonJune3;
    Drawn();
    window->OnDraw();
    std::vector<std::pair<std::string, std::uint32_t>> colored;
    for (const STextCall& call : FakeTextBackend::Log()) {
        colored.emplace_back(call.text, call.color);
    }
    EXPECT_NE(std::find(colored.begin(), colored.end(), std::pair<std::string, std::uint32_t>("[Nest]", 0xE16941)),
        colored.end());
    EXPECT_NE(std::find(colored.begin(), colored.end(), std::pair<std::string, std::uint32_t>("06/03 12:00", 0x0000FF)),
        colored.end());

    // Folded to its title bar, the window draws nothing of the dungeon.
    SetState(0);
    window->Resize(200, UIMemorialDunWnd::kFoldedHeight);
    Drawn();
    window->OnDraw();
    EXPECT_EQ(Drawn().find("Nest"), std::string::npos);
}

// Texts long enough to wrap on the 200-pixel window (180 pixels, 30 bytes of the fake text).
class MemorialDunWndLongTextTest : public MemorialDunWndTest {
protected:
    MemorialDunWndLongTextTest()
        : MemorialDunWndTest({ { 1260, "%m/%d %H:%M" }, { 1340, "lost " + std::string(35, 'l') },
            { 1341, "apply again" }, { 1343, "%s" + std::string(130, 'd') } })
    {
    }
};

TEST_F(MemorialDunWndLongTextTest, WrappedTextsKeepTheirRowsApart)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    // Lost: the second text starts below the first's last line, where the first wraps.
    DrawIn(*window, 3);
    EXPECT_EQ(RowsOf("lost"), std::vector<int> { 55 });
    EXPECT_EQ(RowsOf("apply again"), std::vector<int> { 85 }) << "the first text's second line stands at 70";

    // May enter: five lines of the deadline centred in the body, the block's top rounded down.
    g_clientState.m_memorialDungeon.m_value02CD67 = kNoonJune3;
    DrawIn(*window, 1);
    // floor((150 - 17 x 5 - 72) / 2) + 40 = floor(-3.5) + 40
    EXPECT_EQ(RowsOf("06/03"), std::vector<int> { 36 });
    EXPECT_EQ(RowsOf("d").size(), 4U);
}

TEST_F(MemorialDunWndTest, LostStateKeepsTheSecondTextOnItsRowWhenTheFirstFits)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    DrawIn(*window, 3);
    EXPECT_EQ(RowsOf("m1340"), std::vector<int> { 55 });
    EXPECT_EQ(RowsOf("m1341"), std::vector<int> { 70 });
}

TEST_F(MemorialDunWndTest, ButtonsAnswerByStateAndLeadership)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    const auto press = [&](int id) { window->SendMsg(nullptr, 6, id, 0, 0, 0); };

    // 168 asks for the state packet only while the state gives it a value.
    for (const int state : { 0, 1, 2, 3, 7 }) {
        SetState(state);
        press(UIMemorialDunWnd::kStatePacketButton);
    }
    EXPECT_EQ(packets, (std::vector<std::vector<std::uint8_t>> {
                           { 0xCF, 0x02, 0, 0, 0, 0 }, { 0xCF, 0x02, 1, 0, 0, 0 } }));

    // 194 asks the game mode to destroy the dungeon for the leader only.
    press(UIMemorialDunWnd::kDestroyButton);
    g_clientState.m_isPartyLeader = 1;
    press(UIMemorialDunWnd::kDestroyButton);
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 304, 0, "" } }));

    // The close button hides; inside the dungeon the window stays closed until the state changes.
    SetState(1);
    press(UIFrameWnd::kCloseButtonId);
    EXPECT_EQ(window->IsShown(), 0);
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 1);
    window->SetShow(1);
    SetState(2);
    press(UIFrameWnd::kCloseButtonId);
    EXPECT_EQ(window->IsShown(), 0);
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 0);

    // Enter presses no button until the lost state makes OK the default; OK closes the window.
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(host.deletedIds.empty());
    SetState(3);
    window->SendMsg(nullptr, UIMemorialDunWnd::kRefreshMsg, 0, 0, 0, 0);
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 137 });
}

TEST_F(MemorialDunWndTest, MovesBackOntoTheScreenRemembersItsPlaceAndClearsTheRecord)
{
    auto window = CreateLoginFlowWindow<UIMemorialDunWnd>(200, 150);
    const struct {
        int x, y, expectedX, expectedY;
    } cases[] = { { 30, 40, 30, 40 }, { 825, 619, 0, 310 }, { 824, 618, 824, 618 } };
    for (const auto& c : cases) {
        window->Move(c.x, c.y);
        EXPECT_EQ(std::pair(window->GetX(), window->GetY()), std::pair(c.expectedX, c.expectedY));
        EXPECT_EQ(std::pair(g_clientState.m_memorialDunWndX, g_clientState.m_memorialDunWndY),
            std::pair(c.expectedX, c.expectedY));
    }

    auto& dungeon = g_clientState.m_memorialDungeon;
    dungeon = { 2, 5, 6, "Nest", 7, 8, 9 };
    UIMemorialDunWnd::ClearDungeonInfo();
    EXPECT_TRUE(dungeon.m_name.empty());
    EXPECT_EQ(std::tuple(dungeon.m_state, dungeon.m_value02CD63, dungeon.m_value02CD67, dungeon.m_value02CB63,
                  dungeon.m_furtherValue),
        std::tuple(0, 0, 0, 0, 0));
}

} // namespace
