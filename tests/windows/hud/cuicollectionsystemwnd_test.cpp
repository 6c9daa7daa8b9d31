// The collection system's slot machine: one draw request per window, the stepping of its
// frames, the stop on the server's result and the close two seconds later.
#include "windows/hud/cuicollectionsystemwnd.h"

#include "3dlib/dcbitmap.h"
#include "loginflowtestsupport.h"
#include "support/actwriter.h"
#include "support/characterlayerfixture.h"
#include "support/manualclock.h"
#include "support/sprwriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Windows are released through UIWindow::Destroy, not plain delete. As a unique_ptr deleter it
// also runs when a failed ASSERT leaves the test early.
struct CollectionWndDeleter {
    void operator()(CUICollectionSystemWnd* window) const { UIWindow::Destroy(window); }
};
using CollectionWndPtr = std::unique_ptr<CUICollectionSystemWnd, CollectionWndDeleter>;

// The size matters to the pixel checks below: they use 196 as the row length and (98, 128) as the
// centre.
CollectionWndPtr MakeSlotMachine()
{
    CollectionWndPtr window(new CUICollectionSystemWnd);
    window->Create(196, 256);
    return window;
}

// Runs without the sprite fixture, so no action file has been written for the window to find.
TEST(CollectionSystemWnd, OnlyTheFirstClickRequestsTheDrawAndMissingResourcesDrawNothing)
{
    LoginFlowHost host;
    ManualClock clock(1000);
    ScopedClock clockScope(clock);
    auto window = MakeSlotMachine();
    // Setup message with first value 0 carries the number that the draw request later sends on;
    // with first value 1 it carries the stop frame.
    window->SendMsg(nullptr, CUICollectionSystemWnd::kSetupMsg, 0, 4321, 0, 0);
    window->OnDraw();
    window->OnLBtnDown(10, 10);
    window->OnLBtnDown(10, 10);
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 280, 4321, "" } }));
    EXPECT_EQ(window->Action(), 1);

    // Without the action file the animation has one frame, so a stop frame past it never shows.
    window->SendMsg(nullptr, CUICollectionSystemWnd::kSetupMsg, 1, 3, 0, 0);
    // Twenty turns of 250 ms make 5 seconds, well past the two-second close. With one frame the
    // counter stays at 0, never reaches 3, and so the close never starts.
    for (int i = 0; i < 20; ++i) {
        clock.AdvanceMs(250);
        window->OnDraw();
        window->OnProcess();
    }
    EXPECT_EQ(window->Frame(), 0);
    EXPECT_TRUE(host.deletedIds.empty());
}

// Writes a two-action sprite, each action with 8 motions, so frames run 0 to 7 both before the
// click (action 0) and after it (action 1). Every motion starts with an imageless layer, which
// drawing has to pass over.
class CollectionSystemWndTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        ActWriter::SClip empty;
        empty.imageIndex = -1;
        ActWriter::SClip image;
        image.width = image.height = 8;
        ActWriter::SMotion motion;
        motion.clips = { empty, image };
        ActWriter act(0x205);
        act.AddAction(std::vector<ActWriter::SMotion>(8, motion));
        act.AddAction(std::vector<ActWriter::SMotion>(8, motion));
        WriteSprite("collection_slotmachine.act", act.Build());
        WriteSprite("collection_slotmachine.spr", RowSprite(8, 8));
    }

    // The clock is declared before the scope that refers to it: members are built in this order
    // and destroyed in reverse.
    ManualClock m_clock { 1000 };
    ScopedClock m_clockScope { m_clock };
    LoginFlowHost m_host;
};

