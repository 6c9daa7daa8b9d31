/*
 * Fills the part records of one band primitive so that each part is a curling tongue. Both recipes
 * go through LaunchTongues and differ in kind, scale and the constant look they pass. The launch
 * helper returns null on frames other than 0, which ends the call before any random number is
 * drawn.
 */
#include "effect/recipes/ivytongues.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <cstddef>

namespace {

// The tongues' own look: delay spread, base width, height, curl and alpha.
struct STongueLook {
    int delaySpread; // age -r(delaySpread); 0: no delay
    float width;
    float height;
    float curl;
    std::int16_t alpha;
};

constexpr STongueLook kFireIvy { 20, 2, 5, -10, 0 };
constexpr STongueLook kIvyTongue { 0, 4, 14, -14, 100 };

void LaunchTongues(CQenEffect& effect, int kind, std::string_view texture, float scale, int angle, const STongueLook& look)
{
    CEffectPrim* prim = recipe::FollowAndLaunchAt(effect, 0, kind, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = scale;
    // Clears the parts before the loop switches each one on with its own values.
    recipe::LayersOff(*prim);
    // Tilts step by 45 degrees from the caller's angle: 9 gives 9, 54, 99 and 144.
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& tongue = prim->m_part[i];
        tongue.state = 1;
        tongue.index = std::int16_t(EffectRand(360));
        // The tilt comes from the caller's angle; the 16-bit field holds any angle the recipes
        // pass.
        tongue.shortParam = static_cast<std::int16_t>(45 * int(i) + angle);
        tongue.spin = std::int16_t(180 + EffectRand(91));
        tongue.params[1] = float(3 + EffectRand(4));
        // A negative age holds the tongue back, so a spread of 20 staggers the starts; without a
        // spread no number is drawn.
        tongue.age = look.delaySpread > 0 ? -EffectRand(look.delaySpread) : 0;
        tongue.size = look.width + 0.2f * float(EffectRand(11));
        tongue.param = look.height;
        tongue.params[0] = look.curl;
        tongue.alpha = look.alpha;
    }
}

} // namespace

namespace recipe {

void LaunchFireIvy(CQenEffect& effect, std::string_view texture, int angle)
{
    LaunchTongues(effect, 91, texture, 10, angle, kFireIvy);
}

void LaunchIvyTongues(CQenEffect& effect, std::string_view texture, int angle, std::int8_t variant)
{
    LaunchTongues(effect, 77, texture, variant == 1 ? 10.0f : 4.0f, angle, kIvyTongue);
}

} // namespace recipe
