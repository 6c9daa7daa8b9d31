// The sprite primitives' drawing: the clip quads placed at each instance record and the quads
// DrawSprites queues.
#include "primfixture.h"

#include "3dlib/renderlist.h"
#include "3dlib/renderprim.h"
#include "3dlib/screenscales.h"
#include "effect/primitives/spriteclipquads.h"
#include "support/characterlayerfixture.h"

#include <cmath>
#include <limits>

namespace {
struct SVisited {
    SSpriteQuad quad;
    std::uint8_t red;
};
}

// Sprite primitives over a temporary install root: fx.spr holds one 10 x 20 palette image;
// fx.act's action 0 has a clip at (-5, -20), a mirrored clip at (0, 0) coloured (10, 20, 30,
// 40) and a clip without an image; action 1 has one clip at (0, 0) and action 2 one at
// (-10, 0).
class PrimSpriteDraw : public CharacterLayerFixture, public PrimSeams {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        InstallPrimSeams();
        m_view.MakeTranslation(0, 0, 100);
        // The placeholder every render object takes at its construction.
        const std::string placeholder = "NPC\\" + g_clientState.GetJobName(46, 0);
        WriteSprite(placeholder + ".spr", RowSprite(4, 4));
        WriteSprite(placeholder + ".act", TaggedAction(1, 1, 46));
        WriteSprite("fx.spr", RowSprite(10, 20));
        ActWriter act(0x205);
        ActWriter::SClip plain { -5, -20 };
        ActWriter::SClip mirrored;
        mirrored.mirror = 1;
        mirrored.red = 10;
        mirrored.green = 20;
        mirrored.blue = 30;
        mirrored.alpha = 40;
        ActWriter::SClip none;
        none.imageIndex = -1;
        ActWriter::SMotion first;
        first.clips = { plain, mirrored, none };
        ActWriter::SMotion origin;
        origin.clips = { ActWriter::SClip {} };
        ActWriter::SMotion leftOf;
        leftOf.clips = { ActWriter::SClip { -10, 0 } };
        act.AddAction({ first }).AddAction({ origin }).AddAction({ leftOf });
        WriteSprite("fx.act", act.Build());
        m_prim = Launch(5);
        m_prim->SetSprName("fx.spr");
        m_prim->SetActName("fx.act");
        m_prim->SetupInstances();
    }

    void TearDown() override
    {
        m_prim.reset();
        m_renderer->ResetLists();
        RemovePrimSeams();
        CharacterLayerFixture::TearDown();
    }

    std::vector<SVisited> Visit(const SPrimInstance& instance)
    {
        std::vector<SVisited> out;
        ForEachSpriteClipQuad(*m_prim, instance, m_view, [&out](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t*) {
            out.push_back({ quad, clip.red });
        });
        return out;
    }

    // The sprite quads queued in every list.
    std::vector<const SQuadPrim*> Queued() const
    {
        std::vector<const SQuadPrim*> out;
        for (int l = 0; l < int(RenderList::Count); ++l) {
            for (std::size_t i = 0; i < m_renderer->QueuedCount(RenderList(l)); ++i) {
                const auto* prim = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList(l), i));
                if (prim->vertexCount == 4 && prim->primitiveType == kPrimTriangleStrip) {
                    out.push_back(static_cast<const SQuadPrim*>(prim));
                }
            }
        }
        return out;
    }

    // A world x whose projection (at y 0, depth 100) is exactly `screenX`.
    float WorldXAt(float screenX) const
    {
        float x = 0;
        float sx = 0;
        float sy = 0;
        float rhw = 0;
        const float one[3] = { 1, 0, 0 };
        m_renderer->ProjectPoint(one, m_view, sx, sy, rhw);
        x = (screenX - 320.0f) / (sx - 320.0f);
        for (int i = 0; i < 100000; ++i) {
            const float p[3] = { x, 0, 0 };
            m_renderer->ProjectPoint(p, m_view, sx, sy, rhw);
            if (sx == screenX) {
                return x;
            }
            x = std::nextafter(x, sx < screenX ? 1e9f : -1e9f);
        }
        return std::numeric_limits<float>::quiet_NaN();
    }

    CMatrix m_view;
    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimSpriteDraw, ClipQuadsFollowTheProjectionAndDepthSlope)
{
    SPrimInstance instance;
    instance.pos = { 0, 0, 0 };
    instance.scale = 2;
    const auto quads = Visit(instance);
    ASSERT_EQ(quads.size(), 2u); // the clip without an image is skipped
    float sx = 0, sy = 0, rhw = 0;
    m_renderer->ProjectPoint(instance.pos.data(), m_view, sx, sy, rhw);
    const double s = 2.0 * m_renderer->GetScreenScale(rhw);
    const double k = g_screenScales.spriteScale[0];
    const auto& plain = quads[0].quad;
    EXPECT_NEAR(plain.left, sx - 5 * s, 1e-3);
    EXPECT_NEAR(plain.right, sx + 5 * s, 1e-3);
    EXPECT_NEAR(plain.top, sy - 20 * s, 1e-3);
    EXPECT_NEAR(plain.bottom, sy, 1e-3);
    EXPECT_NEAR(plain.wBottom, 1.0 / 100 + 0.0001, 1e-7);
    EXPECT_NEAR(plain.wTop, 1.0 / (100 + k * (-20 * s)) + 0.0001, 1e-7);
    ASSERT_NE(plain.image, nullptr);
    const auto& mirrored = quads[1].quad;
    EXPECT_NEAR(mirrored.left, sx + 10 * s, 1e-3); // x edges swapped
    EXPECT_NEAR(mirrored.right, sx, 1e-3);
    EXPECT_EQ(quads[1].red, 10);
}

