/*
 * Serialises an actor's present state into one entry packet: a fixed part in a standing or a
 * walking form, followed by the name. The action kind selects the form, and two shifts derived
 * from it, w and t, move the later fields so both forms share the same write calls. Fields held by
 * any actor are written first, then the player-only ones fill the offsets left between them. The
 * packet size is settled before the writer is created, so the name has to be fetched and cut
 * first.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "actor/pc.h"
#include "gamedata/guildmgr.h"
#include "mode/game/cellgeometry.h"
#include "mode/packets/wireencodings.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "world/pathinfo.h"

#include <algorithm>
#include <limits>

namespace {

// Sizes of the fixed part, which is also the offset where the name starts. The last fixed field,
// the costume, ends there: 82 + 2 = 84 standing, 88 + 2 = 90 walking.
constexpr std::size_t kEntryStandingBytes = 84;
constexpr std::size_t kEntryWalkingBytes = 90;
constexpr int kEntryWalkingAction = 1;
constexpr int kEntryDeadAction = 3;
constexpr int kEntrySittingAction = 6;
constexpr std::uint8_t kEntryPlayerType = 0;

// Dead gives 1, sitting 2 and any other action 0. Walking actors never get here, as their form has
// no such byte.
std::uint8_t EntryStandState(int actionKind)
{
    if (actionKind == kEntryDeadAction) {
        return 1;
    }
    return actionKind == kEntrySittingAction ? 2 : 0;
}

} // namespace

// The form depends on m_actionKind alone; packetId plays no part in the choice.
std::vector<std::uint8_t> CGameMode::BuildActorEntryPacket(const CGameActor& actor, std::uint16_t packetId)
{
    const bool walking = actor.m_actionKind == kEntryWalkingAction;
    const std::size_t fixed = walking ? kEntryWalkingBytes : kEntryStandingBytes;
    std::string name = m_nameCards.GetName(std::uint32_t(actor.m_gid));
    // The length field must hold the whole packet.
    name.resize(std::min<std::size_t>(name.size(), std::numeric_limits<std::uint16_t>::max() - fixed));
    CPacketWriter p(packetId, fixed + name.size());
    // From offset 37 on, the walking form is 4 bytes further (its move start time).
    const std::size_t w = walking ? 4 : 0;
    p.U16(2, std::uint16_t(fixed + name.size()));
    p.U8(4, actor.m_objectType);
    p.U32(5, std::uint32_t(actor.m_gid));
    p.U16(13, std::uint16_t(actor.m_moveSpeed));
    p.U16(15, std::uint16_t(actor.m_bodyState));
    p.U16(17, std::uint16_t(actor.m_healthState));
    p.U32(19, std::uint32_t(actor.m_option));
    p.U16(23, std::uint16_t(actor.GetDisplayJob()));
    p.U16(25, std::uint16_t(actor.m_appearValue));
    p.U16(43 + w, std::uint16_t(actor.m_usePalette));
    const int guildId = actor.GetGuildId();
    p.U32(49 + w, std::uint32_t(guildId));
    // Without a guild manager the emblem version goes out as 0.
    p.U16(53 + w, std::uint16_t(g_GuildMgr ? g_GuildMgr->GetEmblemVersion(guildId) : 0));
    p.U8(61 + w, actor.m_entryState != 0 ? 1 : 0);
    p.U8(62 + w, std::uint8_t(actor.m_sex));
    if (walking) {
        // Fills the 4 bytes at 37 to 40 that the shift w opens.
        p.U32(37, actor.m_moveStartTime);
        float x = 0;
        float y = 0;
        std::int32_t direction = 0;
        // The position is asked of a local copy, so the const actor's own path is not passed to
        // the call.
        CPathInfo path = actor.m_path;
        path.GetPositionAt(plat::Ms32(), x, y, direction);
        std::int32_t fx = 0;
        std::int32_t fy = 0;
        std::int32_t sx = 0;
        std::int32_t sy = 0;
        PathPositionToCellSub(x, fx, sx);
        PathPositionToCellSub(y, fy, sy);
        // The first cell and the sub-cell parts come from the path at the current clock, the
        // second cell from the actor's stored position.
        p.Bytes(67, EncodeMoveData(fx, fy, actor.m_cellX, actor.m_cellY, sx, sy), 6);
        p.U8(73, std::uint8_t(actor.m_areaSizeX));
        p.U8(74, std::uint8_t(actor.m_areaSizeY));
    } else {
        // The remainder of a negative number is negative in C++, so 8 is added before the second
        // one: -1 becomes 7, and 8 becomes 0.
        const int d = (DirectionFromAngle(actor.m_dirAngle) % 8 + 8) % 8;
        p.Bytes(63, EncodePosDir(actor.m_cellX, actor.m_cellY, d), 3);
        p.U8(66, std::uint8_t(actor.m_areaSizeX));
        p.U8(67, std::uint8_t(actor.m_areaSizeY));
        p.U8(68, EntryStandState(actor.m_actionKind));
    }
    // The walking form has no stand-state byte: one byte less than the 4 its move start adds.
    const std::size_t t = walking ? 6 : 0;
    p.U16(69 + t, std::uint16_t(actor.m_level));
    p.U16(71 + t, std::uint16_t(actor.m_chatColor));
    p.U32(73 + t, std::uint32_t(actor.GetHpGageMax()));
    p.U32(77 + t, std::uint32_t(actor.GetHpGageValue()));
    const auto* pc = dynamic_cast<const CPc*>(&actor);
    // Both tests must hold: a CPc whose object type is not 0 gets none of the fields below.
    if (actor.m_objectType == kEntryPlayerType && pc) {
        p.U32(9, std::uint32_t(pc->m_charId));
        // The entry handlers read a weapon and a left-hand item here.
        p.U32(27, std::uint32_t(pc->m_weapon));
        p.U32(31, std::uint32_t(pc->m_leftHand));
        p.U16(35, std::uint16_t(pc->m_bottomAccessory));
        p.U16(37 + w, std::uint16_t(pc->m_topAccessory));
        p.U16(39 + w, std::uint16_t(pc->m_midAccessory));
        p.U16(41 + w, std::uint16_t(pc->m_headPalette));
        p.U16(45 + w, std::uint16_t(pc->m_headTurn));
        p.U16(47 + w, std::uint16_t(pc->m_robe));
        p.U16(55 + w, std::uint16_t(pc->m_standingValue));
        p.U32(57 + w, std::uint32_t(pc->m_standingExtra));
        p.U16(82 + t, std::uint16_t(pc->m_costume));
    }
    p.Text(fixed, name, name.size());
    return p.Take();
}
