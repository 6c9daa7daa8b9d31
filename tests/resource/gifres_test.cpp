/*
 * Checks how CGifRes chooses a decoder for its bytes and how it steps through GIF frames as time
 * passes. The fixture swaps in a manual clock that starts at 1000 ms. A test loads an image, moves
 * the clock, calls OnUpdate or AdvanceFrame, and then looks at the change flag, frame index and
 * pixels. The first frame's delay runs from the load, so a test that needs a certain start time
 * sets the clock before loading.
 */
#include "resource/gifres.h"

#include "scopedimagemessages.h"
#include "support/bmpwriter.h"
#include "support/gifwriter.h"
#include "support/manualclock.h"
#include "support/pngwriter.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::uint32_t> kFrameColours = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };

// Builds a 1 x 1 animation in red, green and blue, so one pixel tells which frame is showing. The
// third image has no graphic control of its own and therefore keeps delay1.
std::vector<std::uint8_t> ThreeFrames(std::uint16_t delay0, std::uint16_t delay1)
{
    GifWriter writer(1, 1);
    writer.GlobalTable(kFrameColours);
    writer.GraphicControl(delay0).Image(0, 0, 1, 1, { 1 });
    writer.GraphicControl(delay1).Image(0, 0, 1, 1, { 2 });
    writer.Image(0, 0, 1, 1, { 3 });
    return writer.Build();
}

class GifResTest : public ::testing::Test {
protected:
    ScopedImageMessages m_messages;
    ManualClock m_clock { 1000 };
    // Takes m_clock, so it must be declared after it: members are built in this order and
    // destroyed in reverse.
    ScopedClock m_scopedClock { m_clock };
    CGifRes m_gif;
};

