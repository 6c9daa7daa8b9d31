/*
 * Flattens a world object into a plain view: first the values common to all objects, then, if the
 * dynamic cast finds an actor, the actor's own, which otherwise keep the defaults of SActorView.
 */
#include "actor/actorviewof.h"

#include "actor/gameactor.h"

SActorView ActorViewOf(const CGameObject& object)
{
    SActorView view;
    view.aid = int(object.ServerId());
    view.objectKind = object.ObjectKind();
    const std::array<float, 3> at = object.Position();
    view.x = at[0];
    view.height = at[1];
    view.z = at[2];
    if (const auto* actor = dynamic_cast<const CGameActor*>(&object)) {
        view.charId = int(actor->CharId());
        view.baseLevel = actor->m_level;
        view.job = actor->m_job;
        view.displayJob = actor->GetDisplayJob();
        view.guildId = actor->GetGuildId();
        view.facingDegrees = actor->m_dirAngle;
        view.motionDelayFactor = actor->m_frameDelay;
    }
    return view;
}
