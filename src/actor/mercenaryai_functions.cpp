// The script functions of the companion-AI host. Lua raises its errors with longjmp, which
// skips C++ destructors: every function takes its arguments (luaL_check*) first, keeps no
// object with a destructor alive across a Lua call, and leaves C++ work to helpers that call
// no Lua.

#include "actor/aicommand.h"
#include "actor/aiscriptfunctions.h"
#include "actor/mercenaryai.h"

#include "actor/actorhost.h"
#include "actor/actorpacketsender.h"
#include "actor/gameactor.h"

#include "actor/actorrecords.h"
#include "gamedata/guildinfo.h"
#include "gamedata/luanumber.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "net/packetlengthtable.h"
#include "platform/clock.h"
#include "platform/filehandle.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Packets begin with their id, low byte first: 0x0232 goes out as 32 02.
constexpr std::uint16_t kMovePacket = 0x0232;
constexpr std::uint16_t kAttackPacket = 0x0233;
constexpr std::uint16_t kMoveToOwnerPacket = 0x0234;
constexpr std::size_t kAttackPacketBytes = 11;
constexpr int kMaxMoveSteps = 24;
// The largest value that fits the 10 bits a coordinate has in the move packet.
constexpr int kMaxCell = 1023;
constexpr int kNotTargetMsg = 3286;
constexpr int kNoTargetMsg = 3287;
constexpr std::uint32_t kRefusalColor = 255;
constexpr std::uint32_t kTraceValueColor = 0xFFFF;
constexpr int kTraceValueChatKind = 4;
constexpr const char* kTraceFile = "TraceAI.txt";

// The last traced text and the time of the last attack request of each companion kind.
std::string s_lastTrace;
// Indexed by companion kind. The flag beside the time tells "never sent" from a request sent when
// the clock read 0.
std::array<std::uint32_t, 2> s_attackSentMs {};
std::array<bool, 2> s_attackSent {};

// The values match CMercenaryAI's kind and serve as indexes into the per-kind arrays, so they
// cannot be renumbered freely.
enum ECompanion { kHomunculus = 0, kMercenary = 1 };

// An id from a Lua number: [-2^31, 2^32) as 32 bits (negative values in two's complement),
// anything else, NaN and the infinities 0, so a wild number names no actor.
std::uint32_t CheckId(lua_State* state, int index)
{
    const double value = luaL_checknumber(state, index);
    // Written as a negated range test because every comparison with a NaN is false, which makes
    // this branch catch it.
    if (!(value >= -2147483648.0 && value < 4294967296.0)) {
        return 0;
    }
    // Converting a negative double straight to unsigned is undefined in C++, so it passes through
    // the signed type: -1 becomes 4294967295.
    return value < 0 ? std::uint32_t(std::int32_t(value)) : std::uint32_t(value);
}

int CheckInt(lua_State* state, int index)
{
    return LuaNumberToInt(luaL_checknumber(state, index));
}

int OptInt(lua_State* state, int index)
{
    // An omitted argument reads as 0.
    return LuaNumberToInt(luaL_optnumber(state, index, 0));
}

CWorld* AiWorld()
{
    IActorHost* host = ActorHost();
    return host ? host->World() : nullptr;
}

std::uint32_t OwnAccountId()
{
    return std::uint32_t(g_clientState.m_accountId);
}

std::uint32_t OwnUnitId(int kind)
{
    return std::uint32_t(g_clientState.CompanionId(kind));
}

CGameActor* WorldActor(std::uint32_t id)
{
    const CWorld* world = AiWorld();
    // Null when there is no world, no actor of that id, or the object is not a CGameActor; callers
    // test for null only.
    return world ? dynamic_cast<CGameActor*>(world->GetGameActorByAID(id)) : nullptr;
}

CGameActor* OwnPlayer()
{
    const CWorld* world = AiWorld();
    return world ? dynamic_cast<CGameActor*>(world->Player()) : nullptr;
}

CGameActor* ActorOrPlayer(std::uint32_t id)
{
    // The own player is fetched through the world's Player() instead of the lookup by id.
    return id == OwnAccountId() ? OwnPlayer() : WorldActor(id);
}

bool IsHidden(const CGameActor& actor)
{
    // Any one of the three option bits is enough to hide an actor from the script's attacks,
    // skills and position queries.
    const auto option = std::uint32_t(actor.m_option);
    return IsOptionBit6(option) || IsOptionBit1(option) || IsOptionBit2(option);
}

