/*
 * Plays an effect's clip through LayerStep, with a sound, flares or camera shake added on fixed
 * frames. The extras run before the clip step, and the step's result goes straight back to the
 * caller. One recipe also moves the master for the length of the step, using a scope object to put
 * it back.
 */
#include "effect/recipes/layerrecipes.h"

#include "actor/abletomakeeffect.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string_view>

namespace {

bool WaveThenLayer(CQenEffect& effect, int frame, std::string_view wave)
{
    recipe::PlayScheduledWaves(effect, { { frame, wave } });
    return recipe::LayerStep(effect);
}

// Moves the master for its own life and puts it back on every way out.
class CMasterMovedTo {
public:
    // Takes a null master, in which case nothing moves and Home() stays at zero.
    CMasterMovedTo(CAbleToMakeEffect* master, const std::array<float, 3>& to) : m_master(master)
    {
        if (m_master) {
            m_home = m_master->m_pos;
            m_master->m_pos = to;
        }
    }
    // Runs after the return expression has been evaluated, so the clip step still sees the moved
    // position.
    ~CMasterMovedTo()
    {
        if (m_master) {
            m_master->m_pos = m_home;
        }
    }
    CMasterMovedTo(const CMasterMovedTo&) = delete;
    CMasterMovedTo& operator=(const CMasterMovedTo&) = delete;

    const std::array<float, 3>& Home() const { return m_home; }

private:
    CAbleToMakeEffect* m_master;
    std::array<float, 3> m_home {};
};

} // namespace

namespace recipe {

bool RunStrLayer(CQenEffect& effect)
{
    return LayerStep(effect);
}

bool PlayQuickenLayer(CQenEffect& effect)
{
    if (effect.m_frameCount == 0) {
        // Set before the clip step, so the first step already runs with the long duration.
        effect.SetDuration(9999);
    }
    return WaveThenLayer(effect, 0, "effect\\knight_twohandquicken.wav");
}

bool PlayVenomSplashLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 10, "effect\\assasin_venomsplasher.wav");
}

bool PlaySpringTrapLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 0, "effect\\hunter_springtrap.wav");
}

bool PlayFlashComboLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 0, "effect\\sr_flashcombo.wav");
}

bool PlaySuffragiumLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 0, "effect\\priest_suffragium.wav");
}

bool PlayThunderStormLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 0, "effect\\magician_thunderstorm.wav");
}

bool PlayPoisonReactLayer(CQenEffect& effect)
{
    return WaveThenLayer(effect, 0, "effect\\assasin_poisonreact.wav");
}

bool PlaySignalledLayer(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        // Called on frame 0 alone, so the anchor refresh inside it happens once here and not on
        // every frame.
        ProcessHitFlares(effect, 1);
    }
    if (frame == 3 || frame == 7 || frame == 9) {
        ShakeCamera(effect, 1);
    }
    return LayerStep(effect);
}

bool RunStrLayerAtLaunchPoint(CQenEffect& effect)
{
    CAbleToMakeEffect* master = effect.Master();
    const CMasterMovedTo moved(master, effect.m_launchVec);
    if (master) {
        // Has to come from Home(), because the master's own position already holds the launch
        // vector by now.
        effect.m_vecB = moved.Home();
    }
    return LayerStep(effect);
}

bool RunStrLayerLow(CQenEffect& effect)
{
    return LayerStep(effect, 0);
}

} // namespace recipe