TEST_F(CollectionSystemWndTest, TheResultFrameStopsTheMachineWhichClosesAfterTwoSeconds)
{
    // 3 lies in the middle of the animation and 7 is the last frame before the wrap. The host and
    // the clock carry over between turns, hence the clearing of the deleted ids.
    for (const int stopFrame : { 3, 7 }) {
        SCOPED_TRACE(stopFrame);
        m_host.deletedIds.clear();
        auto window = MakeSlotMachine();
        window->OnLBtnDown(0, 0);
        // Spinning: the first drawing steps at once (no step yet), later ones after more than 15 ms.
        window->OnDraw();
        EXPECT_EQ(window->Frame(), 1);
        m_clock.AdvanceMs(15);
        window->OnDraw();
        EXPECT_EQ(window->Frame(), 1);
        m_clock.AdvanceMs(1);
        window->OnDraw();
        EXPECT_EQ(window->Frame(), 2);

        // The result restarts the animation at frame 0, so the number of steps to the stop equals
        // the stop frame.
        window->SendMsg(nullptr, CUICollectionSystemWnd::kSetupMsg, 1, stopFrame, 0, 0);
        EXPECT_EQ(window->Frame(), 0);
        for (int i = 0; i < stopFrame; ++i) {
            // OnProcess runs before each step and sees frames 0 to stopFrame - 1, so it cannot
            // stop the machine yet. The call after the loop is the first to see the stop frame.
            window->OnProcess();
            m_clock.AdvanceMs(201);
            window->OnDraw();
        }
        EXPECT_EQ(window->Frame(), stopFrame);
        window->OnProcess();
        EXPECT_TRUE(window->IsStopped());
        m_clock.AdvanceMs(2000);
        window->OnDraw();
        window->OnProcess();
        EXPECT_EQ(window->Frame(), stopFrame) << "stopped frames do not step";
        EXPECT_TRUE(m_host.deletedIds.empty());
        // Exactly 2000 ms after the stop the window is still open; at 2001 ms it asks for its
        // deletion. The 196 below is a window id, not the width.
        m_clock.AdvanceMs(1);
        window->OnProcess();
        EXPECT_EQ(m_host.deletedIds, std::vector<int> { 196 });
    }
}

TEST_F(CollectionSystemWndTest, FramesWrapAtTheActionsFrameCount)
{
    auto window = MakeSlotMachine();
    // Eight steps over eight frames go 1, 2, ... 7, 0. Each advance is 16 ms because 15 would not
    // be enough for a step.
    for (int i = 0; i < 8; ++i) {
        m_clock.AdvanceMs(16);
        window->StepFrame(m_clock.Ms32());
    }
    EXPECT_EQ(window->Frame(), 0);
    // The first layer has no image (-1); the one after it is still drawn, at the centre.
    window->DrawFrame();
    const CDCBitmap* surface = window->Surface();
    ASSERT_NE(surface, nullptr);
    // Pixel (10, 10) is far from the centred 8x8 image and gives the background; the next line
    // samples (100, 130), just inside the image.
    const std::uint32_t background = surface->Pixels()[10 * 196 + 10];
    EXPECT_NE(surface->Pixels()[(128 + 2) * 196 + 98 + 2], background);
}

TEST_F(CollectionSystemWndTest, EachLayerShowsInItsClipsColour)
{
    // One plain layer at the centre and, 16 pixels to its right, the same image tinted red.
    ActWriter::SClip plain;
    plain.width = plain.height = 8;
    ActWriter::SClip red = plain;
    red.x = 16;
    red.green = red.blue = 0;
    ActWriter::SMotion motion;
    motion.clips = { plain, red };
    ActWriter act(0x205);
    // A single action with a single motion keeps the frame at 0, so the drawing below cannot step
    // away from it.
    act.AddAction({ motion });
    WriteSprite("collection_slotmachine.act", act.Build());
    SprWriter sprite(0x201);
    sprite.AddPaletteImage(8, 8, std::vector<std::uint8_t>(64, 1));
    sprite.SetPaletteEntry(1, 200, 120, 80);
    WriteSprite("collection_slotmachine.spr", sprite.Build());

    auto window = MakeSlotMachine();
    window->OnDraw();
    const CDCBitmap* surface = window->Surface();
    ASSERT_NE(surface, nullptr);
    // Samples (100, 130) in the plain layer and (116, 130) in the red one, the same spot of the
    // image 16 pixels further right.
    const std::uint32_t shown = surface->Pixels()[(128 + 2) * 196 + 98 + 2];
    const std::uint32_t tinted = surface->Pixels()[(128 + 2) * 196 + 98 + 16 + 2];
    // Without this check an image that had only red to begin with would pass the comparison below
    // even if no tint were applied.
    ASSERT_NE(shown & 0x00FFFF, 0u) << "the plain layer keeps its green and blue";
    EXPECT_EQ(tinted & 0xFFFFFF, shown & 0xFF0000);
}

} // namespace