bool IsMarked(std::uint32_t id)
{
    const CWorld* world = AiWorld();
    return world && world->IsMarkedActor(id);
}

// 0 the own homunculus, 1 the own mercenary, -1 any other id.
int CompanionKind(std::uint32_t id)
{
    if (g_clientState.IsOwnUnitType8Id(int(id))) {
        return kHomunculus;
    }
    if (g_clientState.IsOwnUnitType9Id(int(id))) {
        return kMercenary;
    }
    return -1;
}

bool IsCompanionSkill(int skillId)
{
    // The ranges include both ends. Ids in the gaps, such as 8100, are refused by both skill
    // functions.
    return (skillId >= 8000 && skillId <= 8044) || (skillId >= 8200 && skillId <= 8241)
        || (skillId >= 8400 && skillId <= 8442);
}

bool CanAct(const CGameActor& actor)
{
    // Skill requests are sent only while the companion is in one of these three action kinds.
    return actor.m_actionKind == 0 || actor.m_actionKind == 1 || actor.m_actionKind == 4;
}

bool CellOf(const CGameActor& actor, std::int32_t& x, std::int32_t& y)
{
    IActorHost* host = ActorHost();
    if (!host) {
        // Without a host the cell reads -1, -1, the same pair GetV reports for a refused position.
        x = -1;
        y = -1;
        return false;
    }
    host->WorldToCell(actor.m_pos[0], actor.m_pos[2], x, y);
    return true;
}

bool TakeRequest(AiRequest kind)
{
    CMercenaryAI* running = CMercenaryAI::Running();
    // Outside a script call there is no budget to draw on, so the request is allowed.
    return !running || running->TakeRequest(kind);
}

void ChatLine(int msgId)
{
    if (g_WindowMgr) {
        g_WindowMgr->SendMsg(1, GetMsgString(msgId), kRefusalColor, 0, 0);
    }
}

void WriteLe32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 0x01020304 is written as 04 03 02 01.
        out[i] = std::uint8_t(value >> (8 * i));
    }
}

} // namespace

// Takes the caller's own verdict in `allowed` and can only raise it from false to true, never
// lower it. An id without an actor can still pass as a party member, because that test needs no
// actor.
bool HomunculusTargetAllowed(std::uint32_t target, bool allowed)
{
    const CWorld* world = AiWorld();
    const CGameActor* actor = WorldActor(target);
    // On such a map only the battle side can add permission; the party and guild tests below are
    // not reached.
    if (world && world->m_mapFlagB) {
        return actor && actor->m_battleTeam == g_clientState.m_own.m_sideValue ? true : allowed;
    }
    if (g_clientState.IsPartyMember(int(target), true)) {
        allowed = true;
    }
    // Here members of the own guild and of allied guilds are accepted as well.
    if (world && world->m_mapFlagA && actor) {
        const int guild = actor->GetGuildId();
        if (g_clientState.IsOwnGuildId(guild) || g_GuildInfo.IsAlliedGuild(guild)) {
            allowed = true;
        }
    }
    return allowed;
}

// Raises a range to the location radius of the target in the companion's stored command: range 1
// against radius 3 gives 3, while range 9 stays 9. PushCommand clears only the type of a command
// it hands out, so the target can still be read here afterwards.
int SkillRangeForTarget(std::uint32_t companionId, int range)
{
    const CGameActor* companion = WorldActor(companionId);
    const SAiMessage* message = companion ? companion->GetAIMsg(0) : nullptr;
    const CGameActor* target = message ? WorldActor(std::uint32_t(SAiCommand::From(*message).targetId)) : nullptr;
    if (target) {
        const int radius = target->GetLocationRadius();
        if (range < radius) {
            return radius;
        }
    }
    return range;
}

