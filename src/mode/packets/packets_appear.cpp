#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/packets/appearlayout.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr std::uint8_t kPetType = 7;
constexpr std::int32_t kPetHead = 33;

constexpr SWireField F(int offset, int width)
{
    return { static_cast<std::int16_t>(offset), static_cast<std::uint8_t>(width) };
}

// The fields that every later era opens with, from the id's offset on: the option word is 2 or
// 4 bytes wide. Answers the offset of the job field that follows.
constexpr int LateHead(SAppearLayout& l, std::uint16_t id, EAppearKind kind, int gid, int wordBytes)
{
    l.id = id;
    l.kind = kind;
    l.gid = F(gid, 4);
    l.speed = F(gid + 4, 2);
    l.bodyCondition = F(gid + 6, 2);
    l.ailments = F(gid + 8, 2);
    l.option = F(gid + 10, wordBytes);
    const int p = gid + 10 + wordBytes;
    l.job = F(p, 2);
    l.head = F(p + 2, 2);
    l.weapon = F(p + 4, 4);
    l.shield = F(p + 8, 4);
    l.accessory = F(p + 12, 2);
    return p;
}

// The later eras' fields from the robe (the last era only) to the sex, then the position;
// answers the offset of the position.
constexpr int LateTail(SAppearLayout& l, int robeAt, bool robe, int wordBytes)
{
    const int q = robe ? robeAt + 2 : robeAt;
    if (robe) {
        l.robe = F(robeAt, 2);
    }
    l.guildId = F(q, 4);
    l.emblemVersion = F(q + 4, 2);
    l.conduct = F(q + 6, 2);
    l.effectState = F(q + 8, wordBytes);
    const int r = q + 8 + wordBytes;
    l.extraFlag = F(r, 1);
    l.sex = F(r + 1, 1);
    l.position = static_cast<std::int16_t>(r + 2);
    return r + 2;
}

// The fields of the later standing and spawned eras, from the id's offset on: the option and
// effect-state words are 2 or 4 bytes wide, the last era adds the robe, and standing packets
// carry a stance byte before the level.
constexpr SAppearLayout LateStanding(
    std::uint16_t id, EAppearKind kind, int gid, bool wideWords, bool robe, bool stance)
{
    SAppearLayout l;
    const int w = wideWords ? 4 : 2;
    const int p = LateHead(l, id, kind, gid, w);
    l.accessory2 = F(p + 14, 2);
    l.accessory3 = F(p + 16, 2);
    l.headPalette = F(p + 18, 2);
    l.bodyPalette = F(p + 20, 2);
    l.headDir = F(p + 22, 2);
    const int position = LateTail(l, p + 24, robe, w);
    l.areaWidth = F(position + 3, 1);
    l.areaHeight = F(position + 4, 1);
    if (stance) {
        l.stance = F(position + 5, 1);
    }
    l.level = F(stance ? position + 6 : position + 5, 2);
    return l;
}

// The first standing, spawned and non-player eras: 2-byte words, the weapon's sign for the
// shield and an old shield field.
constexpr SAppearLayout FirstStanding(std::uint16_t id, EAppearKind kind, int gid, bool stance)
{
    SAppearLayout l;
    l.id = id;
    l.kind = kind;
    l.eraOne = true;
    l.gid = F(gid, 4);
    l.speed = F(gid + 4, 2);
    l.bodyCondition = F(gid + 6, 2);
    l.ailments = F(gid + 8, 2);
    l.option = F(gid + 10, 2);
    l.job = F(gid + 12, 2);
    l.head = F(gid + 14, 2);
    l.weapon = F(gid + 16, 2);
    l.accessory = F(gid + 18, 2);
    l.oldShield = F(gid + 20, 2);
    l.accessory2 = F(gid + 22, 2);
    l.accessory3 = F(gid + 24, 2);
    l.headPalette = F(gid + 26, 2);
    l.bodyPalette = F(gid + 28, 2);
    l.headDir = F(gid + 30, 2);
    l.guildId = F(gid + 32, 4);
    l.emblemVersion = F(gid + 36, 2);
    l.conduct = F(gid + 38, 2);
    l.effectState = F(gid + 40, 2);
    l.extraFlag = F(gid + 42, 1);
    l.sex = F(gid + 43, 1);
    l.position = static_cast<std::int16_t>(gid + 44);
    l.areaWidth = F(gid + 47, 1);
    l.areaHeight = F(gid + 48, 1);
    if (stance) {
        l.stance = F(gid + 49, 1);
    }
    l.level = F(stance ? gid + 50 : gid + 49, 2);
    return l;
}

