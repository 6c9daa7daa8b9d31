#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "actor/pickspan.h"

#include "state/clientstate.h"
#include "world/actorpicknode.h"

#include <algorithm>

namespace {

// The least pick size on a 640-pixel-wide screen.
constexpr int kActorPickMinimum = 40;

// Which of the overlapping actors the mouse prefers: with Shift held at the game mode's pick
// its pick option, else the opposite.
bool PickPreference()
{
    const IActorHost* host = ActorHost();
    const bool option = host && host->PickOption();
    const bool shift = host && host->ShiftAtPick();
    return shift ? option : !option;
}

// The depth bonus that decides which overlapping box the mouse picks.
int DepthBonus(int job, std::uint8_t objectType, int guildId)
{
    const bool p = PickPreference();
    if (CClientState::IsPcJob(job)) {
        const bool otherGuild = g_clientState.GetWorldFlagA() && !g_clientState.IsOwnGuildId(guildId);
        return (p != otherGuild) ? 100 : 400;
    }
    if (CClientState::IsNpcJob(job)) {
        return p ? 200 : 100;
    }
    if (CClientState::IsMonsterJob(job)) {
        if (objectType == 7) {
            return 50;
        }
        return p ? 400 : 200;
    }
    if (CClientState::IsJob6001To6052(job)) {
        return 200;
    }
    return 0;
}

} // namespace

void CGameActor::RegisterPickBox(const SScreenBox& box, float sx, float sy)
{
    if (m_pickable && m_noPickBox != 1) {
        const int j = GetDisplayJob();
        const float d = float(DepthBonus(j, m_objectType, m_guildId));
        SPickRecord record;
        record.left = std::min(box.left, box.right);
        record.top = box.top;
        record.nearDepth = box.rhw + d;
        record.right = std::max(box.left, box.right);
        record.bottom = box.bottom;
        record.farDepth = box.rhw + d;
        record.objectId = m_gid;
        record.classId = j;
        record.extra = m_entryState;
        if (m_objectType == 7) {
            record.kind = 3;
        } else if (CClientState::IsJob6001To6052(j) || m_objectType == 9 || m_objectType == 10) {
            record.kind = 4;
        }
        const int minimum = ScaledPickMinimum(kActorPickMinimum);
        WidenPickSpan(record.left, record.right, minimum);
        WidenPickSpan(record.top, record.bottom, minimum);
        g_ActorPickNode.AddRecord(record);
    }
    SetOffset(sx, sy);
}