// x and y come in as the target's cell and leave as a cell about one skill range away from it.
// With the target at (100, 100), the companion at (110, 100) and range 4, the result is (104, 100)
// if that cell is walkable. The early returns leave both values untouched.
void GetSkillApproachCell(
    std::uint32_t companionId, const CGameActor* target, std::int32_t& x, std::int32_t& y, int skillId, int level)
{
    IActorHost* host = ActorHost();
    const CGameActor* companion = WorldActor(companionId);
    if (!host || !target || !companion || target == OwnPlayer() || g_clientState.IsOwnUnitId(target->m_gid)) {
        return;
    }
    std::int32_t cx = 0, cy = 0;
    CellOf(*companion, cx, cy);
    // Skill id 0 starts from range 0, so only a target radius can lift it. A result of 0 or less
    // keeps the target's cell.
    const int range = SkillRangeForTarget(OwnUnitId(kHomunculus), skillId != 0 ? host->GetSkillAttackRange(skillId, level) : 0);
    if (range <= 0) {
        return;
    }
    const float dx = float(cx - x);
    const float dy = float(y - cy);
    const float d = std::sqrt(dy * dy + dx * dx);
    // On the target's own cell there is no direction to step back along.
    if (!(d > 0)) {
        return;
    }
    // Rounding can push the quotient slightly past 1, where acos would give a NaN, hence the
    // clamp.
    const float angle = std::acos(std::clamp(dx / d, -1.0f, 1.0f));
    // A coordinate that does not fit 32 bits falls back to the target's own.
    const std::int32_t nx = TruncToInt32(float(x) + std::cos(angle) * float(range)).value_or(x);
    const std::int32_t ny = TruncToInt32(float(y) - std::sin(angle) * float(range)).value_or(y);
    std::int32_t rx = 0, ry = 0;
    // The computed cell is taken if it is walkable, else a reachable cell found from it, else the
    // companion's own cell, so that it stays where it is.
    if (host->CanWalkTo(nx, ny)) {
        x = nx;
        y = ny;
    } else if (host->FindReachableCellToward(nx, ny, rx, ry)) {
        x = rx;
        y = ry;
    } else {
        x = cx;
        y = cy;
    }
}

void WriteTraceLine(std::string_view text)
{
    // Only the latest text is compared, so A, A, B, A writes three lines. This keeps a script that
    // traces the same state on every call from filling the file.
    if (text == s_lastTrace) {
        return;
    }
    s_lastTrace.assign(text);
    // A string_view need not end in a zero, so the length is passed along. This copy carries no
    // time stamp; the file's line does.
    std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    const plat::LocalTime now = plat::LocalNow();
    char stamp[96];
    std::snprintf(stamp, sizeof(stamp), "%d년 %d월 %d일 %d시 %d분 %d초 ", now.year, now.month, now.day, now.hour,
        now.minute, now.second);
    std::string line = stamp;
    line.append(text);
    line += "\r\n";
    plat::FileHandle file;
    // When the file cannot be opened, the line has still gone to stderr and still counts as the
    // last one traced.
    if (file.OpenAppend(kTraceFile)) {
        file.Write(line.data(), line.size());
    }
}

void ResetCompanionAiStatics()
{
    // Also forgets the attack times, so the next attack request is not held back by an earlier
    // one.
    s_lastTrace.clear();
    s_attackSentMs = {};
    s_attackSent = {};
}