// The later walking eras, from the id's offset on.
constexpr SAppearLayout LateWalking(std::uint16_t id, int gid, bool wideWords, bool robe)
{
    SAppearLayout l;
    const int w = wideWords ? 4 : 2;
    const int p = LateHead(l, id, EAppearKind::Walking, gid, w);
    l.moveStartTime = F(p + 14, 4);
    l.accessory2 = F(p + 18, 2);
    l.accessory3 = F(p + 20, 2);
    l.headPalette = F(p + 22, 2);
    l.bodyPalette = F(p + 24, 2);
    l.headDir = F(p + 26, 2);
    const int position = LateTail(l, p + 28, robe, w);
    l.level = F(position + 8, 2);
    return l;
}

constexpr SAppearLayout WithMessages(SAppearLayout l, EAppearClass actorClass, int update, int appear, int value)
{
    l.actorClass = actorClass;
    l.updateMsg = update;
    l.appearMsg = appear;
    l.appearValue = value;
    return l;
}

constexpr SAppearLayout Typed(SAppearLayout l, int type, int nameFrom, int otherAppearValue)
{
    l.actorClass = EAppearClass::ByType;
    l.type = F(type, 1);
    l.nameFrom = static_cast<std::int16_t>(nameFrom);
    l.otherUpdateMsg = AMSG_PLACE;
    l.otherAppearMsg = AMSG_APPEAR;
    l.otherAppearValue = otherAppearValue;
    return l;
}

// The name card's font field that follows the level.
constexpr SAppearLayout WithFont(SAppearLayout l)
{
    l.font = F(l.level.offset + 2, 2);
    return l;
}

// The level reaches an actor in view before its update message (and a new one before its appear
// message when `newToo`).
constexpr SAppearLayout LevelFirst(SAppearLayout l, bool newToo)
{
    l.levelFirst = true;
    l.levelFirstNew = newToo;
    return l;
}

// As LevelFirst for new and seen actors, but of object type 0 only.
constexpr SAppearLayout LevelFirstTypeZero(SAppearLayout l)
{
    l = LevelFirst(l, true);
    l.levelFirstTypeZero = true;
    return l;
}

constexpr SAppearLayout WithType(SAppearLayout l, int type, int nameFrom)
{
    l.type = F(type, 1);
    l.nameFrom = static_cast<std::int16_t>(nameFrom);
    return l;
}

constexpr SAppearLayout FirstWalking()
{
    SAppearLayout l;
    l.id = 0x007B;
    l.kind = EAppearKind::Walking;
    l.eraOne = true;
    l.gid = F(2, 4);
    l.speed = F(6, 2);
    l.bodyCondition = F(8, 2);
    l.ailments = F(10, 2);
    l.option = F(12, 2);
    l.job = F(14, 2);
    l.head = F(16, 2);
    l.weapon = F(18, 2);
    l.accessory = F(20, 2);
    l.moveStartTime = F(22, 4);
    l.oldShield = F(26, 2);
    l.accessory2 = F(28, 2);
    l.accessory3 = F(30, 2);
    l.headPalette = F(32, 2);
    l.bodyPalette = F(34, 2);
    l.headDir = F(36, 2);
    l.guildId = F(38, 4);
    l.emblemVersion = F(42, 2);
    l.conduct = F(44, 2);
    l.effectState = F(46, 2);
    l.extraFlag = F(48, 1);
    l.sex = F(49, 1);
    l.position = 50;
    l.level = F(58, 2);
    return l;
}

