/*
 * Keeps the link between a scripted effect and its owner by object id, looking the owner up when
 * the effect is destroyed.
 */
#include "actor/qeneffectbase.h"

#include "actor/abletomakeeffect.h"
#include "actor/actormsg.h"

CQenEffectBase::~CQenEffectBase()
{
    --s_liveCount;
    if (CGameObject* owner = FindWorldObject(m_ownerId)) {
        // Cleared before the message, so that whatever the owner does in answer finds this effect
        // already unlinked.
        m_ownerId = 0;
        owner->SendMsg(this, AMSG_EFFECT_DETACH, 0, 0, 0, 0);
    }
}

void CQenEffectBase::InitEffect(CAbleToMakeEffect* owner, int effectId, float x, float y, float z)
{
    m_ownerId = owner ? owner->ObjectId() : 0;
    m_effectId = effectId;
    m_offset = { x, y, z };
}

std::intptr_t CQenEffectBase::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == AMSG_EFFECTS_DETACH_ALL) {
        m_ownerId = 0;
        return 0;
    }
    return CRenderObject::SendMsg(sender, message, value1, value2, value3, value4);
}