namespace {

int LuaGetActors(lua_State* state)
{
    lua_newtable(state);
    int n = 0;
    if (const CWorld* world = AiWorld()) {
        // Bound by reference, since a copied vector would leak if growing the Lua table raised a
        // memory error and skipped its destructor.
        const std::vector<CGameObject*>& actors = world->Actors();
        for (std::size_t i = 0; i < actors.size(); ++i) {
            lua_pushnumber(state, double(actors[i]->ServerId()));
            lua_rawseti(state, -2, ++n);
        }
    }
    // The own account id closes the list. Without a world it is the only entry, so the script
    // still gets a table.
    lua_pushnumber(state, double(OwnAccountId()));
    lua_rawseti(state, -2, n + 1);
    return 1;
}

int LuaGetTick(lua_State* state)
{
    lua_pushnumber(state, double(plat::Ms32()));
    return 1;
}

int LuaTrace(lua_State* state)
{
    // The argument is checked, so a wrong type raises a Lua error, but the text goes nowhere.
    luaL_checkstring(state, 1);
    return 0;
}

int LuaTraceValue(lua_State* state)
{
    const char* text = luaL_checkstring(state, 1);
    if (g_WindowMgr) {
        g_WindowMgr->SendMsg(1, text, kTraceValueColor, kTraceValueChatKind, 0);
    }
    // Hands the argument back, so a script can wrap a value in this call and go on using it.
    lua_pushvalue(state, 1);
    return 1;
}

int LuaTraceAI(lua_State* state)
{
    std::size_t length = 0;
    // The length comes from Lua, so a zero inside the text does not shorten the line in the trace
    // file.
    const char* text = luaL_checklstring(state, 1, &length);
    if (g_clientState.m_companionAi.traceOn) {
        WriteTraceLine(std::string_view(text, length));
    }
    return 0;
}

int LuaIsMonster(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    const CGameActor* actor = WorldActor(id);
    const CWorld* world = AiWorld();
    int result = 0;
    if (actor && world) {
        const int job = actor->GetDisplayJob();
        const int type = actor->m_objectType;
        bool monster = true;
        bool playerTest = true;
        // In these job ranges every object type but 9 and 10 counts as a monster, and only type 7
        // must also pass the player test below. Jobs outside the ranges always take that test: job
        // 1002 with type 5 is a monster at once.
        if ((job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999)) {
            monster = type != 9 && type != 10;
            playerTest = type == 7;
        }
        if (monster && playerTest) {
            // A player job counts only where the map's flags allow it: outsiders to the party
            // under flags C or D, otherwise outsiders to the guild under flag A. With none of them
            // set, players are never reported.
            if (!CClientState::IsPcJobEx(job)) {
                monster = false;
            } else if (world->m_mapFlagC || world->m_mapFlagD) {
                monster = !g_clientState.IsPartyMember(int(id), true);
            } else if (world->m_mapFlagA) {
                monster = !g_clientState.IsOwnGuildId(actor->GetGuildId());
            } else {
                monster = false;
            }
        }
        // A hidden actor reads 0 whatever its job, as does an id without an actor.
        result = monster && !IsHidden(*actor) ? 1 : 0;
    }
    lua_pushnumber(state, result);
    return 1;
}

// GetMsg and GetResMsg: the command record as a table, consumed.
int PushCommand(lua_State* state, bool reserved)
{
    const std::uint32_t id = CheckId(state, 1);
    const int kind = CompanionKind(id);
    CGameActor* actor = kind >= 0 ? WorldActor(id) : nullptr;
    const SAiMessage* stored = !actor ? nullptr : reserved ? actor->GetAIResMsg(kind) : actor->GetAIMsg(kind);
    // Returning no values gives the script nil, for a foreign id as well as for an absent command.
    if (!stored) {
        return 0;
    }
    SAiCommand command = SAiCommand::From(*stored);
    bool allowed = true;
    // Only the homunculus has its target tested; the mercenary's commands pass as they are. The
    // player, the homunculus itself and marked actors start out allowed, and target 0 is refused.
    if (kind == kHomunculus) {
        const auto target = std::uint32_t(command.targetId);
        allowed = target != 0
            && HomunculusTargetAllowed(target, target == OwnAccountId() || target == OwnUnitId(kHomunculus) || IsMarked(target));
    }
    SAiCommand consumed = command;
    // Only the type is cleared and written back, so the next read finds no command while the other
    // fields remain. This happens even if the target is refused below.
    consumed.type = 0;
    if (reserved) {
        actor->SetAIResMsg(consumed.ToMessage(), kind);
    } else {
        actor->SetAIMsg(consumed.ToMessage(), kind);
    }
    // Starts at zero so that a refused command keeps its type and length but carries no data: a
    // refused type 3 yields {3, 0}.
    std::array<double, 5> values {};
    int count = 1;
    values[0] = command.type;
    switch (command.type) {
    case 1:
    case 5:
        values[1] = command.x;
        values[2] = command.y;
        count = 3;
        break;
    case 4:
        if (allowed) {
            values[1] = command.x;
            values[2] = command.y;
        } else {
            ChatLine(kNoTargetMsg);
        }
        count = 3;
        break;
    case 3:
        if (allowed) {
            values[1] = command.targetId;
        } else {
            ChatLine(kNotTargetMsg);
        }
        count = 2;
        break;
    // The script receives level, skill and target in that order: level 5 of skill 8001 on target
    // 2000 becomes {7, 5, 8001, 2000}.
    case 7:
        if (allowed) {
            values[1] = command.level;
            values[2] = command.skillId;
            values[3] = command.targetId;
        } else {
            ChatLine(kNotTargetMsg);
        }
        count = 4;
        break;
    case 8:
        if (allowed) {
            values[1] = command.level;
            values[2] = command.skillId;
            values[3] = command.x;
            values[4] = command.y;
        } else {
            ChatLine(kNoTargetMsg);
        }
        count = 5;
        break;
    // Other types, including 0 for a command already consumed, give a table holding the type
    // alone.
    default:
        break;
    }
    lua_newtable(state);
    for (int i = 0; i < count; ++i) {
        lua_pushnumber(state, values[std::size_t(i)]);
        lua_rawseti(state, -2, i + 1);
    }
    return 1;
}

int LuaGetMsg(lua_State* state)
{
    return PushCommand(state, false);
}

int LuaGetResMsg(lua_State* state)
{
    return PushCommand(state, true);
}

int LuaMove(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    std::int32_t x = CheckInt(state, 2);
    std::int32_t y = CheckInt(state, 3);
    IActorHost* host = ActorHost();
    const CGameActor* actor = CompanionKind(id) >= 0 ? WorldActor(id) : nullptr;
    // A cell outside the 10 bits of the packet would wrap into another cell.
    if (!host || !actor || x < 0 || y < 0 || x > kMaxCell || y > kMaxCell) {
        return 0;
    }
    // A blocked cell gives way to the reachable cell on the line from it toward the player.
    if (!host->CanWalkTo(x, y) && !host->FindReachableCellToward(x, y, x, y)) {
        return 0;
    }
    std::int32_t cx = 0, cy = 0;
    CellOf(*actor, cx, cy);
    // The two axis distances are added: 12 and 12 pass, 13 and 12 do not. The request is taken
    // last, so a refused move costs nothing from the budget.
    if (std::abs(x - cx) + std::abs(y - cy) > kMaxMoveSteps || !TakeRequest(AiRequest::Move)) {
        return 0;
    }
    std::array<std::uint8_t, 9> packet {};
    packet[0] = std::uint8_t(kMovePacket);
    packet[1] = std::uint8_t(kMovePacket >> 8);
    WriteLe32(&packet[2], id);
    // Packs x and y as 10 bits each from the top, leaving the last 4 bits zero. The cell (150,
    // 200) becomes 25 8C 80 in hexadecimal.
    packet[6] = std::uint8_t(x >> 2);
    packet[7] = std::uint8_t(((x & 3) << 6) | ((y >> 4) & 0x3F));
    packet[8] = std::uint8_t((y & 0x0F) << 4);
    SendActorPacket(packet);
    return 0;
}

int LuaMoveToOwner(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    // The order matters: a request is used up only once the id is known to be an own companion
    // with an actor in the world.
    if (CompanionKind(id) < 0 || !WorldActor(id) || !TakeRequest(AiRequest::MoveToOwner)) {
        return 0;
    }
    std::array<std::uint8_t, 6> packet {};
    packet[0] = std::uint8_t(kMoveToOwnerPacket);
    packet[1] = std::uint8_t(kMoveToOwnerPacket >> 8);
    WriteLe32(&packet[2], id);
    SendActorPacket(packet);
    return 0;
}

// The attack request of one companion kind, at most once per its attack delay: the last of the
// companion's eight combat values, in milliseconds (its information window shows it as the
// attack speed (2000 - delay) / 10).
void SendAttack(int kind, std::uint32_t companionId, std::uint32_t targetId)
{
    const std::uint32_t now = plat::Ms32();
    const auto& stats = kind == 0 ? g_clientState.m_homunInfo.stats : g_clientState.m_mercInfo.stats;
    // A negative delay counts as 0, since the conversion to unsigned would otherwise turn it into
    // a wait of weeks.
    const auto delay = std::uint32_t(std::max(stats.back(), 0));
    // The wait must be exceeded, not just reached: with a delay of 500 and a request at 1000, 1500
    // is refused and 1501 passes. The flag lets the very first request through.
    if (s_attackSent[std::size_t(kind)] && now - s_attackSentMs[std::size_t(kind)] <= delay) {
        return;
    }
    // The packet is built in a zero-filled buffer of the table's length, so a table that
    // grew the packet never sends bytes from beyond the record.
    const SPacketInfo info = CPacketLengthTable::GetInfo(kAttackPacket);
    std::array<std::uint8_t, 64> packet {};
    // The length must lie between the 11 bytes of the record and the 64 of the buffer; otherwise
    // nothing is sent and no request is used up.
    if (info.kind != 1 || info.length < int(kAttackPacketBytes) || info.length > int(packet.size())) {
        std::fprintf(stderr, "AI: the attack request has no usable length in the packet table\n");
        return;
    }
    if (!TakeRequest(AiRequest::Attack)) {
        return;
    }
    packet[0] = std::uint8_t(kAttackPacket);
    packet[1] = std::uint8_t(kAttackPacket >> 8);
    WriteLe32(&packet[2], companionId);
    WriteLe32(&packet[6], targetId);
    // Ten bytes are filled above; byte 10 and whatever the table adds go out as zeros.
    SendActorPacket(std::span(packet.data(), std::size_t(info.length)));
    // Stored only after sending, so refused attempts do not restart the delay.
    s_attackSentMs[std::size_t(kind)] = now;
    s_attackSent[std::size_t(kind)] = true;
}

int LuaHomunculusAttack(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    const std::uint32_t target = CheckId(state, 2);
    // The first id must be the own homunculus, and an own mercenary is never its target.
    if (!g_clientState.IsOwnUnitType8Id(int(id))
        || (g_clientState.m_hasMerc && g_clientState.IsOwnUnitType9Id(int(target)))) {
        return 0;
    }
    // These targets are allowed from the start; HomunculusTargetAllowed may then add party, guild
    // or side members.
    const bool marked = target == OwnAccountId() || target == OwnUnitId(kHomunculus) || IsMarked(target);
    const CGameActor* targetActor = WorldActor(target);
    if (!HomunculusTargetAllowed(target, marked) || !WorldActor(id) || !targetActor || IsHidden(*targetActor)) {
        return 0;
    }
    SendAttack(kHomunculus, id, target);
    return 0;
}

int LuaMercenaryAttack(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    const std::uint32_t target = CheckId(state, 2);
    if (!g_clientState.IsOwnUnitType9Id(int(id))
        || (g_clientState.m_hasHomun && g_clientState.IsOwnUnitType8Id(int(target)))) {
        return 0;
    }
    const CGameActor* targetActor = WorldActor(target);
    // The mercenary needs no marked target, only one that is present and not hidden.
    if (!WorldActor(id) || !targetActor || IsHidden(*targetActor)) {
        return 0;
    }
    SendAttack(kMercenary, id, target);
    return 0;
}

int LuaSkillObject(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    const int level = CheckInt(state, 2);
    const int skillId = CheckInt(state, 3);
    const std::uint32_t target = CheckId(state, 4);
    IActorHost* host = ActorHost();
    // A skill counts as known only if the record returned carries the id asked for.
    if (!host || g_clientState.GetSkillInfo(skillId).m_skillId != skillId) {
        return 0;
    }
    const int kind = CompanionKind(id);
    if (kind < 0 || !IsCompanionSkill(skillId)) {
        return 0;
    }
    const CGameActor* targetActor = nullptr;
    // The own player skips both the target rules and the hidden test.
    if (target == OwnAccountId()) {
        targetActor = OwnPlayer();
    } else {
        // Only the mark counts in advance here; LuaHomunculusAttack also lets the player and the
        // homunculus itself through.
        if (kind == kHomunculus && !HomunculusTargetAllowed(target, IsMarked(target))) {
            return 0;
        }
        targetActor = WorldActor(target);
        if (targetActor && IsHidden(*targetActor)) {
            return 0;
        }
    }
    const CGameActor* companion = WorldActor(id);
    // TakeRequest stands last so that a skill which cannot be sent leaves the budget alone.
    if (targetActor && companion && CanAct(*companion) && TakeRequest(AiRequest::Skill)) {
        host->SendMsg(GMSG_REQ_USE_SKILL, skillId, std::intptr_t(target), level);
    }
    // Sent even when the skill request was skipped, as long as none of the earlier returns was
    // taken.
    host->SendMsg(GMSG_SET_AUTO_ACTION, 0, 0, 0);
    // The script gets 1 for these skills and nil for others. The value says nothing about whether
    // the request was sent.
    if (!IsFriendTargetSkill(skillId)) {
        return 0;
    }
    lua_pushnumber(state, 1);
    return 1;
}

int LuaSkillGround(lua_State* state)
{
    const std::uint32_t id = CheckId(state, 1);
    const int level = CheckInt(state, 2);
    const int skillId = CheckInt(state, 3);
    const int x = CheckInt(state, 4);
    const int y = CheckInt(state, 5);
    IActorHost* host = ActorHost();
    const int kind = CompanionKind(id);
    if (!host || kind < 0 || !IsCompanionSkill(skillId)) {
        return 0;
    }
    if (kind == kHomunculus) {
        const CWorld* world = AiWorld();
        // A homunculus may use ground skills only while at least one actor is marked; the cell
        // itself is not compared with the marks.
        if (!world || !world->HasMarkedActors()) {
            ChatLine(kNoTargetMsg);
            return 0;
        }
    }
    const CGameActor* companion = WorldActor(id);
    if (companion && CanAct(*companion) && TakeRequest(AiRequest::Skill)) {
        // The request lives on the stack and is passed by address, so the pointer is good only for
        // the duration of SendMsg.
        SGroundSkillRequest request;
        request.skillId = skillId;
        request.cellX = x;
        request.cellY = y;
        request.level = level;
        host->SendMsg(GMSG_REQ_USE_GROUND_SKILL, ToArg(&request), 0, 0);
    }
    host->SendMsg(GMSG_SET_AUTO_ACTION, 0, 0, 0);
    return 0;
}

// The skill record of a companion kind's list; false when the list lacks the skill.
bool CompanionSkill(int kind, int skillId, SSkillInfo& record)
{
    record = kind == kHomunculus ? g_clientState.GetSkillInfo8000(skillId) : g_clientState.GetSkillInfo8200(skillId);
    return record.m_skillId == skillId;
}

// The return value is the number of results, which Lua takes from the top of the stack; callers
// return it unchanged.
int PushNumbers(lua_State* state, double a)
{
    lua_pushnumber(state, a);
    return 1;
}

int PushNumbers(lua_State* state, double a, double b)
{
    lua_pushnumber(state, a);
    lua_pushnumber(state, b);
    return 2;
}

// GetV of both kinds; see the table of the script functions.
int GetV(lua_State* state, int kind)
{
    const int what = CheckInt(state, 1);
    const std::uint32_t id = CheckId(state, 2);
    // The optional arguments are a skill id and a level. Queries 13 and 14 use both and query 6
    // only the skill.
    const int third = OptInt(state, 3);
    const int fourth = OptInt(state, 4);
    CGameActor* actor = ActorOrPlayer(id);
    const std::uint32_t companionId = OwnUnitId(kind);
    const bool own = id == OwnAccountId();
    switch (what) {
    case 0:
        return PushNumbers(state, OwnAccountId());
    case 1:
    case 13: {
        // Positions are withheld as -1, -1 for absent or hidden actors, and from the homunculus
        // also for targets it may not have. The own player is exempt from the last two tests, the
        // homunculus itself only from the last.
        const bool refused = !actor || (!own && IsHidden(*actor))
            || (kind == kHomunculus && !own && id != companionId && !HomunculusTargetAllowed(id, IsMarked(id)));
        std::int32_t x = -1, y = -1;
        // Query 1 reports the plain cell; query 13 replaces it by the cell to approach for the
        // skill.
        if (!refused && CellOf(*actor, x, y) && what == 13) {
            GetSkillApproachCell(companionId, actor, x, y, third, fourth);
        }
        return PushNumbers(state, refused ? -1 : x, refused ? -1 : y);
    }
    case 2:
        return 1;
    case 3:
        return PushNumbers(state, actor ? actor->m_actionKind : -1);
    case 4: {
        const int range = g_clientState.m_companionAi.attackRange[std::size_t(kind)];
        // A stored range of 0 is reported as -1, like an id without an actor.
        return PushNumbers(state, actor && range != 0 ? range : -1);
    }
    case 5:
        return PushNumbers(state, !actor || (kind == kMercenary && actor->m_actionKind == 3) ? -1 : actor->m_targetGid);
    case 6:
    case 14: {
        SSkillInfo record;
        // A skill absent from this companion's list is answered with range 1.
        if (!CompanionSkill(kind, third, record)) {
            return PushNumbers(state, 1);
        }
        IActorHost* host = ActorHost();
        // Query 6 takes the range from the skill record, query 14 asks the host for the given
        // level. Both are then raised to the target's radius if that is larger.
        const int range = what == 6 ? record.m_range : host ? host->GetSkillAttackRange(third, fourth) : 0;
        return PushNumbers(state, SkillRangeForTarget(companionId, range));
    }
    case 7:
        if (kind == kMercenary) {
            return 0;
        }
        // Reduces the job to a small number: 6001 gives 1 and 6048 gives 48.
        return PushNumbers(state, actor ? actor->GetDisplayJob() % 6000 : -1);
    case 8:
    case 9:
    case 10:
    case 11: {
        // Queries 8 to 11 become indexes 0 to 3: hp, sp, maximum hp and maximum sp. Anyone but the
        // player and this companion reads -1.
        const std::size_t field = std::size_t(what - 8);
        const CClientState& cs = g_clientState;
        std::array<int, 4> values { -1, -1, -1, -1 };
        if (own) {
            values = { cs.m_own.m_hp, cs.m_own.m_sp, cs.m_own.m_maxHp, cs.m_own.m_maxSp };
        } else if (id == companionId && kind == kHomunculus) {
            values = { cs.m_homunInfo.hp, cs.m_homunInfo.sp, cs.m_homunInfo.maxHp, cs.m_homunInfo.maxSp };
        } else if (id == companionId) {
            values = { cs.m_mercInfo.hp, cs.m_mercInfo.sp, cs.m_mercInfo.maxHp, cs.m_mercInfo.maxSp };
        }
        return PushNumbers(state, values[field]);
    }
    case 12: {
        if (kind == kHomunculus) {
            return 0;
        }
        const int job = actor ? actor->GetDisplayJob() : 0;
        // Jobs 6018 to 6052 become 2 to 36, since 6018 % 6017 + 1 is 2; any other job gives 1.
        return PushNumbers(state, !actor ? -1 : CClientState::IsJob6018To6052(job) ? job % 6017 + 1 : 1);
    }
    default:
        return 0;
    }
}

int LuaHomunculusGetV(lua_State* state)
{
    return GetV(state, kHomunculus);
}

int LuaMercenaryGetV(lua_State* state)
{
    return GetV(state, kMercenary);
}

void Register(lua_State* state, const char* name, lua_CFunction function)
{
    lua_pushcclosure(state, function, 0);
    lua_setglobal(state, name);
}

// Runs inside a protected call, because creating closures and globals can raise a memory error.
int RegisterProtected(lua_State* state)
{
    const int kind = int(lua_tointeger(state, 1));
    Register(state, "GetActors", &LuaGetActors);
    Register(state, "Trace", &LuaTrace);
    Register(state, "GetTick", &LuaGetTick);
    Register(state, "SkillGround", &LuaSkillGround);
    Register(state, "IsMonster", &LuaIsMonster);
    Register(state, "TraceAI", &LuaTraceAI);
    Register(state, "MoveToOwner", &LuaMoveToOwner);
    Register(state, "Move", &LuaMove);
    Register(state, "GetMsg", &LuaGetMsg);
    Register(state, "GetResMsg", &LuaGetResMsg);
    Register(state, "SkillObject", &LuaSkillObject);
    // Both kinds offer their scripts the same two names, each bound to its own rules, so the kind
    // must be settled before registration.
    if (kind == kHomunculus) {
        Register(state, "GetV", &LuaHomunculusGetV);
        Register(state, "Attack", &LuaHomunculusAttack);
    } else if (kind == kMercenary) {
        Register(state, "GetV", &LuaMercenaryGetV);
        Register(state, "Attack", &LuaMercenaryAttack);
    }
    Register(state, "TraceValue", &LuaTraceValue);
    return 0;
}

} // namespace

void RegisterAiScriptFunctions(lua_State* state, int kind)
{
    // Only running out of memory can fail; the script's load then reports it.
    if (lua_cpcall(state, [](lua_State* inner) {
            // lua_cpcall delivers its argument as a light userdata, so the kind arrives as a
            // pointer. It is then pushed again as the only stack entry, where RegisterProtected
            // reads it at index 1.
            const int kind = *static_cast<const int*>(lua_touserdata(inner, 1));
            lua_settop(inner, 0);
            lua_pushinteger(inner, kind);
            return RegisterProtected(inner);
        }, &kind) != 0) {
        // Removes the error object, so the caller goes on with the stack as it was.
        lua_pop(state, 1);
    }
}

void CMercenaryAI::RegisterFunctions()
{
    if (m_luaState) {
        RegisterAiScriptFunctions(m_luaState, m_kind);
    }
}
