/*
 * Draws a non-player actor through a character composer instead of a sprite of its own. Appearance
 * messages create the composer and give it the record's look, while placing messages only refresh
 * one that exists. The base class handles each of these messages first, because SetComposerLook
 * also reads the actor's own position, job, sex and head value. Render then brings the position
 * and the frame up to date before composing.
 */
#include "actor/characternpc.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"

#include "3dlib/characterrender.h"
#include "3dlib/renderer.h"
#include "3dlib/renderprim.h"

#include <vector>

CCharacterNpc::CCharacterNpc() = default;

// Defined here because the header only forward-declares CCharacterRender, and unique_ptr needs the
// complete type to delete it.
CCharacterNpc::~CCharacterNpc() = default;

std::intptr_t CCharacterNpc::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_PLACE: {
        const std::intptr_t answer = CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
        if (const auto* record = FromArg<SActorEntryRecord>(value1); record && m_characterRender) {
            SetComposerLook(record->look);
        }
        return answer;
    }
    case AMSG_APPEAR: {
        // CNpc's handling: the base, the visibility by job and the guild.
        const std::intptr_t answer = CNpc::SendMsg(sender, message, value1, value2, value3, value4);
        // A repeated appearance finds the composer already made and leaves its look alone.
        if (const auto* record = FromArg<SActorEntryRecord>(value1); record && !m_characterRender) {
            m_characterRender = std::make_unique<CCharacterRender>(0, 0);
            SetComposerLook(record->look);
        }
        return answer;
    }
    case AMSG_PLACE_MOVING:
    case AMSG_PLACE_MOVING2: {
        const std::intptr_t answer = CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
        // The moving messages carry a different record type from the standing ones, so the cast
        // has to match the message id.
        if (const auto* record = FromArg<SActorMovingEntryRecord>(value1); record && m_characterRender) {
            SetComposerLook(record->look);
        }
        return answer;
    }
    case AMSG_APPEAR_MOVING:
    case AMSG_APPEAR_MOVING2: {
        const std::intptr_t answer = CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
        if (const auto* record = FromArg<SActorMovingEntryRecord>(value1); record && !m_characterRender) {
            m_characterRender = std::make_unique<CCharacterRender>(0, 0);
            SetComposerLook(record->look);
        }
        return answer;
    }
    default:
        return CNpc::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void CCharacterNpc::SetComposerLook(const SActorEntryLook& look)
{
    // The composer must exist: each caller tests or creates it first.
    CCharacterRender& composer = *m_characterRender;
    composer.m_pos = m_pos;
    composer.m_job = m_job;
    composer.m_headJob = m_job;
    composer.m_sex = m_sex;
    // The head comes from the actor's field, not from the record, unlike the palettes and the
    // gear.
    composer.m_head = m_appearValue;
    composer.m_bodyPalette = look.bodyPalette;
    composer.m_headPalette = look.headPalette;
    composer.m_accessory = { look.bottom, look.top, look.middle };
    composer.SetRobe(look.robe);
    composer.m_costume = look.costume;
}

void CCharacterNpc::Render(const CMatrix& /*viewMatrix*/)
{
    if (!m_visible || !m_bodyVisible || !m_characterRender || !g_Renderer) {
        return;
    }
    CCharacterRender& composer = *m_characterRender;
    // The actor moves and animates between messages, so the composer's copies would be stale
    // without this.
    composer.m_pos = m_pos;
    composer.m_action = m_curAction;
    composer.m_motion = m_curMotion;
    std::vector<SCharWorldPrim> prims;
    bool anyDrawn = false;
    composer.RenderToWorld(prims, true, anyDrawn);
    // The pick box is registered only when something was drawn and the actor can be picked;
    // otherwise just the screen offset is updated.
    if (anyDrawn && m_pickable) {
        RegisterPickBox(composer.m_bounds, composer.m_screenX, composer.m_screenY);
    } else {
        SetOffset(composer.m_screenX, composer.m_screenY);
    }
    for (const SCharWorldPrim& prim : prims) {
        g_Renderer->AddPrimitive(prim.prim, prim.flags);
    }
}
