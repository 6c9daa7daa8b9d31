#include "actor/effectmaker.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "resource/floattoint.h"
#include "resource/worldfile.h"
#include "world/world.h"

#include <algorithm>
#include <limits>

namespace {

// The effect whose sources start at scattered moments so that neighbours do not pulse together.
constexpr int kScatteredEffect = 45;
// The player starts the effect only within this ground distance.
constexpr float kStartDistance = 130.0f;

// A value from the world file as a count: a value that is negative, not a number or too large
// counts as 0.
std::int32_t CountOf(float value)
{
    return std::max(0, TruncToInt32(value).value_or(0));
}

// rand % n, 0 when n is not positive.
std::int32_t RandBelow(std::int32_t n)
{
    return n > 0 ? std::int32_t(ActorRand() % std::uint32_t(n)) : 0;
}

} // namespace

CEffectMaker::CEffectMaker()
{
    m_visible = 0;
}

std::intptr_t CEffectMaker::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != AMSG_EFFECT_START) {
        return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (const auto* source = FromArg<const SWorldEffect>(value1)) {
        SetUp(*source);
    }
    return 0;
}

void CEffectMaker::SetUp(const SWorldEffect& source)
{
    m_pos = { source.position[0], source.position[1], source.position[2] };
    m_effectId = source.effectType;
    const float interval = source.params[0];
    std::copy(source.params + 1, source.params + 5, m_params.begin());
    if (m_effectId != kScatteredEffect) {
        m_period = CountOf(interval);
        m_counter = CountOf(interval - float(ActorRand() % 24));
        return;
    }
    const std::int32_t r = RandBelow(CountOf(interval / 10));
    m_period = CountOf(float(r) + interval - interval / 20);
    const std::int32_t span = CountOf(interval + 1);
    m_counter = RandBelow(span);
}

bool CEffectMaker::OnProcess()
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    CGameObject* player = world ? world->Player() : nullptr;
    if (player) {
        const std::array<float, 3> at = player->Position();
        if (GetDistance(at[0], at[2]) <= kStartDistance && m_counter >= m_period) {
            m_counter = 0;
            if (CQenEffectBase* effect = LaunchEffect(m_effectId)) {
                effect->SendMsg(this, AMSG_EFFECT_PARAMS, ToArg(m_params.data()), 0, 0, 0);
            }
        }
    }
    if (m_counter < std::numeric_limits<std::int32_t>::max()) {
        ++m_counter;
    }
    return true;
}