constexpr SAppearLayout NpcAppearing()
{
    SAppearLayout l;
    l.id = 0x007C;
    l.kind = EAppearKind::NpcAppearing;
    l.eraOne = true;
    l.copySex = true;
    l.type = F(2, 1);
    l.gid = F(3, 4);
    l.speed = F(7, 2);
    l.bodyCondition = F(9, 2);
    l.ailments = F(11, 2);
    l.option = F(13, 2);
    l.head = F(15, 2);
    l.weapon = F(17, 2);
    l.accessory = F(19, 2);
    l.job = F(21, 2);
    l.oldShield = F(23, 2);
    l.accessory2 = F(25, 2);
    l.accessory3 = F(27, 2);
    l.headPalette = F(29, 2);
    l.bodyPalette = F(31, 2);
    l.headDir = F(33, 2);
    l.extraFlag = F(35, 1);
    l.sex = F(36, 1);
    l.position = 37;
    l.areaWidth = F(40, 1);
    l.areaHeight = F(41, 1);
    l.level = F(42, 2);
    return l;
}

using K = EAppearKind;
using C = EAppearClass;

// The shorter ids of the last eras are their long twins without the font field (the name
// follows at once); 0x02EC is the last walking era without the length field, fixed, unnamed.
constexpr SAppearLayout kLayouts[] = {
    WithMessages(WithType(FirstStanding(0x0078, K::Standing, 3, true), 2, -1), C::ByJobOrType9, AMSG_PLACE,
        AMSG_APPEAR, 0),
    WithMessages(LateStanding(0x01D8, K::Standing, 2, false, false, true), C::ByJob, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0),
    WithMessages(LateStanding(0x022A, K::Standing, 2, true, false, true), C::ByJob, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0),
    WithFont(WithMessages(
        LateStanding(0x02EE, K::Standing, 2, true, false, true), C::ByJob, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0)),
    LevelFirstTypeZero(WithFont(Typed(WithMessages(LateStanding(0x0857, K::Standing, 5, true, true, true),
                                          C::ByType, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0),
        4, 69, 0))),
    LevelFirstTypeZero(Typed(WithMessages(LateStanding(0x07F9, K::Standing, 5, true, true, true), C::ByType,
                                 AMSG_PC_PLACE, AMSG_PC_APPEAR, 0),
        4, 67, 0)),
    WithMessages(FirstStanding(0x0079, K::Spawned, 2, false), C::ByJob, AMSG_PLACE, AMSG_APPEAR, 2),
    WithMessages(LateStanding(0x01D9, K::Spawned, 2, false, false, false), C::ByJob, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2),
    WithMessages(LateStanding(0x022B, K::Spawned, 2, true, false, false), C::ByJob, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2),
    LevelFirst(WithFont(WithMessages(LateStanding(0x02ED, K::Spawned, 2, true, false, false), C::ByJob,
                   AMSG_PC_PLACE, AMSG_PC_APPEAR, 2)),
        false),
    LevelFirst(WithFont(Typed(WithMessages(LateStanding(0x0858, K::Spawned, 5, true, true, false), C::ByType,
                                  AMSG_PC_PLACE, AMSG_PC_APPEAR, 2),
                   4, 68, 1)),
        true),
    LevelFirst(Typed(WithMessages(LateStanding(0x07F8, K::Spawned, 5, true, true, false), C::ByType, AMSG_PC_PLACE,
                         AMSG_PC_APPEAR, 2),
                   4, 66, 1),
        true),
    WithMessages(FirstWalking(), C::ByJob, AMSG_PLACE_MOVING, AMSG_APPEAR_MOVING, 0),
    WithMessages(LateWalking(0x01DA, 2, false, false), C::ByJob, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0),
    LevelFirst(WithMessages(WithType(LateWalking(0x022C, 3, true, false), 2, -1), C::ByJobOrType9,
                   AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0),
        true),
    LevelFirst(WithFont(WithMessages(WithType(LateWalking(0x0856, 5, true, true), 4, 75), C::ByJobOrType9,
                   AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0)),
        false),
    LevelFirst(WithMessages(WithType(LateWalking(0x07F7, 5, true, true), 4, 73), C::ByJobOrType9,
                   AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0),
        false),
    LevelFirst(WithMessages(WithType(LateWalking(0x02EC, 3, true, true), 2, -1), C::ByJobOrType9,
                   AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0),
        false),
    WithMessages(NpcAppearing(), C::AlwaysNpc, AMSG_PLACE, AMSG_APPEAR, 1),
};

