// The roulette board (269): button places and the stage arrow's row by the game's state, the
// prize hit test, the spin, take and close requests, and the sprite buttons of full sprite
// detail.
#include "windows/content/uiroullettewnd.h"

#include "infowindowtestsupport.h"
#include "state/displaysettings.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uispritebutton.h"
#include "windows/content/roullettemgr.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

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
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    ~RoulletteWnd() override
    {
        // The sender's lambda captures this fixture, so it is taken out before the members go. The
        // window is deleted while the manager still exists, because its layout follows the
        // manager's state.
        SetWindowPacketSender(nullptr);
        host.DeleteWindow(UIRoulletteWnd::kWindowId);
        CRoulletteMgr::DestroyInstance();
        LoadMsgStringTable();
        g_spriteMode = savedSpriteMode;
    }
    // The cast is unchecked and relies on the factory above being the one registered under this
    // id.
    UIRoulletteWnd& Open() { return *static_cast<UIRoulletteWnd*>(host.MakeWindow(UIRoulletteWnd::kWindowId)); }
    // Sends the button's id straight to the window, so a request can be tried even while the
    // layout has the button parked out of sight.
    static void Press(UIRoulletteWnd& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }
    // The manager numbers the counters from 0 while the case names below count from 1: "counter 2"
    // is index 1 here.
    static void SetCoins(int first, int second, int third)
    {
        g_RoulletteMgr->SetCoins(0, first);
        g_RoulletteMgr->SetCoins(1, second);
        g_RoulletteMgr->SetCoins(2, third);
    }

    TempInstallRoot root;
    InfoWndHost host;
    std::vector<Bytes> sent;
    // Read before the constructor body runs and put back by the destructor, since the sprite test
    // changes this global.
    int savedSpriteMode = g_spriteMode;
};

// The defaulted comparison lets one EXPECT_EQ check both numbers. It also serves for width and
// height pairs.
struct SPlace {
    int x, y;
    bool operator==(const SPlace&) const = default;
};

SPlace PlaceOf(const UIWindow& control)
{
    return { control.GetX(), control.GetY() };
}

TEST_F(RoulletteWnd, ButtonsAndTheArrowRowFollowTheGame)
{
    // A button that is not offered is parked at (-100, -100). When idle, 10 in the first counter
    // gives four rows and 10 in the second gives two, while a coin in the third gives none. A stop
    // that is not final gives one row, and the top stage gives none.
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
        // The manager lives on from case to case, so each case writes stage, stop slot and all
        // three counters; otherwise values of the case before would leak in.
        g_RoulletteMgr->SetStage(c.stage);
        g_RoulletteMgr->SetStopSlot(0, c.stopped, c.final);
        SetCoins(c.coins[0], c.coins[1], c.coins[2]);
        // The state changed after the window was made, so the layout is run again before the
        // places are read.
        window.LayoutButtons();
        // The parentheses around the braces are needed: the preprocessor would otherwise split the
        // macro's arguments at the comma inside them.
        EXPECT_EQ((SPlace { window.GetStartButton()->GetX(), window.GetStartButton()->GetY() }), c.start);
        EXPECT_EQ((SPlace { window.GetTakeButton()->GetX(), window.GetTakeButton()->GetY() }), c.take);
        EXPECT_EQ(UIRoulletteWnd::GetArrowRowOffset(), c.arrowRows);
        host.DeleteWindow(UIRoulletteWnd::kWindowId);
    }
}

TEST_F(RoulletteWnd, TheHitTestFindsTheStageAndColumnOfAPoint)
{
    UIRoulletteWnd& window = Open();
    // One prize at row 0, column 0 and one at row 1, column 2; the other cells stay empty, so a
    // hit there has a row and column but no item.
    g_RoulletteMgr->AddPrize(0, 0, 501, 1);
    g_RoulletteMgr->AddPrize(1, 2, 502, 1);
    // Cells fit a 36 pixel step with 28 pixels of width: 158 to 185 hits column 0, and 186 falls
    // in the gap, which gives no item but still reports column 0. Row 1 lies 40 pixels higher and
    // starts one step further right, so x 230 is its column 1 and x 266 its column 2.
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
        // The hit test comes first because the row and column read below are what it leaves in the
        // window.
        EXPECT_EQ(window.HitTestPrize(c.x, c.y).m_itemId, c.item);
        EXPECT_EQ(window.GetHitRow(), c.row);
        EXPECT_EQ(window.GetHitColumn(), c.column);
    }
}

TEST_F(RoulletteWnd, SpinTakeAndCloseAskTheServerOnlyWhenTheGameAllowsIt)
{
    UIRoulletteWnd& window = Open();
    // Nothing has stopped yet, so this press sends nothing. The first start press sends the spin
    // and clears the ready flag, which makes the second one do nothing.
    Press(window, UIRoulletteWnd::kTakeButtonId);
    Press(window, UIRoulletteWnd::kStartButtonId);
    Press(window, UIRoulletteWnd::kStartButtonId);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x1F, 0x0A } })) << "one spin until the window is ready again";
    EXPECT_FALSE(window.IsReady());

    // From here the manager counts as spinning, and close answers with a chat line instead of
    // deleting the window.
    g_RoulletteMgr->StartSpin(461, 341, 192, 144);
    Press(window, UIRoulletteWnd::kCloseButtonId);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, "m2640", 0x6464FF } }));
    EXPECT_TRUE(host.deletedIds.empty()) << "the board stays while it spins";

    g_RoulletteMgr->Reset();
    g_RoulletteMgr->SetStopSlot(2, true, false);
    // Taking needs a stopped slot but not the ready flag, which the test sets only after this
    // press.
    Press(window, UIRoulletteWnd::kTakeButtonId);
    EXPECT_EQ(sent.back(), (Bytes { 0x21, 0x0A, 0x00 }));
    window.SetReady(true);
    Press(window, UIRoulletteWnd::kStartButtonId);
    EXPECT_EQ(sent.back(), (Bytes { 0x1F, 0x0A }));
    // A spin request alone does not hold the board: StartSpin has not run again, so close goes
    // through.
    Press(window, UIRoulletteWnd::kCloseButtonId);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { UIRoulletteWnd::kWindowId }));
}

