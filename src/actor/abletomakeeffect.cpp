#include "actor/abletomakeeffect.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "world/world.h"

#include <algorithm>

CGameObject* FindWorldObject(std::uint64_t objectId)
{
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    return world && objectId != 0 ? world->FindObject(objectId) : nullptr;
}

CAbleToMakeEffect::~CAbleToMakeEffect()
{
    // An effect told that its owner left may end at once and change the list: walk a copy.
    const std::vector<std::uint64_t> effects = std::move(m_effects);
    m_effects.clear();
    for (const std::uint64_t id : effects) {
        if (CGameObject* effect = FindWorldObject(id)) {
            effect->SendMsg(this, AMSG_OWNER_LEFT, 0, 0, 0, 0);
        }
    }
    m_heldEffectA = 0;
    m_heldEffectB = 0;
}

bool CAbleToMakeEffect::IsInEffectList(std::uint64_t effectObjectId) const
{
    return std::find(m_effects.begin(), m_effects.end(), effectObjectId) != m_effects.end();
}