template <std::size_t I> void HandleAppearance(CGameMode& mode, const CPacketView& packet)
{
    mode.OnRecvActorAppearance(kLayouts[I], packet);
}

template <std::size_t... I> constexpr auto MakeAppearRows(std::index_sequence<I...>)
{
    return std::array<SGamePacketRow, sizeof...(I)> { SGamePacketRow { kLayouts[I].id, &HandleAppearance<I> }... };
}

constexpr auto kAppearRows = MakeAppearRows(std::make_index_sequence<std::size(kLayouts)>());

std::int32_t Read(const CPacketView& packet, SWireField field)
{
    switch (field.width) {
    case 1: return packet.U8(static_cast<std::size_t>(field.offset));
    case 2: return packet.I16(static_cast<std::size_t>(field.offset));
    case 4: return packet.I32(static_cast<std::size_t>(field.offset));
    default: return 0;
    }
}

bool IsNpcJob(std::int32_t job)
{
    const int j = static_cast<std::int16_t>(job);
    return (j >= 45 && j <= 999) || (j >= 1001 && j <= 3998) || (j >= 20021 && j <= 31999)
        || CClientState::IsJob6001To6052(job);
}

bool MakesNpc(const SAppearLayout& layout, std::uint8_t type, std::int32_t job)
{
    switch (layout.actorClass) {
    case EAppearClass::ByJob: return IsNpcJob(job);
    case EAppearClass::ByJobOrType9: return type == 9 || IsNpcJob(job);
    case EAppearClass::ByType: return type != 0;
    case EAppearClass::AlwaysNpc: return true;
    }
    return true;
}

