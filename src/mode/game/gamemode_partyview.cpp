/*
 * Answers questions about an actor found by its id: the hit points on display and the job it is
 * shown as. Both answer with nothing when no such actor is found.
 */
#include "actor/gameactor.h"
#include "actor/overheadwindow.h"
#include "actor/pc.h"
#include "mode/game/gamemode.h"
#include "ui/controls/uipcgage.h"
#include "world/world.h"

std::optional<SActorHitPoints> CGameMode::GetActorHitPoints(int aid) const
{
    const CGameActor* actor = LookTarget(static_cast<std::uint32_t>(aid));
    if (!actor) {
        return std::nullopt;
    }
    // A player character shows its hit points in the bar under it, other actors in their gauge.
    const auto* pc = dynamic_cast<const CPc*>(actor);
    if (const auto* bar = pc ? dynamic_cast<const UIPcGage*>(OverheadWindowOf(pc->m_hpBar)) : nullptr) {
        return SActorHitPoints { bar->GetHpGageValue(), bar->GetHpGageMax() };
    }
    const int hp = actor->GetHpGageValue();
    const int maxHp = actor->GetHpGageMax();
    // A negative gauge value gives a default-made result, which the caller can tell from the empty
    // answer for a missing actor.
    if (hp < 0 || maxHp < 0) {
        return SActorHitPoints {};
    }
    return SActorHitPoints { hp, maxHp };
}

// Accepts every kind of game actor, not just player characters.
std::optional<int> CGameMode::FindPcByAid(std::uint32_t aid) const
{
    const auto* actor = m_world ? dynamic_cast<const CGameActor*>(m_world->GetGameActorByAID(aid)) : nullptr;
    if (!actor) {
        return std::nullopt;
    }
    return actor->GetDisplayJob();
}
