/*
 * Two table-driven tests set render flags and an effect counter on an actor, pass a placed quad
 * through ApplyClipEffects and check what comes back. The call changes the quad and the flag word
 * in place, so a quad is placed anew before each checked call. Flags, vertical position and the
 * alpha byte of the colour are the results compared.
 */
#include "actorfixture.h"

#include "3dlib/charlayerhooks.h"

#include <gtest/gtest.h>

namespace {

class ClipEffectsTest : public ActorFixture {
protected:
    static SSpriteQuad PlacedQuad()
    {
        SSpriteQuad quad;
        quad.left = 100;
        quad.right = 120;
        quad.top = 100;
        quad.bottom = 140;
        quad.wTop = quad.wBottom = 0.01f;
        quad.color = 0xFF808080;
        return quad;
    }
    static constexpr SClipRect kClipRect { 100, 100, 120, 140 };
};

TEST_F(ClipEffectsTest, RenderFlagsPickTheLayersAndMoveTheClip)
{
    struct Case {
        std::uint32_t renderFlags;
        int layer;
        std::uint32_t flagsAfter;
        float topAfter;
    };
    // One effect step is 400 / 400 = one pixel.
    const Case cases[] = {
        { 0x1, 0, 5, 100 },
        { 0x1, 5, 257, 100 },
        { 0x2, 5, 5, 100 },
        { 0x2, 1, 257, 100 },
        { 0x10000, 0, 257, 100 - 20 * 3 },
        { 0x20000, 0, 257, 100 - (500 - 20 * 3) },
        { 0x100000, 0, 5, 160 },
        { 0x100000, 2, 257, 160 },
    };
    for (const Case& c : cases) {
        TestActor actor;
        actor.m_renderFlags = c.renderFlags;
        actor.m_effectCounter = 3;
        SSpriteQuad quad = PlacedQuad();
        // Starting at 257 makes a switch to 5 visible, while a row that expects 257 shows the
        // flags were left alone. With counter 3, 0x10000 takes top from 100 to 40 and 0x20000
        // takes it to 100 - 440 = -340.
        std::uint32_t flags = 257;
        actor.ApplyClipEffects(quad, kClipRect, c.layer, nullptr, flags);
        EXPECT_EQ(flags, c.flagsAfter) << std::hex << c.renderFlags << " layer " << c.layer;
        EXPECT_FLOAT_EQ(quad.top, c.topAfter) << std::hex << c.renderFlags << " layer " << c.layer;
    }
}

TEST_F(ClipEffectsTest, AFadingClipLosesAlphaAndARisingOneAppears)
{
    TestActor sinking;
    sinking.m_renderFlags = 0x10000;
    sinking.m_effectCounter = 20;
    SSpriteQuad quad = PlacedQuad();
    std::uint32_t flags = 257;
    sinking.ApplyClipEffects(quad, kClipRect, 0, nullptr, flags);
    EXPECT_EQ(quad.color >> 24, 0u);

    TestActor rising;
    rising.m_renderFlags = 0x20000;
    // The first element names std::pair, which lets the bare braces after it take the same type.
    // Counter 20 gives 17 * 20 + 86 = 426, cut to 255 by std::min below.
    for (const auto& [counter, alpha] : { std::pair { 5, 0u }, { 20, 17u * 20 + 86 }, { 30, 255u } }) {
        rising.m_effectCounter = std::int16_t(counter);
        quad = PlacedQuad();
        rising.ApplyClipEffects(quad, kClipRect, 0, nullptr, flags);
        EXPECT_EQ(quad.color >> 24, std::min(alpha, 255u)) << counter;
    }
}

} // namespace
