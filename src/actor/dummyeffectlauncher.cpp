/*
 * Starts one effect at a point and then only counts frames to stay alive as its owner. The effect
 * hook is tried first, and the launcher's own scripted effect is started only when the hook makes
 * nothing.
 */
#include "actor/dummyeffectlauncher.h"

#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "platform/clock.h"
#include "world/world.h"

#include <memory>

namespace {

constexpr std::int32_t kDefaultLifetime = 300;
// The lifetime at which the launcher hands its value on to the effect.
constexpr std::int32_t kValueLifetime = 333;

} // namespace

std::intptr_t CDummyEffectLauncher::SendMsg(CGameObject* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != AMSG_EFFECT_START) {
        return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
    }
    Start(FromArg<const float>(value1), int(value2), value3, std::int64_t(value4));
    return 0;
}

void CDummyEffectLauncher::Start(const float* position, int effectId, std::intptr_t lifetime, std::int64_t value)
{
    // A null position leaves the launcher where it was.
    if (position) {
        m_pos = { position[0], position[1], position[2] };
    }
    m_visible = 0;
    m_actionStartTime = plat::Ms32();
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (hooks.createEffect && hooks.createEffect(0, effectId, m_pos, false)) {
        // With a lifetime of 0 the launcher ends at the first step that sees any time elapsed.
        m_lifetime = 0;
        return;
    }
    CQenEffectBase* effect = LaunchEffect(effectId);
    m_lifetime = lifetime == 0 ? kDefaultLifetime : std::int32_t(lifetime);
    // Tested after the default is applied; the integer travels as the first float of the record,
    // so 7 arrives as 7.0.
    if (effect && m_lifetime == kValueLifetime) {
        const SEffectTargetRecord asFloat { { float(value), 0.0f, 0.0f }, {} };
        effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&asFloat), 0, 0, 0);
    }
}

bool CDummyEffectLauncher::OnProcess()
{
    return ElapsedTicks() <= float(m_lifetime);
}

std::uint64_t LaunchDummyEffect(
    CWorld& world, const std::array<float, 3>& position, int effectId, int lifetime, std::int64_t value)
{
    auto launcher = std::make_unique<CDummyEffectLauncher>();
    std::array<float, 3> at = position;
    // The start message runs before the world takes ownership; Start copies the position, so
    // pointing at a local array is enough.
    launcher->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), effectId, lifetime, std::intptr_t(value));
    return world.AddObject(std::move(launcher))->ObjectId();
}
