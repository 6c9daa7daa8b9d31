/*
 * Draws the screen overlays through the renderer and checks what reaches the hooks and the back
 * buffer. Each test sets hooks on the global g_ScreenOverlays and then calls DrawScreenOverlays,
 * which moves the overlays' counters on as well as drawing, so the number of calls matters.
 * Rectangles and digits come back through the recording hooks, while distortion is read from the
 * back buffer itself. The overlays outlive a single test, so both setting up and tearing down
 * reset them.
 */
#include "3dlib/screenoverlays.h"
#include "3dlib/surface.h"
#include "support/manualclock.h"
#include "texturefixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

class ScreenOverlays : public HeadlessTextures {
protected:
    void SetUp() override
    {
        HeadlessTextures::SetUp();
        g_ScreenOverlays.Reset();
        // Half past the hour keeps the rating notice, which starts at minute 0, second 0, from
        // starting in tests that do not set the time.
        m_clock.SetLocalTime({ 2026, 1, 1, 4, 13, 30, 0, 0 });
    }
    void TearDown() override
    {
        // The recording hooks hold a pointer to this fixture and must go before it does.
        g_ScreenOverlays.SetHooks({});
        g_ScreenOverlays.Reset();
        HeadlessTextures::TearDown();
    }

    // Hooks recording what the overlays draw, on a score map with effects on.
    SScreenOverlayHooks Recording(int service)
    {
        SScreenOverlayHooks hooks;
        hooks.serviceType = [service] { return service; };
        hooks.scoreBoardMap = [] { return true; };
        hooks.effectsOn = [] { return true; };
        // A fixed value makes the row shifts of the distortion repeatable.
        hooks.random = [] { return 1u; };
        hooks.drawTextureRect = [this](const SRect& rect, float rhw, std::uint32_t argb, CTexture*) {
            m_rects.push_back({ rect.left, rect.top, rect.right, rect.bottom, argb });
            EXPECT_FLOAT_EQ(rhw, 0.0999f);
        };
        hooks.drawRankDigit = [this](int x, int y, int digit) { m_digits.emplace_back(x, y, digit); };
        return hooks;
    }

    void SetTime(int minute, int second) { m_clock.SetLocalTime({ 2026, 1, 1, 4, 13, minute, second, 0 }); }

    // Fills the back buffer with pixel = y * 256 + x.
    void PaintRows()
    {
        ASSERT_TRUE(m_renderer->LockBackBuffer());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The pitch is in bytes, hence the division by the four bytes of a pixel. The
                // painted value names its origin: 46 * 256 + 6 came from x = 6 in row 46.
                m_renderer->BackBufferPixels()[y * (m_renderer->BackBufferPitch() / 4) + x]
                    = std::uint32_t(y * 256 + x);
            }
        }
        m_renderer->UnlockBackBuffer();
    }
    std::vector<std::uint32_t> Screen()
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(Headless().ReadBackBuffer(pixels));
        for (std::uint32_t& p : pixels) {
            p &= 0xFFFFFF;
        }
        return pixels;
    }

    struct SRectCall {
        int left, top, right, bottom;
        std::uint32_t argb;
    };
    ManualClock m_clock;
    ScopedClock m_scopedClock { m_clock };
    std::vector<SRectCall> m_rects;
    std::vector<std::tuple<int, int, int>> m_digits;
};

} // namespace

TEST_F(ScreenOverlays, RatingNoticeStartsOnTheHourAndFadesOutFromSecondTen)
{
    g_ScreenOverlays.SetHooks(Recording(0));
    SetTime(0, 5); // within the minute but past second 0: does not start
    m_renderer->DrawScreenOverlays();
    EXPECT_EQ(g_ScreenOverlays.RatingState(), 0);

    SetTime(0, 0);
    m_renderer->DrawScreenOverlays();
    m_renderer->DrawScreenOverlays();
    EXPECT_EQ(g_ScreenOverlays.RatingState(), 1);
    // Each draw adds one step, the starting one included, so two draws give 2.
    EXPECT_EQ(g_ScreenOverlays.RatingAlpha(), 2);
    ASSERT_EQ(m_rects.size(), 2u);
    EXPECT_EQ(m_rects[1].argb, 0x02FFFFFFu);
    EXPECT_EQ(m_rects[1].left, kWidth - 1 - 140); // the placeholder texture is 1 x 1
    EXPECT_EQ(m_rects[1].top, 45);
    EXPECT_EQ(m_rects[1].right, kWidth - 140);
    EXPECT_EQ(m_rects[1].bottom, 46);
    for (int i = 0; i < 300; ++i) {
        m_renderer->DrawScreenOverlays();
    }
    EXPECT_EQ(g_ScreenOverlays.RatingAlpha(), CScreenOverlays::kRatingMaxAlpha);

    SetTime(0, 10);
    m_renderer->DrawScreenOverlays();
    EXPECT_EQ(g_ScreenOverlays.RatingState(), 2);
    // One step down from the maximum, 220. The 219 draws below take it to 0 and end the notice,
    // even though the clock has left the starting minute by then.
    EXPECT_EQ(g_ScreenOverlays.RatingAlpha(), 219);
    SetTime(1, 0);
    for (int i = 0; i < 219; ++i) {
        m_renderer->DrawScreenOverlays();
    }
    EXPECT_EQ(g_ScreenOverlays.RatingState(), 0);

    // Other services never see it.
    g_ScreenOverlays.SetHooks(Recording(3));
    SetTime(0, 0);
    m_renderer->DrawScreenOverlays();
    EXPECT_EQ(g_ScreenOverlays.RatingState(), 0);
}

