#pragma once

#include "primfixture.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The camera-facing kinds driven on the headless renderer: a primitive with textures, steps,
// and the corners of the quads it emitted read back as projected vertices.
class FacingFixture : public PrimFixture {
protected:
    void TearDown() override
    {
        m_prim.reset();
        m_textures.clear();
        PrimFixture::TearDown();
    }

    CEffectPrim& Make(int kind, int textures = 1)
    {
        m_prim = Launch(kind);
        m_prim->m_duration = 100000;
        std::vector<CTexture*> slots;
        m_textures.clear();
        for (int i = 0; i < textures; ++i) {
            m_textures.push_back(MakeTexture());
            slots.push_back(m_textures.back().get());
        }
        m_prim->SetTextures(slots);
        return *m_prim;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(m_prim->OnProcess());
        }
    }

    // The number of quads this frame drew.
    int Quads() const { return m_prim->TrianglesUsed() / 2; }
    // Corner k (0..3) of the quad q as emitted: the triangles are (p0, p1, p2) and (p3, p2, p0).
    const plat::TLVertex& Corner(int q, int k) const
    {
        return k == 3 ? m_prim->Triangle(2 * q + 1).vertex[0] : m_prim->Triangle(2 * q).vertex[k];
    }
    std::uint32_t Color(int q) const { return m_prim->Triangle(2 * q).vertex[0].diffuse; }
    std::uint32_t Alpha(int q) const { return Color(q) >> 24; }
    // Whether quad q's corner k lies where the world point projects.
    ::testing::AssertionResult CornerAt(int q, int k, const std::array<float, 3>& world) const
    {
        const auto expected = CEffectPrim::MakeVertex(m_view, world);
        const auto& got = Corner(q, k);
        if (std::abs(got.x - expected.x) < 1e-3f && std::abs(got.y - expected.y) < 1e-3f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "corner (" << got.x << ", " << got.y << ") expected (" << expected.x
                                             << ", " << expected.y << ")";
    }

    std::vector<std::unique_ptr<CTexture>> m_textures;
    std::unique_ptr<CEffectPrim> m_prim;
};

// A launched scripted effect that records the start messages it is sent.
class StartRecordingEffect final : public CQenEffectBase {
public:
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == AMSG_EFFECT_START) {
            starts.push_back(*FromArg<SEffectTargetRecord>(value1));
            const float* param = FromArg<const float>(value2);
            params.push_back(
                param ? std::optional(std::array<float, 3> { param[0], param[1], param[2] }) : std::nullopt);
        }
        return CQenEffectBase::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<SEffectTargetRecord> starts;
    // The parameter triple of each start; none for a null pointer.
    std::vector<std::optional<std::array<float, 3>>> params;
};
