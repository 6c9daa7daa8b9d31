#include "effect/recipes/columnsorbs.h"

#include "3dlib/texmgr.h"
#include "effect/effectmath.h"
#include "effect/effectprim.h"
#include "effect/effectrandom.h"
#include "effect/qeneffect.h"
#include "effect/recipes/recipesteps.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int kMostOrbs = 5;

// Follows the master and, on frame 0, launches the orbs (the count from the launch vector,
// at most five); `setUp` fills orb k after the shared first-layer values.
void LaunchOrbs(CQenEffect& effect, int kind, const std::vector<CTexture*>& textures,
    const std::function<void(CEffectPrim&, int)>& setUp)
{
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // A huge value is as many as can be; NaN and values below 1 launch none.
    const float wanted = effect.m_launchVec[0];
    const int count = wanted >= float(kMostOrbs) ? kMostOrbs : WholeDegrees(wanted);
    for (int k = 0; k < count; ++k) {
        CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
        if (!prim) {
            return;
        }
        prim->m_renderFlags = 5;
        prim->m_duration = effect.GetDuration();
        prim->m_scale = 0;
        prim->SetTextures(textures);
        recipe::LayersOff(*prim);
        SPrimPart& first = prim->m_part[0];
        first.state = 1;
        first.age = 0;
        first.alpha = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            first.params[i] = float(EffectRand(360));
        }
        first.params[7] = -15;
        first.params[10] = 0;
        first.params[8] = float(EffectRand(360));
        setUp(*prim, k);
    }
}

} // namespace

namespace recipe {

void SpawnThunderOrbs(CQenEffect& effect, int)
{
    // The spacing divides by the launch value itself (7.9 orbs apart), the count is its whole part.
    const float spacing = effect.m_launchVec[0];
    LaunchOrbs(effect, 145,
        { g_TexMgr.GetTexture("effect\\thunder_center.bmp", false, false),
            g_TexMgr.GetTexture("effect\\freeze_a.bmp", false, false) },
        [spacing](CEffectPrim& prim, int k) {
            SPrimPart& first = prim.m_part[0];
            first.params[6] = 360.0f * float(k) / spacing;
            first.param = 1;
            first.bytes[0] = 1;
            for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
                SPrimPart& part = prim.m_part[i];
                part.age = -20 * int(i);
                part.spin = std::int16_t(EffectRand(360));
                part.size = 3;
                part.index = std::int16_t(EffectRand(360));
                part.shortParam = 200;
            }
        });
}

void SpawnRedOrbs(CQenEffect& effect, int variant)
{
    LaunchOrbs(effect, 138,
        { g_TexMgr.GetTexture("effect\\EI_홍색구슬.bmp", false, false),
            variant == 10 ? g_TexMgr.GetTexture("effect\\구체3.bmp", false, false) : nullptr },
        [variant](CEffectPrim& prim, int k) {
            SPrimPart& first = prim.m_part[0];
            first.params[6] = float((72 * k + EffectRand(360)) % 360);
            first.param = 1.5f;
            first.bytes[0] = std::uint8_t(variant); // the kind's look byte
        });
}

} // namespace recipe