TEST_F(ScreenOverlays, ScoreBoardDigitsMoveLeftWhenEitherScoreHasTwoDigits)
{
    g_ScreenOverlays.SetHooks(Recording(3));
    using SDigits = std::vector<std::tuple<int, int, int>>;
    struct SCase {
        int a, b;
        SDigits digits;
    };
    const int w = kWidth;
    // While both scores have one digit they stand at w - 207. Once either has two, units go to w -
    // 175 and tens to w - 207, so the single 3 beside 12 is drawn at w - 175 too. Of 123 the units
    // and tens are drawn, 3 and 2, and the hundreds are left out.
    const SCase cases[] = {
        { 7, 3, { { w - 207, 50, 7 }, { w - 207, 108, 3 } } },
        { 12, 3, { { w - 175, 50, 2 }, { w - 207, 50, 1 }, { w - 175, 108, 3 } } },
        { 123, 0, { { w - 175, 50, 3 }, { w - 207, 50, 2 }, { w - 175, 108, 0 } } },
        { -1, 3, {} }, // a negative score hides the board
    };
    for (const SCase& c : cases) {
        // The recordings pile up over draws, so each case starts from empty ones.
        m_digits.clear();
        m_rects.clear();
        g_ScreenOverlays.SetSideScore(0, c.a);
        g_ScreenOverlays.SetSideScore(1, c.b);
        m_renderer->DrawScreenOverlays();
        EXPECT_EQ(m_digits, c.digits) << c.a << ":" << c.b;
        if (!c.digits.empty()) {
            ASSERT_EQ(m_rects.size(), 2u);
            EXPECT_EQ(m_rects[0].left, w - 280);
            EXPECT_EQ(m_rects[1].top, 84);
            EXPECT_EQ(m_rects[1].argb, 0xCDFFFFFFu);
        }
    }
}

TEST_F(ScreenOverlays, DistortionSweepsThroughItsPhasesAndCountsDown)
{
    const int divisors[] = { 2, 4, 6, 8, 10, 8, 6, 4 };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CScreenOverlays::DistortionDivisor(2 + 2 * i), divisors[i]);
    }
    g_ScreenOverlays.SetHooks(Recording(3));
    g_ScreenOverlays.SetDistortion(2, 0);
    // The phase goes from 2 in steps of two up to 16 and back to 2, eight draws a sweep, and the
    // count drops by one at the end of each sweep.
    for (int frame = 0; frame < 8; ++frame) {
        m_renderer->DrawScreenOverlays();
        EXPECT_EQ(g_ScreenOverlays.DistortionPhase(), frame == 7 ? 2 : 4 + 2 * frame);
    }
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 1);
    for (int frame = 0; frame < 8; ++frame) {
        m_renderer->DrawScreenOverlays();
    }
    EXPECT_EQ(g_ScreenOverlays.DistortionCount(), 0);

    // Suspended or with effects off nothing changes.
    PaintRows();
    const auto before = Screen();
    // Mode 2 is the suspended one: the count is 1, yet this draw must leave the picture alone.
    g_ScreenOverlays.SetDistortion(1, 2);
    m_renderer->DrawScreenOverlays();
    auto hooks = Recording(3);
    hooks.effectsOn = [] { return false; };
    g_ScreenOverlays.SetHooks(hooks);
    g_ScreenOverlays.SetDistortion(1, 1);
    m_renderer->DrawScreenOverlays();
    EXPECT_EQ(Screen(), before);
}

TEST_F(ScreenOverlays, DistortionModesSmearAndShiftRows)
{
    g_ScreenOverlays.SetHooks(Recording(3)); // every shift is 16 bytes: 4 pixels
    const auto at = [](const std::vector<std::uint32_t>& p, int x, int y) { return p[std::size_t(y) * kWidth + x]; };
    PaintRows();
    g_ScreenOverlays.SetDistortion(1, 1); // phase 2: every odd row shifts
    m_renderer->DrawScreenOverlays();
    auto shifted = Screen();
    EXPECT_EQ(at(shifted, 10, 46), 46u * 256 + 10); // even rows stay
    EXPECT_EQ(at(shifted, 2, 45), 45u * 256 + 2); // the first 16 bytes keep the row's own
    EXPECT_EQ(at(shifted, 10, 45), 46u * 256 + 6); // the rest: the row below, 4 pixels on
    EXPECT_EQ(at(shifted, 10, 47), 47u * 256 + 6); // the bottom row shifts itself

    // Painted again, because the last draw moved pixels whose values have to tell where they came
    // from.
    PaintRows();
    g_ScreenOverlays.SetDistortion(1, 0); // the phase went on to 4: every fourth row stays
    m_renderer->DrawScreenOverlays();
    const auto smeared = Screen();
    EXPECT_EQ(at(smeared, 2, 45), 47u * 256 + 2); // the last kept row copied whole
    EXPECT_EQ(at(smeared, 2, 46), 47u * 256 + 2);
    EXPECT_EQ(at(smeared, 2, 44), 44u * 256 + 2);
    // Row 43 takes the next row below it that divides by 4, which is 44; rows 45 and 46 have none
    // before the bottom and take row 47.
    EXPECT_EQ(at(smeared, 2, 43), 44u * 256 + 2);
}