bool InJobRanges(int job, int low)
{
    return (job >= low && job <= 999) || (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
}

// Whether the guild word of a non-player object applies to the actor: the older eras test the
// actor's display job (and, depending on the era and on whether the actor is new, that it has
// no guild yet); the last eras take it for every object type but 0.
bool MonsterGuildApplies(const SAppearLayout& layout, std::uint8_t type, const CGameActor& actor, bool isNew)
{
    const int job = actor.GetDisplayJob();
    const bool noGuild = actor.GetGuildId() == 0;
    switch (layout.id) {
    case 0x0078:
    case 0x007C: return InJobRanges(job, 46) && (isNew || noGuild);
    case 0x0079: return isNew ? InJobRanges(job, 45) : InJobRanges(job, 46) && noGuild;
    case 0x007B: return InJobRanges(job, 46) && (!isNew || noGuild);
    default: return layout.actorClass == EAppearClass::ByType && type != 0 && (isNew || noGuild);
    }
}

// The guild id that a non-player object carries in its second and third head-gear fields, high
// half first, with the emblem version in the old shield field (the emblem field in the last
// eras).
void ApplyMonsterGuild(
    const SAppearLayout& layout, const CPacketView& packet, std::uint8_t type, CGameActor& actor, bool isNew)
{
    if (!layout.eraOne && layout.actorClass != EAppearClass::ByType) {
        return;
    }
    const auto high = static_cast<std::uint32_t>(Read(packet, layout.accessory2)) & 0xFFFFu;
    const auto low = static_cast<std::uint32_t>(Read(packet, layout.accessory3)) & 0xFFFFu;
    const auto guild = static_cast<std::int32_t>(high << 16 | low);
    if (guild == 0 || !MonsterGuildApplies(layout, type, actor, isNew)) {
        return;
    }
    actor.SetGuildIdAndEmblem(guild, Read(packet, layout.eraOne ? layout.oldShield : layout.emblemVersion));
}

SActorEntryLook ReadLook(const SAppearLayout& layout, const CPacketView& packet)
{
    SActorEntryLook look;
    look.weapon = Read(packet, layout.weapon);
    // The first eras carry no left-hand word (the weapon's sign stands in for it), and their own
    // shield field is the actor's shield. In the last eras a non-player object's shield word is
    // its emblem version.
    if (layout.eraOne) {
        look.leftHand = look.weapon < 0 ? -1 : 0;
        look.shield = Read(packet, layout.oldShield);
    } else {
        look.leftHand = Read(packet, layout.shield);
        const bool otherType = layout.actorClass == EAppearClass::ByType && Read(packet, layout.type) != 0;
        look.shield = otherType ? Read(packet, layout.emblemVersion) : 0;
    }
    look.bottom = Read(packet, layout.accessory);
    look.top = Read(packet, layout.accessory2);
    look.middle = Read(packet, layout.accessory3);
    look.headPalette = Read(packet, layout.headPalette);
    look.bodyPalette = Read(packet, layout.bodyPalette);
    look.robe = Read(packet, layout.robe);
    look.level = Read(packet, layout.level);
    return look;
}

// The record of the era with the fields every form shares.
template <class Record> Record ReadCommon(const SAppearLayout& layout, const CPacketView& packet, int sex)
{
    Record record;
    record.gid = Read(packet, layout.gid);
    record.job = Read(packet, layout.job);
    record.sex = sex;
    record.moveSpeed = Read(packet, layout.speed);
    record.appearValue = Read(packet, layout.head);
    record.bodyState = Read(packet, layout.bodyCondition);
    record.healthState = Read(packet, layout.ailments);
    record.option = Read(packet, layout.option);
    record.entryState = Read(packet, layout.extraFlag);
    record.guildId = Read(packet, layout.guildId);
    record.emblemVersion = Read(packet, layout.emblemVersion);
    record.standingValue = Read(packet, layout.conduct);
    record.standingExtra = Read(packet, layout.effectState);
    record.look = ReadLook(layout, packet);
    return record;
}

SActorEntryRecord ReadEntry(const SAppearLayout& layout, const CPacketView& packet, int sex)
{
    SActorEntryRecord record = ReadCommon<SActorEntryRecord>(layout, packet, sex);
    const auto position = packet.Array<3>(static_cast<std::size_t>(layout.position));
    DecodePosDir(position, record.cellX, record.cellY, record.dir);
    record.areaSizeX = Read(packet, layout.areaWidth);
    record.areaSizeY = Read(packet, layout.areaHeight);
    record.replayStandState = Read(packet, layout.stance);
    record.look.headTurn = Read(packet, layout.headDir);
    return record;
}

SActorMovingEntryRecord ReadMovingEntry(const SAppearLayout& layout, const CPacketView& packet, int sex)
{
    SActorMovingEntryRecord record = ReadCommon<SActorMovingEntryRecord>(layout, packet, sex);
    record.serverTime = Read(packet, layout.moveStartTime);
    const auto move = packet.Array<6>(static_cast<std::size_t>(layout.position));
    DecodeMoveData(move, record.fromX, record.fromY, record.toX, record.toY, record.fromSubX, record.fromSubY);
    return record;
}

} // namespace

int GetSexForJob(std::int32_t job, int sexByte)
{
    switch (job) {
    case 19:
    case 4020:
    case 4042:
    case 4068:
    case 4075:
    case 4104: return 1;
    case 20:
    case 4021:
    case 4043:
    case 4069:
    case 4076:
    case 4105: return 0;
    default: return sexByte;
    }
}

std::span<const SGamePacketRow> AppearPacketRows()
{
    return kAppearRows;
}

