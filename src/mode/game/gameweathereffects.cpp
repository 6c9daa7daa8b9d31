/*
 * Launches effects on the world's player and hands out their object ids; the later calls look the
 * id up again through Running, so no effect pointer is kept between calls.
 */
#include "mode/game/gameweathereffects.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

IWeatherEffects::Handle CGameWeatherEffects::Launch(int effectId)
{
    const CWorld* world = HostWorld();
    CGameActor* player = world ? AsGameActor(world->Player()) : nullptr;
    // A null at any step, from world to effect, ends as kNone.
    const CQenEffectBase* effect = player ? player->LaunchEffect(effectId) : nullptr;
    return effect ? effect->ObjectId() : kNone;
}

CQenEffect* CGameWeatherEffects::Running(Handle effect)
{
    auto* found = dynamic_cast<CQenEffect*>(FindWorldObject(effect));
    const CAbleToMakeEffect* actor = found ? found->Master() : nullptr;
    // Being found is not enough: an effect its master no longer lists counts as ended.
    return actor && actor->IsInEffectList(effect) ? found : nullptr;
}

bool CGameWeatherEffects::IsRunning(Handle effect)
{
    return Running(effect) != nullptr;
}

int CGameWeatherEffects::FramesLeft(Handle effect)
{
    const CQenEffect* found = Running(effect);
    // Duration 100 at frame 30 leaves 70.
    return found ? found->GetDuration() - found->m_frameCount : 0;
}

void CGameWeatherEffects::EndIn(Handle effect, int frames)
{
    if (CQenEffect* found = Running(effect)) {
        // The duration includes frames already run: at frame 30, ending in 20 sets 50.
        found->SetDuration(found->m_frameCount + frames);
    }
}

CGameWeatherEffects& GameWeatherEffects()
{
    static CGameWeatherEffects effects;
    return effects;
}