TEST_F(GifResTest, SignatureWinsOverTheName)
{
    GifWriter writer(1, 1);
    writer.GlobalTable(kFrameColours).Image(0, 0, 1, 1, { 1 });
    ASSERT_TRUE(m_gif.LoadFromBuffer("picture.bmp", writer.Build(), false));
    EXPECT_EQ(m_gif.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_TRUE(m_gif.IsAnimated());
    EXPECT_EQ(m_gif.FrameCount(), 1u);

    // Without the signature the name decides, as for any bitmap.
    ASSERT_TRUE(
        m_gif.LoadFromBuffer("picture.png", WritePng({ 1, 1, 6, 8, false, {}, {}, { { 1, 2, 3, 4 } } }), false));
    // The PNG pixel 1, 2, 3, 4 is red, green, blue, alpha; alpha moves to the top byte, giving
    // 0x04010203.
    EXPECT_EQ(m_gif.GetPixel(0, 0), 0x04010203u);
    EXPECT_EQ(m_gif.FrameCount(), 0u);
    EXPECT_TRUE(m_gif.HasAlpha());
    ASSERT_TRUE(m_gif.LoadFromBuffer("x.bmp", WriteBmp24(1, 1, { 0x123456 }), false));
    EXPECT_EQ(m_gif.GetPixel(0, 0), 0xFF123456u);
    EXPECT_FALSE(m_gif.LoadFromBuffer("x.gif", WriteBmp24(1, 1, { 0x123456 }), false));
    // Exactly one box for the whole test, so the earlier loads must not have reported anything.
    EXPECT_EQ(m_messages.Boxes(), std::vector<std::string> { "Unsupport fileformat!" });
}

TEST_F(GifResTest, OneFrameNeverSwitches)
{
    GifWriter writer(1, 1);
    writer.GlobalTable(kFrameColours).GraphicControl(10).Image(0, 0, 1, 1, { 1 });
    ASSERT_TRUE(m_gif.LoadFromBuffer("a.gif", writer.Build(), false));
    for (int i = 0; i < 3; ++i) {
        // 1000 ms is ten times the frame's 100 ms, so a switch would certainly be due if there
        // were a second frame.
        m_clock.AdvanceMs(1000);
        m_gif.OnUpdate();
        EXPECT_FALSE(m_gif.IsChanged());
        EXPECT_EQ(m_gif.CurrentFrame(), 0);
    }
}

TEST_F(GifResTest, FramesSwitchAfterTenTimesTheirDelay)
{
    ASSERT_TRUE(m_gif.LoadFromBuffer("a.gif", ThreeFrames(0, 25), false));
    ASSERT_EQ(m_gif.FrameCount(), 3u);
    // A stored delay of 0 under a graphic control reads as 10, which makes 10 * 10 = 100 ms: no
    // switch at 99 ms, one at 100 ms.
    EXPECT_EQ(m_gif.FrameDelay(0), 10);
    EXPECT_EQ(m_gif.FrameDelay(1), 25);
    EXPECT_EQ(m_gif.FrameDelay(2), 25); // a graphic control block holds up to the next one

    m_clock.AdvanceMs(99);
    m_gif.OnUpdate();
    EXPECT_FALSE(m_gif.IsChanged());
    m_clock.AdvanceMs(1);
    m_gif.OnUpdate();
    EXPECT_TRUE(m_gif.IsChanged());
    EXPECT_EQ(m_gif.CurrentFrame(), 1);
    EXPECT_EQ(m_gif.GetPixel(0, 0), 0xFF00FF00u);
    // The clock has not moved since the switch, so this update only clears the flag.
    m_gif.OnUpdate();
    EXPECT_FALSE(m_gif.IsChanged());

    m_clock.AdvanceMs(250);
    EXPECT_TRUE(m_gif.AdvanceFrame());
    EXPECT_FALSE(m_gif.IsChanged()); // AdvanceFrame leaves the flag alone
    EXPECT_EQ(m_gif.GetPixel(0, 0), 0xFF0000FFu);
    m_clock.AdvanceMs(250);
    m_gif.OnUpdate();
    EXPECT_EQ(m_gif.CurrentFrame(), 0); // after the last, the first
    EXPECT_EQ(m_gif.Pixels()[0], 0xFFFF0000u);
}

TEST_F(GifResTest, SwitchingWorksAcrossTheClockWrap)
{
    m_clock.SetMs(0xFFFFFF00u);
    ASSERT_TRUE(m_gif.LoadFromBuffer("a.gif", ThreeFrames(50, 50), false));
    // The sum wraps at 32 bits: 499 ms after the load the clock reads 243, and at 500 ms it reads
    // 244. Only an unsigned difference from the start time gives the right elapsed time.
    m_clock.SetMs(0xFFFFFF00u + 499);
    m_gif.OnUpdate();
    EXPECT_FALSE(m_gif.IsChanged());
    m_clock.SetMs(0xFFFFFF00u + 500); // past zero
    m_gif.OnUpdate();
    EXPECT_TRUE(m_gif.IsChanged());
}

TEST_F(GifResTest, WithoutGraphicControlEveryUpdateSwitches)
{
    GifWriter writer(1, 1);
    writer.GlobalTable(kFrameColours).Image(0, 0, 1, 1, { 1 }).Image(0, 0, 1, 1, { 2 });
    ASSERT_TRUE(m_gif.LoadFromBuffer("a.gif", writer.Build(), false));
    for (int i = 1; i <= 3; ++i) {
        // The delay is 0 here, so a switch is due without moving the clock; two frames give the
        // indexes 1, 0, 1.
        m_gif.OnUpdate();
        EXPECT_TRUE(m_gif.IsChanged());
        EXPECT_EQ(m_gif.CurrentFrame(), i % 2);
    }
}

TEST_F(GifResTest, BlankResetAndFailedDecodes)
{
    m_gif.CreateBlank(24, 24);
    EXPECT_EQ(m_gif.FrameCount(), 1u);
    EXPECT_EQ(m_gif.GetPixel(23, 23), 0xFFFFFFFFu);
    EXPECT_FALSE(m_gif.IsAnimated()); // a blank is no decoded GIF

    ASSERT_TRUE(m_gif.LoadFromBuffer("a.gif", ThreeFrames(10, 10), false));
    m_gif.Reset();
    EXPECT_EQ(m_gif.Pixels(), nullptr);
    EXPECT_EQ(m_gif.FrameCount(), 0u);
    EXPECT_EQ(m_gif.Width(), 0);
    EXPECT_TRUE(m_gif.IsAnimated()); // the flag stays, as the manager's animated list expects

    // A decode that fails part-way keeps nothing.
    GifWriter cut(1, 1);
    // Build(false) leaves out the trailer, so the load fails although a complete image came before
    // the cut.
    cut.GlobalTable(kFrameColours).Image(0, 0, 1, 1, { 1 });
    EXPECT_FALSE(m_gif.LoadFromBuffer("a.gif", cut.Build(false), false));
    EXPECT_EQ(m_gif.FrameCount(), 0u);
    EXPECT_EQ(m_gif.Pixels(), nullptr);
}

} // namespace