void CGameMode::OnRecvActorAppearance(const SAppearLayout& layout, const CPacketView& packet)
{
    const auto type = static_cast<std::uint8_t>(Read(packet, layout.type));
    const std::int32_t gid = Read(packet, layout.gid);
    const auto id = static_cast<std::uint32_t>(gid);
    const std::int32_t job = Read(packet, layout.job);
    const auto sexByte = static_cast<int>(Read(packet, layout.sex));
    const bool walking = layout.kind == EAppearKind::Walking;
    // The name card comes before the actor's messages, for an actor in view or admitted into
    // it (one the room check refuses would leave its card behind); only a variable-length packet
    // carries one, in the bytes after its fixed part (no terminator needed).
    const auto keepNameCard = [&] {
        const std::size_t length = packet.Bytes().size();
        if (layout.nameFrom >= 0 && length > static_cast<std::size_t>(layout.nameFrom)) {
            m_nameCards.SetName(id, packet.TrailingText(static_cast<std::size_t>(layout.nameFrom), true));
        }
    };
    if (walking) {
        g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(Read(packet, layout.moveStartTime)));
    }
    if (!m_world) {
        return;
    }
    const bool byType = layout.actorClass == EAppearClass::ByType;
    const bool otherType = byType && type != 0;
    const bool isPet = layout.type.width != 0 ? type == kPetType : Read(packet, layout.head) == kPetHead;
    const std::int32_t accessory = Read(packet, layout.accessory);
    const std::int32_t level = Read(packet, layout.level);
    // The font value is the colour code of the actor's chat balloon and signs.
    const auto font = static_cast<std::int16_t>(Read(packet, layout.font));
    CGameActor* actor = ViewedActor(id);
    const bool isNew = actor == nullptr;
    const bool npc = isNew && MakesNpc(layout, type, job);
    const int sex = npc ? 0 : layout.copySex ? sexByte : GetSexForJob(job, sexByte);
    SActorEntryRecord entry;
    SActorMovingEntryRecord moving;
    if (walking) {
        moving = ReadMovingEntry(layout, packet, sex);
    } else {
        entry = ReadEntry(layout, packet, sex);
    }
    const auto send = [&](CGameActor& target, int message, int value) {
        const std::intptr_t record = walking ? ToArg(&moving) : ToArg(&entry);
        target.SendMsg(nullptr, message, record, value, 0, 0);
    };
    // The own pet's accessory and a pet's accessory action; an existing pet seen walking keeps
    // its action while it has a guild.
    const auto petStep = [&](CGameActor& pet, bool guildMatters) {
        if (g_clientState.m_petAid == gid) {
            g_clientState.m_petInfo.accessory = accessory;
        }
        if (accessory != 0 && !(guildMatters && pet.GetGuildId() != 0)) {
            pet.SetActName(g_clientState.GetPetAccActName(accessory));
        }
    };
    const auto ownUnitStep = [&](CGameActor& unit) {
        if (type == kPetType) {
            petStep(unit, false);
        }
        NoteOwnUnitInView(type == 8 ? id : 0, type == 9 ? id : 0);
    };
    const auto emblemStep = [&](CGameActor& target) {
        if (m_world->m_mapFlagA == 0 || target.m_emblemWnd != 0) {
            return;
        }
        const int displayJob = target.GetDisplayJob();
        const bool wanted = byType ? type == 0 || CClientState::IsJob1285To1287(job)
                                   : !isPet && (CClientState::IsPcJobEx(displayJob) || CClientState::IsJob1285To1287(displayJob));
        if (wanted) {
            const std::uint32_t serial
                = m_actorHost.MakeEmblemWnd(&target, Read(packet, layout.guildId), Read(packet, layout.emblemVersion));
            if (serial != 0) {
                target.m_emblemWnd = serial;
            }
        }
    };
    const bool standingEra = !walking && layout.kind != EAppearKind::NpcAppearing && !byType;
    const bool levelFirstHere = !(layout.levelFirstTypeZero && otherType);
    const bool hasFont = layout.font.width != 0 && !otherType;
    if (actor) {
        keepNameCard();
        if (layout.levelFirst && levelFirstHere) {
            actor->m_level = static_cast<std::int16_t>(level);
        }
        if (hasFont) {
            actor->m_chatColor = font;
        }
        if (standingEra && isPet) {
            petStep(*actor, false);
        }
        send(*actor, otherType ? layout.otherUpdateMsg : layout.updateMsg, 0);
        ApplyMonsterGuild(layout, packet, type, *actor, false);
        if (!standingEra && !byType && isPet) {
            petStep(*actor, walking);
        }
        if (otherType) {
            ownUnitStep(*actor);
        }
        emblemStep(*actor);
        if (walking && !layout.eraOne && actor->m_marked != 0) {
            MoveMinimapMarks(id, moving.toX, moving.toY);
        }
    } else {
        if (!HasRoomForActor()) {
            return;
        }
        const SActorFactory& factory = ActorFactory();
        std::unique_ptr<CGameActor> made;
        if (npc && factory.createNpc) {
            made = factory.createNpc(job);
        } else if (!npc && factory.createPc) {
            made = factory.createPc();
        }
        if (!made) {
            return;
        }
        keepNameCard();
        if (npc && !byType) {
            NoteOwnUnitInView(id, id);
        }
        if (!byType && isPet) {
            petStep(*made, false);
        }
        // The world finds actors by this id, whatever the actor class takes from the message.
        made->m_gid = gid;
        if (layout.type.width != 0) {
            made->m_objectType = type;
        }
        if (layout.levelFirstNew && levelFirstHere) {
            made->m_level = static_cast<std::int16_t>(level);
        }
        if (hasFont && byType) {
            made->m_chatColor = font;
        }
        const int message = otherType ? layout.otherAppearMsg : layout.appearMsg;
        const int value = otherType ? layout.otherAppearValue : layout.appearValue;
        // A player character of the last eras is added once its appear message has set it up.
        if (byType && type == 0) {
            send(*made, message, value);
            actor = static_cast<CGameActor*>(m_world->AddActor(std::move(made)));
        } else {
            actor = static_cast<CGameActor*>(m_world->AddActor(std::move(made)));
            send(*actor, message, value);
        }
        emblemStep(*actor);
        if (hasFont && !byType && !(layout.id == 0x02ED && npc)) {
            actor->m_chatColor = font;
        }
        ApplyMonsterGuild(layout, packet, type, *actor, true);
        if (otherType) {
            ownUnitStep(*actor);
        }
        if (!layout.eraOne && !otherType && (m_partyMarks.contains(id) || m_otherMarks.contains(id))) {
            actor->m_marked = 1;
        }
        // A spawned actor starts its appearing effect itself, from the appear value 2.
    }
    if (layout.kind == EAppearKind::NpcAppearing) {
        actor->m_level = static_cast<std::int16_t>(level);
        return;
    }
    ApplyActorEffectState(id, static_cast<std::uint32_t>(Read(packet, layout.option)), level,
        static_cast<std::uint32_t>(Read(packet, layout.effectState)));
}

