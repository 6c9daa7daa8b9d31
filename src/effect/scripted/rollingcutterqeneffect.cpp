/*
 * Turns the owner itself instead of running a recipe from the table. Progress is counted in
 * m_rollFrame, not m_frameCount, and the facing is given back through variables on the actor that
 * overlapping cutters share.
 */
#include "effect/scripted/rollingcutterqeneffect.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "effect/effectsound.h"
#include "world/world.h"

namespace {

constexpr float kTurnPerCall = 12.0f;
constexpr std::int32_t kFacingVar = 0;
constexpr std::int32_t kCutterCountVar = 1;

} // namespace

bool CRollingCutterQenEffect::OnProcess()
{
    CAbleToMakeEffect* master = Master();
    if (!master) {
        return false;
    }
    const IActorHost* host = ActorHost();
    if (host && host->StepsThisFrame() > 0 && master->m_drawnOnce == 1) {
        master->m_renderFlags = 0;
        master->m_drawnOnce = 0;
    }
    m_pos = master->m_pos;
    // The wave plays on the first call only, placed relative to the player; without a player it is
    // skipped for good.
    if (m_rollFrame == 0) {
        const CWorld* world = host ? host->World() : nullptr;
        if (const CGameObject* player = world ? world->Player() : nullptr) {
            const std::array<float, 3> at = player->Position();
            EffectPlayWave({ "effect\\EF_BeginSpell.wav", m_pos[0] - at[0], -100, m_pos[2] - at[2], 250, 40, 1.0f });
        }
    }
    master->m_dirAngle += kTurnPerCall;
    // Keeps the angle below 360: 355 plus 12 is 367 and becomes 7. Sixty calls add 720 degrees,
    // two full turns.
    if (master->m_dirAngle >= 360.0f) {
        master->m_dirAngle -= 360.0f;
    }
    ++m_rollFrame;
    if (m_rollFrame < GetDuration()) {
        return true;
    }
    if (CGameActor* actor = AsGameActor(master)) {
        const std::int64_t running = std::int32_t(actor->m_instantVar.Get(kCutterCountVar)) - std::int64_t(1);
        actor->m_instantVar.SetValue(kCutterCountVar, running);
        // With two cutters running, the first to end leaves 1 and keeps the spin's facing; the
        // second leaves 0 and restores it, 90000 becoming 90 degrees.
        if (std::int32_t(actor->m_instantVar.Get(kCutterCountVar)) <= 0) {
            actor->m_dirAngle = float(std::int32_t(actor->m_instantVar.Get(kFacingVar))) / 1000.0f;
        }
    }
    return false;
}