TEST_F(RoulletteWnd, AtFullSpriteDetailSpriteButtonsStandOverTheHoveredButtonsAndPressThem)
{
    g_spriteMode = 1;
    EXPECT_EQ(Open().GetStartSprite(), nullptr) << "made below full detail: the bitmap arrow only";
    host.DeleteWindow(UIRoulletteWnd::kWindowId);
    // Whether sprites exist is settled when the window is made, so the first window is deleted and
    // a new one opened after the mode changes.
    g_spriteMode = UIRoulletteWnd::kSpriteButtonDetail;
    UIRoulletteWnd& window = Open();
    ASSERT_NE(window.GetStartSprite(), nullptr);
    UISpriteButton& start = *window.GetStartSprite();
    UISpriteButton& take = *window.GetTakeSprite();
    UISpriteButton& arrow = *window.GetStageArrow();
    const SPlace offscreen { -100, -100 };
    // The entries hold references to the window's sprites, so the loop near the end of the test
    // reads their places as they are then.
    const struct {
        UISpriteButton& sprite;
        const char* name;
        int width, height;
    } made[] = { { start, "roullette\\Start.spr", 99, 99 }, { take, "roullette\\GetWinPrize.spr", 99, 99 },
        { arrow, "roullette\\stageArrow.spr", 35, 40 } };
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.sprite.GetSprName(), m.name);
        EXPECT_EQ((SPlace { m.sprite.GetWidth(), m.sprite.GetHeight() }), (SPlace { m.width, m.height }));
        EXPECT_EQ(PlaceOf(m.sprite), offscreen);
        EXPECT_TRUE(m.sprite.IsAnimating());
    }

    // Hovering start at stage 2 with counter 2 at 10: the arrow stands two rows up.
    host.cursorAction = 2;
    g_RoulletteMgr->SetStage(2);
    SetCoins(0, 10, 0);
    // State 1 on the bitmap button is what OnProcess takes as hovering. It sets the state back to
    // 0 once the sprite covers the button, so the test sets it again before later rounds.
    window.GetStartButton()->SetState(1);
    window.OnProcess();
    EXPECT_EQ(PlaceOf(start), (SPlace { 339, 398 }));
    EXPECT_EQ(start.GetToolTip(), "m2684");
    // Stage 2 itself is at y 257 and a row is 40 pixels high, so two rows up is 257 - 80 = 177.
    EXPECT_EQ(PlaceOf(arrow), (SPlace { 480, 177 }));
    EXPECT_EQ(window.GetStartButton()->GetState(), 0);

    // State 2 on the sprite is its press. OnProcess finds it by polling, sends the request, parks
    // the sprite, clears its tooltip and passes state 2 to the bitmap button beneath.
    start.SetState(2);
    window.OnProcess();
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x1F, 0x0A } })) << "the sprite's press spins";
    EXPECT_EQ(start.GetState(), 3);
    EXPECT_EQ(PlaceOf(start), offscreen);
    EXPECT_EQ(start.GetToolTip(), "");
    EXPECT_EQ(window.GetStartButton()->GetState(), 2);
    EXPECT_FALSE(window.IsReady());

    // Stopped on a final slot: the arrow stays on the stage; hovering take brings its sprite.
    window.SetReady(true);
    g_RoulletteMgr->SetStopSlot(1, true, true);
    window.GetStartButton()->SetState(1);
    window.GetTakeButton()->SetState(1);
    window.OnProcess();
    EXPECT_EQ(PlaceOf(arrow), (SPlace { 480, 257 }));
    EXPECT_EQ(PlaceOf(take), (SPlace { 203, 398 }));
    EXPECT_EQ(take.GetToolTip(), "m2683");
    take.SetState(2);
    window.OnProcess();
    EXPECT_EQ(sent.back(), (Bytes { 0x21, 0x0A, 0x00 }));
    EXPECT_EQ(PlaceOf(take), offscreen);
    EXPECT_EQ(window.GetTakeButton()->GetState(), 2);

    // The cursor leaves the buttons: every sprite goes out of sight.
    window.GetStartButton()->SetState(1);
    window.GetTakeButton()->SetState(1);
    // Both buttons still say hovered here, so it is the cursor action alone that sends the sprites
    // away.
    host.cursorAction = 0;
    window.OnProcess();
    for (const auto& m : made) {
        EXPECT_EQ(PlaceOf(m.sprite), offscreen) << m.name;
    }

    // While spinning the layout takes the arrow and the take sprite away.
    host.cursorAction = 2;
    g_RoulletteMgr->SetStopSlot(1, true, false);
    window.GetStartButton()->SetState(1);
    window.GetTakeButton()->SetState(1);
    window.OnProcess();
    // Both sprites must be in view before the spin starts, or the two checks after the layout
    // would prove nothing.
    ASSERT_NE(PlaceOf(arrow), offscreen);
    ASSERT_NE(PlaceOf(take), offscreen);
    g_RoulletteMgr->StartSpin(461, 261, 192, 144);
    window.LayoutButtons();
    EXPECT_EQ(PlaceOf(arrow), offscreen);
    EXPECT_EQ(PlaceOf(take), offscreen);
}

} // namespace
