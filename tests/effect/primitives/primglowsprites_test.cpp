// The glowing sprite kinds over a sprite with a plain clip, a clip without an image and a
// mirrored, coloured clip: what each queues per instance, part and clip, its colours, flags and
// outlines, and the ground sprite's stop and owner scale.
#include "primfixture.h"

#include "3dlib/renderlist.h"
#include "3dlib/renderprim.h"
#include "actor/gameactor.h"
#include "support/characterlayerfixture.h"

#include <algorithm>

namespace {
class ScaledOwner final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};
}

// fx.spr holds one 10 x 20 image; fx.act's action 0 has a clip at (-5, -20), a clip without an
// image and a mirrored clip at (0, 0) coloured (10, 20, 30, 40).
class PrimGlowSprites : public CharacterLayerFixture, public PrimSeams {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        InstallPrimSeams();
        m_view.MakeTranslation(0, 0, 100);
        const std::string placeholder = "NPC\\" + g_clientState.GetJobName(46, 0);
        WriteSprite(placeholder + ".spr", RowSprite(4, 4));
        WriteSprite(placeholder + ".act", TaggedAction(1, 1, 46));
        WriteSprite("fx.spr", RowSprite(10, 20));
        ActWriter act(0x205);
        ActWriter::SClip mirrored;
        mirrored.mirror = 1;
        mirrored.red = 10;
        mirrored.green = 20;
        mirrored.blue = 30;
        mirrored.alpha = 40;
        ActWriter::SClip none;
        none.imageIndex = -1;
        ActWriter::SMotion motion;
        motion.clips = { ActWriter::SClip { -5, -20 }, none, mirrored };
        act.AddAction({ motion });
        WriteSprite("fx.act", act.Build());
    }

    void TearDown() override
    {
        m_prim.reset();
        m_renderer->ResetLists();
        RemovePrimSeams();
        CharacterLayerFixture::TearDown();
    }

    CEffectPrim& Make(int kind, int instances = 1)
    {
        m_prim = Launch(kind);
        m_prim->m_duration = 100000;
        m_prim->SetSprName("fx.spr");
        m_prim->SetActName("fx.act");
        m_prim->m_instanceCount = instances;
        m_prim->SetupInstances();
        return *m_prim;
    }

    // The sprite quads queued under the render flags, in the order they were queued.
    std::vector<const SQuadPrim*> Queued(std::uint32_t flags) const
    {
        std::vector<const SQuadPrim*> out;
        const RenderList list = ChooseRenderList(flags);
        for (std::size_t i = 0; i < m_renderer->QueuedCount(list); ++i) {
            out.push_back(static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(list, i)));
        }
        return out;
    }

    std::vector<const SQuadPrim*> Drawn(std::uint32_t flags)
    {
        m_renderer->ResetLists();
        m_prim->Render(m_view);
        return Queued(flags);
    }

    static float Left(const SQuadPrim& quad) { return std::min(quad.quad[0].x, quad.quad[1].x); }
    static float Right(const SQuadPrim& quad) { return std::max(quad.quad[0].x, quad.quad[1].x); }
    static float Width(const SQuadPrim& quad) { return Right(quad) - Left(quad); }

    CMatrix m_view;
    std::unique_ptr<CEffectPrim> m_prim;
};

// Four parts, whatever their state, times the instances times the clips with an image, each a
// sprite and an outline 4 pixels larger, all additive.
TEST_F(PrimGlowSprites, DriftingSpriteDrawsEveryPartInstanceAndClipWithAnOutline)
{
    CEffectPrim& prim = Make(167, 3);
    prim.m_instances[0].color = 0x80112233;
    prim.m_part[1].quad.p[0] = { 2, 0, 0 };
    const auto quads = Drawn(5);
    ASSERT_EQ(quads.size(), 4u * 3u * 2u * 2u);
    for (std::size_t i = 0; i < quads.size(); i += 2) {
        EXPECT_EQ(quads[i + 1]->destBlend, quads[i]->destBlend);
        EXPECT_NEAR(Left(*quads[i + 1]), Left(*quads[i]) - 4, 1e-3);
        EXPECT_NEAR(Right(*quads[i + 1]), Right(*quads[i]) + 4, 1e-3);
        EXPECT_GT(quads[i + 1]->quad[0].rhw, quads[i]->quad[0].rhw); // laid behind
    }
    EXPECT_EQ(quads[0]->quad[0].diffuse, 0x80112233u);
    EXPECT_EQ(quads[1]->quad[0].diffuse, 0x80112233u);
    EXPECT_EQ(quads[0]->destBlend, std::uint32_t(plat::BlendFactor::One));
    // Part 1 draws the same record 2 units to the right.
    EXPECT_GT(Left(*quads[3 * 4]), Left(*quads[0]));

    struct SLook {
        const char* name;
        int mode;
        std::uint32_t plain, plainOutline, mirrored, mirroredOutline;
    };
    const SLook looks[] = {
        { "mode 0: the clip's colours", 0, 0xD8FFFFFF, 0x7FFF3737, 0x220A141E, 0x140A3737 },
        { "mode 1: a blue silhouette", 1, 0xD83737FF, 0x7F3737FF, 0x223737FF, 0x143737FF },
        { "mode 4: as mode 0", 4, 0xD8FFFFFF, 0x7FFF3737, 0x220A141E, 0x140A3737 },
    };
    prim.m_flags = 0x200;
    prim.m_instanceCount = 1;
    for (const SLook& look : looks) {
        SCOPED_TRACE(look.name);
        for (auto& part : prim.m_part) {
            part.bytes[0] = std::uint8_t(look.mode);
        }
        const auto coloured = Drawn(5);
        ASSERT_EQ(coloured.size(), 16u);
        EXPECT_EQ(coloured[0]->quad[0].diffuse, look.plain);
        EXPECT_EQ(coloured[1]->quad[0].diffuse, look.plainOutline);
        EXPECT_EQ(coloured[2]->quad[0].diffuse, look.mirrored);
        EXPECT_EQ(coloured[3]->quad[0].diffuse, look.mirroredOutline);
    }
}

