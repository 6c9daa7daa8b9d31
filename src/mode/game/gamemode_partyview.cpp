#include "actor/gameactor.h"
#include "mode/game/gamemode.h"
#include "world/world.h"

void CGameMode::SetDragSource(int kind, int index)
{
    SetDragKindAndIndex(kind, index);
}

std::optional<SActorHitPoints> CGameMode::GetActorHitPoints(int aid) const
{
    const CGameActor* actor = LookTarget(static_cast<std::uint32_t>(aid));
    if (!actor) {
        return std::nullopt;
    }
    const int hp = actor->GetHpGageValue();
    const int maxHp = actor->GetHpGageMax();
    if (hp < 0 || maxHp < 0) {
        return SActorHitPoints {};
    }
    return SActorHitPoints { hp, maxHp };
}

std::optional<int> CGameMode::FindPcByAid(std::uint32_t aid) const
{
    const auto* actor = m_world ? dynamic_cast<const CGameActor*>(m_world->GetGameActorByAID(aid)) : nullptr;
    if (!actor) {
        return std::nullopt;
    }
    return actor->GetDisplayJob();
}