void CGameMode::NoteOwnUnitInView(std::uint32_t type8Id, std::uint32_t type9Id)
{
    if (type8Id != 0 && g_clientState.IsOwnUnitType8Id(static_cast<int>(type8Id))) {
        g_clientState.m_play.ownUnit8InView = 1;
    }
    if (type9Id != 0 && g_clientState.IsOwnUnitType9Id(static_cast<int>(type9Id))) {
        g_clientState.m_play.ownUnit9InView = 1;
    }
}

void CGameMode::MoveMinimapMarks(std::uint32_t id, std::int32_t x, std::int32_t y)
{
    for (auto* marks : { &m_partyMarks, &m_otherMarks }) {
        if (const auto it = marks->find(id); it != marks->end()) {
            it->second.x = x;
            it->second.y = y;
        }
    }
}

bool CGameMode::HasRoomForActor()
{
    if (!m_world) {
        return false;
    }
    if (m_world->Actors().size() < kMaxMapActors) {
        return true;
    }
    // An actor that left the view only finishes its fade, under an id no packet names any more:
    // it gives its place to a newcomer at once.
    for (CGameObject* object : m_world->Actors()) {
        if (CGameActor* actor = AsGameActor(object); actor && actor->m_vanishTime != 0) {
            m_world->RemoveObject(actor);
            return true;
        }
    }
    return false;
}