TEST_F(PrimSpriteDraw, ClipsTouchingTheScreenBorderAreSkipped)
{
    // Action 1's near edge and action 2's far edge lie on the projected point.
    struct SCase {
        const char* name;
        int action;
        float edge;
        float inward;
    };
    const SCase cases[] = { { "near edge at the width", 1, 640, -1 }, { "far edge at 0", 2, 0, 1 } };
    for (const auto& c : cases) {
        m_prim->m_curAction = c.action;
        SPrimInstance instance;
        instance.scale = 1;
        instance.pos = { WorldXAt(c.edge), 0, 0 };
        ASSERT_TRUE(std::isfinite(instance.pos[0])) << c.name;
        EXPECT_TRUE(Visit(instance).empty()) << c.name;
        // The nearest point whose projection lies inside draws.
        float sx = c.edge;
        while (sx == c.edge) {
            instance.pos[0] = std::nextafter(instance.pos[0], c.inward * 1e9f);
            float sy = 0, rhw = 0;
            m_renderer->ProjectPoint(instance.pos.data(), m_view, sx, sy, rhw);
        }
        EXPECT_EQ(Visit(instance).size(), 1u) << c.name;
    }
}

TEST_F(PrimSpriteDraw, DrawSpritesQueuesOneQuadPerRecordAndClip)
{
    m_prim->m_curAction = 1;
    m_prim->m_instanceCount = 3;
    m_prim->m_red = 0x11;
    m_prim->m_green = 0x22;
    m_prim->m_blue = 0x33;
    m_prim->m_alpha = 128;
    m_prim->SetupInstances();
    for (int i = 0; i < 3; ++i) {
        m_prim->m_instances[std::size_t(i)].pos = { float(i * 3), 0, 0 };
    }
    m_prim->Render(m_view);
    auto quads = Queued();
    ASSERT_EQ(quads.size(), 3u);
    std::vector<float> lefts;
    for (const auto* quad : quads) {
        lefts.push_back(std::min(quad->quad[0].x, quad->quad[1].x));
        EXPECT_EQ(quad->quad[0].diffuse, 0x80112233u);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_GT(lefts[1], lefts[0]);
    EXPECT_GT(lefts[2], lefts[1]);

    // Flag 0x200: the clip's own colour, so the trail does not fade.
    m_renderer->ResetLists();
    m_prim->m_flags = 0x200;
    m_prim->m_curAction = 0;
    m_prim->m_instanceCount = 1;
    m_prim->Render(m_view);
    quads = Queued();
    ASSERT_EQ(quads.size(), 2u);
    std::vector<std::uint32_t> colours { quads[0]->quad[0].diffuse, quads[1]->quad[0].diffuse };
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<std::uint32_t> { 0x280A141Eu, 0xFFFFFFFFu }));

    // A record at a position that is not finite draws nothing.
    m_renderer->ResetLists();
    m_prim->m_instances[0].pos[0] = std::numeric_limits<float>::quiet_NaN();
    m_prim->Render(m_view);
    EXPECT_TRUE(Queued().empty());
}
