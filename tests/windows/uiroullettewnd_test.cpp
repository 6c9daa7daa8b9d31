// The roulette board (269): button places and the stage arrow's row by the game's state, the
// prize hit test, and the spin, take and close requests.
#include "windows/uiroullettewnd.h"

#include "infowindowtestsupport.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/uibitmapbutton.h"
#include "windows/roullettemgr.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a numbered message table, a roulette manager and a window factory for each test, so the
// board runs without a game around it. The tests set the state through g_RoulletteMgr and press
// buttons by message, then read back button places, the packets in sent and what the host
// recorded.
class RoulletteWnd : public ::testing::Test {
protected:
    RoulletteWnd()
    {
        LoadNumberedMsgTable(root);
        EXPECT_TRUE(CRoulletteMgr::CreateInstance());
        host.factories[UIRoulletteWnd::kWindowId] = [] {
            auto* window = new UIRoulletteWnd;
            window->Create(640, 497);
            return window;
        };
        // The lambda holds a pointer to this fixture, so the destructor has to clear the sender
        // before sent goes away.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    ~RoulletteWnd() override
    {
        SetWindowPacketSender(nullptr);
        // The window goes while the manager it reads still exists.
        host.DeleteWindow(UIRoulletteWnd::kWindowId);
        CRoulletteMgr::DestroyInstance();
        LoadMsgStringTable();
    }
    UIRoulletteWnd& Open() { return *static_cast<UIRoulletteWnd*>(host.MakeWindow(UIRoulletteWnd::kWindowId)); }
    // Message 6 with a button's id goes straight to the window's handler, so a press arrives even
    // when the layout has put that button out of view.
    static void Press(UIRoulletteWnd& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }
    static void SetCoins(int first, int second, int third)
    {
        g_RoulletteMgr->SetCoins(0, first);
        g_RoulletteMgr->SetCoins(1, second);
        g_RoulletteMgr->SetCoins(2, third);
    }

    TempInstallRoot root;
    InfoWndHost host;
    std::vector<Bytes> sent;
};

struct SPlace {
    int x, y;
    bool operator==(const SPlace&) const = default;
};

TEST_F(RoulletteWnd, ButtonsAndTheArrowRowFollowTheGame)
{
    // Places of -100, -100 put a button outside the window. The idle rows show the counters being
    // tried from the first: { 10, 9, 0 } gives row offset 4 for counter 1, { 0, 10, 0 } gives 2
    // and { 0, 0, 1 } gives 0. Stage 6 leaves no start button whatever the coins are.
    const struct {
        const char* what;
        int stage;
        bool stopped;
        bool final;
        std::array<int, 3> coins;
        SPlace start;
        SPlace take;
        int arrowRows;
    } cases[] = {
        { "idle without coins", 0, false, false, { 0, 0, 0 }, { -100, -100 }, { -100, -100 }, 0 },
        { "idle, counter 3", 2, false, false, { 0, 0, 1 }, { 339, 398 }, { -100, -100 }, 0 },
        { "idle, counter 2", 2, false, false, { 0, 10, 0 }, { 339, 398 }, { -100, -100 }, 2 },
        { "idle, counter 1", 2, false, false, { 10, 9, 0 }, { 339, 398 }, { -100, -100 }, 4 },
        { "idle at the top stage", 6, false, false, { 10, 10, 10 }, { -100, -100 }, { -100, -100 }, 0 },
        { "stopped below the top", 3, true, false, { 0, 0, 0 }, { 339, 398 }, { 203, 398 }, 1 },
        { "stopped, final", 3, true, true, { 0, 0, 0 }, { 339, 398 }, { 203, 398 }, 0 },
        { "stopped at the top", 6, true, false, { 0, 0, 0 }, { -100, -100 }, { 203, 398 }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIRoulletteWnd& window = Open();
        // The manager outlives each window, so every case sets stage, stop state and all three
        // counters again.
        g_RoulletteMgr->SetStage(c.stage);
        g_RoulletteMgr->SetStopSlot(0, c.stopped, c.final);
        SetCoins(c.coins[0], c.coins[1], c.coins[2]);
        // The setters change the manager after the window was made, so the layout has to run again
        // before the places are read.
        window.LayoutButtons();
        EXPECT_EQ((SPlace { window.GetStartButton()->GetX(), window.GetStartButton()->GetY() }), c.start);
        EXPECT_EQ((SPlace { window.GetTakeButton()->GetX(), window.GetTakeButton()->GetY() }), c.take);
        EXPECT_EQ(UIRoulletteWnd::GetArrowRowOffset(), c.arrowRows);
        host.DeleteWindow(UIRoulletteWnd::kWindowId);
    }
}

TEST_F(RoulletteWnd, TheHitTestFindsTheStageAndColumnOfAPoint)
{
    UIRoulletteWnd& window = Open();
    g_RoulletteMgr->AddPrize(0, 0, 501, 1);
    g_RoulletteMgr->AddPrize(1, 2, 502, 1);
    // The points fit cells 36 apart in x and 40 in y, each row starting one cell further right:
    // row 1, column 2 begins at 158 + 36 * 3 = 266. An icon covers 28 pixels, so x 185 still hits
    // 501 while 186 finds no item yet stays in column 0.
    const struct {
        int x, y;
        const char* item;
        int row, column;
    } cases[] = {
        { 158, 344, "501", 0, 0 }, { 185, 370, "501", 0, 0 }, { 186, 350, "", 0, 0 }, { 194, 350, "", 0, 1 },
        { 266, 304, "502", 1, 2 }, { 230, 330, "", 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The hit test stores the row and column that the two getters return, so it has to run
        // first.
        EXPECT_EQ(window.HitTestPrize(c.x, c.y).m_itemId, c.item);
        EXPECT_EQ(window.GetHitRow(), c.row);
        EXPECT_EQ(window.GetHitColumn(), c.column);
    }
}

TEST_F(RoulletteWnd, SpinTakeAndCloseAskTheServerOnlyWhenTheGameAllowsIt)
{
    UIRoulletteWnd& window = Open();
    // Nothing has stopped yet, so this take must send nothing; the single packet expected below
    // covers that too.
    Press(window, UIRoulletteWnd::kTakeButtonId);
    Press(window, UIRoulletteWnd::kStartButtonId);
    Press(window, UIRoulletteWnd::kStartButtonId);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x1F, 0x0A } })) << "one spin until the window is ready again";
    EXPECT_FALSE(window.IsReady());

    g_RoulletteMgr->StartSpin(461, 341, 192, 144);
    Press(window, UIRoulletteWnd::kCloseButtonId);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, "m2640", 0x6464FF } }));
    EXPECT_TRUE(host.deletedIds.empty()) << "the board stays while it spins";

    g_RoulletteMgr->Reset();
    // The take is allowed by a stop in slot 2 here, where the layout test used slot 0.
    g_RoulletteMgr->SetStopSlot(2, true, false);
    Press(window, UIRoulletteWnd::kTakeButtonId);
    EXPECT_EQ(sent.back(), (Bytes { 0x21, 0x0A, 0x00 }));
    // The first spin left the window not ready, and without this the next start would be
    // swallowed.
    window.SetReady(true);
    Press(window, UIRoulletteWnd::kStartButtonId);
    EXPECT_EQ(sent.back(), (Bytes { 0x1F, 0x0A }));
    Press(window, UIRoulletteWnd::kCloseButtonId);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { UIRoulletteWnd::kWindowId }));
}

} // namespace
