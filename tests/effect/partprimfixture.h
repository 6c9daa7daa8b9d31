#pragma once

#include "primfixture.h"

#include "effect/primitives/primpartmath.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Part-record kinds on the headless renderer: primitives with two textures (slots 0 and 1), a
// long life unless a test sets one, and checks of the drawn corners against the same
// projection of the expected world points.
class PartPrimFixture : public PrimFixture {
protected:
    using SPoint = std::array<float, 3>;
    using Setup = std::function<void(CEffectPrim&)>;

    void TearDown() override
    {
        m_prims.clear();
        m_textures.clear();
        PrimFixture::TearDown();
    }

    CEffectPrim& Make(int kind)
    {
        m_prims.push_back(Launch(kind));
        CEffectPrim& prim = *m_prims.back();
        prim.SetTextures({ m_textures[0].get(), m_textures[1].get() });
        prim.m_duration = 1000000;
        return prim;
    }

    // A live part 0 of `kind` after `setup`.
    CEffectPrim& MakeLive(int kind, const Setup& setup)
    {
        CEffectPrim& prim = Make(kind);
        Live(prim, 0);
        setup(prim);
        return prim;
    }

    // Steps n times; the primitive must live through them.
    static void Step(CEffectPrim& prim, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(prim.OnProcess()) << "ended at step " << i + 1;
        }
    }

    // Renders and returns the number of quads drawn.
    int Draw(CEffectPrim& prim)
    {
        m_renderer->ResetLists();
        prim.Render(m_view);
        return prim.TrianglesUsed() / 2;
    }

    // Corner c of quad q as emitted: p0 p1 p2 are the first record's vertices, p3 the
    // second's first.
    static const D3DTLVERTEX& Corner(const CEffectPrim& prim, int quad, int corner)
    {
        return corner < 3 ? prim.Triangle(2 * quad).vertex[std::size_t(corner)] : prim.Triangle(2 * quad + 1).vertex[0];
    }

    void ExpectCornerAt(const CEffectPrim& prim, int quad, int corner, const SPoint& world) const
    {
        const D3DTLVERTEX expected = CEffectPrim::MakeVertex(m_view, world);
        const D3DTLVERTEX& drawn = Corner(prim, quad, corner);
        EXPECT_NEAR(drawn.x, expected.x, 1e-3) << "quad " << quad << " corner " << corner;
        EXPECT_NEAR(drawn.y, expected.y, 1e-3) << "quad " << quad << " corner " << corner;
        // A quad put in front of the scene keeps its screen position but not its depth.
        if (drawn.z != 1e-9f) {
            EXPECT_NEAR(drawn.rhw, expected.rhw, 1e-6) << "quad " << quad << " corner " << corner;
        }
    }

    void ExpectQuadAt(const CEffectPrim& prim, int quad, const std::array<SPoint, 4>& world) const
    {
        for (int c = 0; c < 4; ++c) {
            ExpectCornerAt(prim, quad, c, world[std::size_t(c)]);
        }
    }

    static int AlphaOf(const CEffectPrim& prim, int quad)
    {
        return int(prim.Triangle(2 * quad).vertex[0].diffuse >> 24);
    }
    static std::uint32_t RgbOf(const CEffectPrim& prim, int quad)
    {
        return prim.Triangle(2 * quad).vertex[0].diffuse & 0xFFFFFFu;
    }
    // 2 (one) for additive, 6 (inverse source alpha) for alpha blending.
    static std::uint32_t DestBlendOf(const CEffectPrim& prim, int quad) { return prim.Triangle(2 * quad).destBlend; }

    static SPrimPart& Live(CEffectPrim& prim, int k)
    {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        part.state = 1;
        return part;
    }

    std::vector<std::unique_ptr<CTexture>> m_textures = [] {
        std::vector<std::unique_ptr<CTexture>> made;
        made.push_back(MakeTexture());
        made.push_back(MakeTexture());
        return made;
    }();
    std::vector<std::unique_ptr<CEffectPrim>> m_prims;
};