TEST_F(PrimGlowSprites, DriftingSpriteDriftsItsPartsAndFliesLikeKind5)
{
    CEffectPrim& prim = Make(167);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.index = 90;
    part.params[0] = 2;
    prim.m_speed = 1;
    prim.m_flags = 0x1; // keep heading: the free flight moves from the first step
    ASSERT_TRUE(prim.OnProcess());
    ASSERT_TRUE(prim.OnProcess());
    EXPECT_NEAR(part.quad.p[0][0], 0, 1e-5);
    EXPECT_NEAR(part.quad.p[0][2], 4, 1e-5);
    EXPECT_NEAR(prim.m_offset[2], 2, 1e-5); // kind 5's flight along the heading
}

// Only the first clip: the drawing stops at the clip without an image. The owner's size
// scale applies for effect 1240 only.
TEST_F(PrimGlowSprites, GroundSpriteStopsAtAClipWithoutAnImageAndTakesTheOwnersScale)
{
    CEffectPrim& prim = Make(168);
    prim.m_renderFlags = 257;
    m_env.groundHeight = 3;
    auto quads = Drawn(257);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->quad[0].diffuse, 0xFFFFFFFFu);
    const float width = Width(*quads[0]);

    ScaledOwner owner;
    owner.m_renderFlags = 0x10;
    owner.m_shrinkIndex = 45; // half size
    m_master.owner = &owner;
    quads = Drawn(257);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(Width(*quads[0]), width, 1e-3); // another effect keeps its size
    m_master.effectId = 1240;
    quads = Drawn(257);
    ASSERT_EQ(quads.size(), 1u);
    // Edges are (clip x + W) x s + 1 apart.
    EXPECT_NEAR(Width(*quads[0]) - 1, (width - 1) / 2, 1e-3);
    prim.m_spriteShiftX = 7;
    const float left = Left(*quads[0]);
    quads = Drawn(257);
    EXPECT_NEAR(Left(*quads[0]), left + 7, 1e-3);
    m_master.owner = nullptr;
}

TEST_F(PrimGlowSprites, TintedSpriteTakesTheMastersOverridePerChannel)
{
    CEffectPrim& prim = Make(153);
    prim.m_part[0].state = 1;
    prim.m_alpha = 100;
    m_master.colorOverride.red = 200;
    const auto sprites = Drawn(257);
    const auto outlines = Queued(5);
    ASSERT_EQ(sprites.size(), 2u);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(sprites[0]->quad[0].diffuse, 0x64C8FFFFu);
    EXPECT_EQ(sprites[1]->quad[0].diffuse, 0x64C8141Eu); // green and blue stay the clip's
    EXPECT_EQ(outlines[1]->quad[0].diffuse, 0x64C8141Eu);
    EXPECT_NEAR(Left(*outlines[0]), Left(*sprites[0]) - 1, 1e-3);
    prim.m_part[0].bytes[2] = 1; // the sprite itself additive
    EXPECT_EQ(Drawn(5).size(), 4u);
    prim.m_alpha = 0;
    EXPECT_TRUE(Drawn(5).empty());
}

TEST_F(PrimGlowSprites, WanderingCopiesDrawAFaintSecondCopyUnderEqualGlows)
{
    CEffectPrim& prim = Make(152);
    prim.m_part[0].state = 1;
    prim.m_part[0].quad.p[0] = { 30, 0, 0 }; // copy 2 moved 30 pixels right
    prim.m_alpha = 100;
    const auto sprites = Drawn(257);
    const auto glows = Queued(5);
    ASSERT_EQ(sprites.size(), 6u);
    ASSERT_EQ(glows.size(), 6u);
    const std::uint32_t alphas[] = { 100, 50, 100, 100, 50, 100 };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sprites[i]->quad[0].diffuse >> 24, alphas[i]) << i;
        EXPECT_EQ(glows[i]->quad[0].diffuse, 0x6464FF64u) << i;
        EXPECT_NEAR(Left(*glows[i]), Left(*sprites[i]) - 2, 1e-3) << i;
    }
    EXPECT_NEAR(Left(*sprites[1]), Left(*sprites[0]) + 30, 1e-3);
    prim.m_part[0].bytes[0] = 2;
    EXPECT_EQ(Queued(5).size(), 6u);
    EXPECT_EQ(Drawn(5)[0]->quad[0].diffuse, 0x640AFF0Au);
}

// Every live part moves the one m_alpha: two parts raise it twice per step.
TEST_F(PrimGlowSprites, WanderingCopiesRaiseTheAlphaOncePerLivePart)
{
    CEffectPrim& prim = Make(152);
    prim.m_alpha = 0;
    for (int k : { 0, 1 }) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        part.state = 1;
        for (std::size_t j = 0; j < 6; ++j) {
            part.params[j + 6] = 300; // far targets: no random draws
        }
    }
    ASSERT_TRUE(prim.OnProcess());
    EXPECT_EQ(prim.m_alpha, 2);
    prim.m_part[0].bytes[0] = 2;
    ASSERT_TRUE(prim.OnProcess());
    EXPECT_EQ(prim.m_alpha, 6);
}
