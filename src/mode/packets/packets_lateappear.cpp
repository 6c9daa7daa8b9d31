/*
 * Turns nine actor packets, three each for walking, spawned and standing actors, into one common
 * record and applies it to the world. A handler picks its row of kLateEras, ReadLateAppearance
 * reads the bytes at offsets that follow from the row, and ApplyLateAppearance finds or creates
 * the actor, sends it an entry record and then sets its level, mark, gauge, guild and effect
 * state. Differences between the packet ids live in the row, so the apply step tests row fields
 * and not ids. DecodeLateAppearance runs the same reader on raw bytes without touching the game
 * mode.
 */
#include "mode/packets/lateappearance.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "gamedata/championmonstermgr.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using LateKind = EAppearKind;
using LateCard = ELateNameCard;
using LateGuild = ELateGuildStep;

// The fields from the speed on start at 9, or at 13 after a character id.
constexpr int LateFieldsAt(bool charId)
{
    return charId ? 13 : 9;
}

// The level's offset: after the move data and two unread bytes when walking, after the area
// size (and the stance when standing) otherwise.
constexpr int LateLevelAt(LateKind kind, bool charId)
{
    // For a walking packet without a character id, p is 9: the move data fill 63 to 68, 69 and 70
    // are skipped, and the level sits at 71.
    const int p = LateFieldsAt(charId);
    switch (kind) {
    case LateKind::Walking:
        return p + 62;
    case LateKind::Standing:
        return p + 56;
    default:
        return p + 55;
    }
}

// Builds a row at compile time. The fixed size comes from the same offset function the reader
// uses, so the two cannot drift apart.
constexpr SLateAppearEra LateEra(std::uint16_t id, LateKind kind, bool charId, bool extraLook, bool body,
    LateCard nameCard, std::array<std::uint8_t, 3> keptSexTypes, LateGuild guild)
{
    SLateAppearEra era;
    era.id = id;
    era.kind = kind;
    era.charId = charId;
    era.extraLook = extraLook;
    era.commonBody = body;
    // This leaves the guard on for 0x09DB and 0x09FD, but off for 0x0914, which lacks the common
    // body.
    era.replayGuard = body && kind == LateKind::Walking;
    era.nameCard = nameCard;
    era.keptSexTypes = keptSexTypes;
    era.guild = guild;
    // The 13 bytes from the level on are two words (4), two gauge values (8) and the mark byte
    // (1). For 0x09FF the sum is 13 + 56 + 13 + 2 = 84, which is also where the name starts.
    era.fixedBytes = static_cast<std::uint16_t>(LateLevelAt(kind, charId) + 13 + (extraLook ? 2 : 0));
    return era;
}

// Used by the rows without the common body, for which ApplyLateAppearance does not search the
// list.
constexpr std::array<std::uint8_t, 3> kLateNoKeptSex {};
// Object types that may keep their sex when a non-player actor is created with a player job.
// Walking and standing rows use list A, spawned rows list B.
constexpr std::array<std::uint8_t, 3> kLateKeptSexA { 1, 6, 12 };
constexpr std::array<std::uint8_t, 3> kLateKeptSexB { 1, 5, 6 };

// The order matters: the handlers and the static_asserts below pick rows by index, so a row put in
// the middle would shift them.
constexpr SLateAppearEra kLateEras[] = {
    LateEra(0x0914, LateKind::Walking, false, false, false, LateCard::WhenBytesFollow, kLateNoKeptSex, LateGuild::None),
    LateEra(0x09DB, LateKind::Walking, true, false, true, LateCard::Always, kLateKeptSexA, LateGuild::None),
    LateEra(0x09FD, LateKind::Walking, true, true, true, LateCard::Always, kLateKeptSexA, LateGuild::None),
    LateEra(0x090F, LateKind::Spawned, false, false, false, LateCard::WhenBytesFollow, kLateNoKeptSex,
        LateGuild::MonsterGuild),
    LateEra(
        0x09DC, LateKind::Spawned, true, false, true, LateCard::WhenNotEmpty, kLateKeptSexB, LateGuild::MonsterGuild),
    LateEra(
        0x09FE, LateKind::Spawned, true, true, true, LateCard::WhenNotEmpty, kLateKeptSexB, LateGuild::MonsterGuild),
    LateEra(0x0915, LateKind::Standing, false, false, false, LateCard::WhenBytesFollow, kLateNoKeptSex,
        LateGuild::MonsterGuild),
    LateEra(0x09DD, LateKind::Standing, true, false, true, LateCard::WhenNotEmpty, kLateKeptSexA, LateGuild::Job722),
    LateEra(0x09FF, LateKind::Standing, true, true, true, LateCard::WhenNotEmpty, kLateKeptSexA, LateGuild::Job722),
};
// The length table's minimums are these fixed parts.
static_assert(kLateEras[0].fixedBytes == 84 && kLateEras[1].fixedBytes == 88 && kLateEras[2].fixedBytes == 90);
static_assert(kLateEras[3].fixedBytes == 77 && kLateEras[4].fixedBytes == 81 && kLateEras[5].fixedBytes == 83);
static_assert(kLateEras[6].fixedBytes == 78 && kLateEras[7].fixedBytes == 82 && kLateEras[8].fixedBytes == 84);

// The handlers do not look at the id in the packet. The id here must therefore match the id of the
// kLateEras row its handler picks, or the bytes are read at the wrong offsets.
const SGamePacketRow kLateAppearRows[] = {
    { 0x0914, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorWalkingV5(packet); } },
    { 0x09DB, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorWalkingV6(packet); } },
    { 0x09FD, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorWalkingV7(packet); } },
    { 0x090F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorSpawnedV6(packet); } },
    { 0x09DC, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorSpawnedV7(packet); } },
    { 0x09FE, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorSpawnedV8(packet); } },
    { 0x0915, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorStandingV6(packet); } },
    { 0x09DD, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorStandingV7(packet); } },
    { 0x09FF, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorStandingV8(packet); } },
};

// Changes no game state, which is why DecodeLateAppearance can share it with the handlers.
SLateAppearance ReadLateAppearance(const SLateAppearEra& era, const CPacketView& packet)
{
    SLateAppearance a;
    // The record points at the row instead of copying it. The rows passed in are elements of the
    // static table, so the pointer stays valid after the packet is gone.
    a.era = &era;
    a.type = packet.U8(4);
    a.id = packet.U32(5);
    if (era.charId) {
        a.charId = packet.U32(9);
    }
    const auto p = static_cast<std::size_t>(LateFieldsAt(era.charId));
    a.speed = packet.I16(p);
    a.bodyCondition = packet.I16(p + 2);
    a.ailments = packet.I16(p + 4);
    a.option = packet.I32(p + 6);
    a.job = packet.I16(p + 10);
    a.head = packet.I16(p + 12);
    a.weapon = packet.I32(p + 14);
    a.shield = packet.I32(p + 18);
    a.accessory = packet.I16(p + 22);
    // Walking packets carry the move start time before the head-gear words: 4 bytes later.
    const bool walking = era.kind == LateKind::Walking;
    // Without a character id p is 9, so q is 37 for a walking packet and 33 for the others. From
    // here to the position both layouts are the same relative to q.
    const std::size_t q = walking ? p + 28 : p + 24;
    if (walking) {
        a.moveStartTime = packet.U32(p + 24);
    }
    a.accessory2 = packet.I16(q);
    a.accessory3 = packet.I16(q + 2);
    a.headPalette = packet.I16(q + 4);
    a.bodyPalette = packet.I16(q + 6);
    a.headDir = packet.I16(q + 8);
    a.robe = packet.I16(q + 10);
    a.guildId = packet.I32(q + 12);
    a.emblemVersion = packet.I16(q + 16);
    a.conduct = packet.I16(q + 18);
    a.effectState = packet.I32(q + 20);
    a.extraFlag = packet.U8(q + 24);
    a.sexByte = packet.U8(q + 25);
    if (walking) {
        a.position = packet.Array<6>(q + 26);
    } else {
        // The packed cell and direction take only the first three of the six position bytes, so
        // the position must be decoded according to the row's kind.
        const auto packed = packet.Array<3>(q + 26);
        std::copy(packed.begin(), packed.end(), a.position.begin());
        a.areaWidth = packet.U8(q + 29);
        a.areaHeight = packet.U8(q + 30);
        if (era.kind == LateKind::Standing) {
            a.stance = packet.U8(q + 31);
        }
    }
    // Computed from the kind because the bytes between position and level differ in number. For
    // 0x0915 the level is at 65, the mark byte at 77 and the name at 78.
    const auto level = static_cast<std::size_t>(LateLevelAt(era.kind, era.charId));
    a.level = packet.I16(level);
    a.font = packet.U16(level + 2);
    a.gaugeMax = packet.I32(level + 4);
    a.gaugeCurrent = packet.I32(level + 8);
    a.markByte = packet.U8(level + 12);
    if (era.extraLook) {
        a.extraLook = packet.I16(level + 13);
    }
    // Tests the packet's size and not the text, so bytes after the fixed part count even if the
    // name read from them is empty.
    a.bytesFollow = packet.Size() > era.fixedBytes;
    a.name = packet.TrailingText(era.fixedBytes, true);
    return a;
}

// The look values and state words that both records carry.
template <class Record> void FillLateRecord(Record& record, const SLateAppearance& a, int sex)
{
    // Ids are unsigned in the packet and signed in the records; the cast keeps the bits.
    record.gid = static_cast<std::int32_t>(a.id);
    record.job = a.job;
    record.sex = sex;
    record.moveSpeed = a.speed;
    record.appearValue = a.head;
    record.bodyState = a.bodyCondition;
    record.healthState = a.ailments;
    record.option = a.option;
    record.entryState = a.extraFlag;
    record.guildId = a.guildId;
    record.emblemVersion = a.emblemVersion;
    record.standingValue = a.conduct;
    record.standingExtra = a.effectState;
    record.ownerGid = static_cast<std::int32_t>(a.charId);
    SActorEntryLook& look = record.look;
    look.costume = a.extraLook;
    look.weapon = a.weapon;
    look.leftHand = a.shield;
    // The three accessory words go to bottom, top and middle in this order. For a non-player in a
    // MonsterGuild row the last two are also read as a guild id in ApplyLateAppearance.
    look.bottom = a.accessory;
    look.top = a.accessory2;
    look.middle = a.accessory3;
    look.headPalette = a.headPalette;
    look.bodyPalette = a.bodyPalette;
    look.robe = a.robe;
    look.level = a.level;
    look.headTurn = a.headDir;
}

// The champion monster table's effects on an actor: a registry effect of the actor's id where
// the effect manager makes one, the actor's own effect otherwise.
class CLateAppearChampionTarget final : public IChampionEffectTarget {
public:
    // Holds a reference, so the target must not outlive the actor. StartLateChampionEffects keeps
    // it on the stack for a single call.
    explicit CLateAppearChampionTarget(CGameActor& actor)
        : m_actor(actor)
    {
    }
    SPosition Position() const override
    {
        const auto pos = m_actor.Position();
        return { pos[0], pos[1], pos[2] };
    }
    bool CreateRegistryEffect(std::int32_t ownerId, std::int32_t effectId, const SPosition& position) override
    {
        // The result is false both when no hook is set and when the hook returns null.
        const auto& create = GameModeHooks().createEffect;
        return create
            && create(static_cast<std::uint32_t>(ownerId), effectId, { position.x, position.y, position.z }, 0, -1)
            != nullptr;
    }
    // The position is ignored because the effect is launched on the actor itself.
    void LaunchEffect(std::int32_t effectId, const SPosition&) override { LaunchActorEffect(m_actor, effectId); }

private:
    CGameActor& m_actor;
};

void StartLateChampionEffects(CGameActor& actor, std::int32_t job, std::uint32_t id)
{
    // Without a table, or for a job it does not list, nothing happens, so callers need no check of
    // their own.
    if (g_ChampionMonsterMgr && g_ChampionMonsterMgr->HasMonster(job)) {
        CLateAppearChampionTarget target(actor);
        g_ChampionMonsterMgr->StartEffects(job, target, static_cast<std::int32_t>(id));
    }
}

bool IsLateGaugeType(std::uint8_t type)
{
    // The caller passes the type stored in the actor. ApplyLateAppearance writes that only on
    // creation, so for an actor already in view it need not be the packet's type.
    return type == 0 || type == 5 || type == 8 || type == 9 || type == 10;
}

} // namespace

// Returns a pointer into the static table, or null for an id that has no row.
const SLateAppearEra* FindLateAppearEra(std::uint16_t id)
{
    const auto it = std::find_if(
        std::begin(kLateEras), std::end(kLateEras), [id](const SLateAppearEra& era) { return era.id == id; });
    return it == std::end(kLateEras) ? nullptr : &*it;
}

// Here the first two bytes choose the row, where a handler has it fixed by index. An id without a
// row gives no record.
std::optional<SLateAppearance> DecodeLateAppearance(std::span<const std::uint8_t> bytes)
{
    const CPacketView packet(bytes);
    const SLateAppearEra* era = FindLateAppearEra(packet.U16(0));
    if (!era) {
        return std::nullopt;
    }
    return ReadLateAppearance(*era, packet);
}

std::span<const SGamePacketRow> LateAppearPacketRows()
{
    return kLateAppearRows;
}

void CGameMode::OnRecvActorWalkingV5(const CPacketView& packet)
{
    // The three rows without the common body go straight to ApplyLateAppearance; the other six
    // pass through a Process method first.
    ApplyLateAppearance(ReadLateAppearance(kLateEras[0], packet));
}

void CGameMode::OnRecvActorWalkingV6(const CPacketView& packet)
{
    ProcessActorWalking(ReadLateAppearance(kLateEras[1], packet));
}

void CGameMode::OnRecvActorWalkingV7(const CPacketView& packet)
{
    ProcessActorWalking(ReadLateAppearance(kLateEras[2], packet));
}

void CGameMode::OnRecvActorSpawnedV6(const CPacketView& packet)
{
    ApplyLateAppearance(ReadLateAppearance(kLateEras[3], packet));
}

void CGameMode::OnRecvActorSpawnedV7(const CPacketView& packet)
{
    ProcessActorSpawned(ReadLateAppearance(kLateEras[4], packet));
}

void CGameMode::OnRecvActorSpawnedV8(const CPacketView& packet)
{
    ProcessActorSpawned(ReadLateAppearance(kLateEras[5], packet));
}

void CGameMode::OnRecvActorStandingV6(const CPacketView& packet)
{
    ApplyLateAppearance(ReadLateAppearance(kLateEras[6], packet));
}

void CGameMode::OnRecvActorStandingV7(const CPacketView& packet)
{
    ProcessActorStanding(ReadLateAppearance(kLateEras[7], packet));
}

void CGameMode::OnRecvActorStandingV8(const CPacketView& packet)
{
    ProcessActorStanding(ReadLateAppearance(kLateEras[8], packet));
}

// The three Process methods make the same call: the kind in the record's row decides how it is
// applied, not the method it came through.
void CGameMode::ProcessActorWalking(const SLateAppearance& appearance)
{
    ApplyLateAppearance(appearance);
}

void CGameMode::ProcessActorSpawned(const SLateAppearance& appearance)
{
    ApplyLateAppearance(appearance);
}

void CGameMode::ProcessActorStanding(const SLateAppearance& appearance)
{
    ApplyLateAppearance(appearance);
}

// Decodes the position, then updates the actor in view or creates one, and ends with steps common
// to both. The early returns leave different amounts done, so moving a step across one of them
// changes what a refused packet still does.
void CGameMode::ApplyLateAppearance(const SLateAppearance& a)
{
    if (!a.era) {
        return;
    }
    const SLateAppearEra& era = *a.era;
    const bool walking = era.kind == LateKind::Walking;
    // During a replay, a guarded walking packet without a name is dropped before it can touch the
    // clock, the names or the world.
    if (era.replayGuard && g_ReplayPlaying && a.name.empty()) {
        return;
    }
    // The names are kept for an actor in view or admitted into it: one the room check refuses
    // would leave them behind for every id a server names.
    const auto keepNames = [&] {
        // The dictionary is keyed by character id and takes players only, while the name cards
        // below are keyed by actor id.
        if (era.commonBody && a.type == 0 && a.charId != 0 && g_PlayerNameDictionary) {
            g_PlayerNameDictionary->AddName(a.charId, a.name);
        }
        // With Always, or with bytes that yield no text under WhenBytesFollow, an empty name is
        // passed on as well.
        const bool setsCard = era.nameCard == LateCard::Always
            || (era.nameCard == LateCard::WhenNotEmpty && !a.name.empty())
            || (era.nameCard == LateCard::WhenBytesFollow && a.bytesFollow);
        if (setsCard) {
            m_nameCards.SetName(a.id, a.name);
        }
    };
    // Not const: the creation branch may reset it to 0 before the record is sent.
    int sex = GetSexForJob(a.job, a.sexByte);
    SActorEntryRecord entry;
    SActorMovingEntryRecord moving;
    if (walking) {
        moving.serverTime = static_cast<std::int32_t>(a.moveStartTime);
        DecodeMoveData(std::span<const std::uint8_t, 6>(a.position), moving.fromX, moving.fromY, moving.toX, moving.toY,
            moving.fromSubX, moving.fromSubY);
        // Runs ahead of the world and room checks, so the clock is synced even when no actor is
        // created.
        g_clientState.SyncConnectionTime(a.moveStartTime);
    } else {
        DecodePosDir(std::span<const std::uint8_t, 3>(a.position.data(), 3), entry.cellX, entry.cellY, entry.dir);
        entry.areaSizeX = a.areaWidth;
        entry.areaSizeY = a.areaHeight;
        entry.replayStandState = a.stance;
        // The old shield word carries the emblem version of a non-player object.
        entry.look.shield = a.type != 0 ? a.emblemVersion : 0;
    }
    if (!m_world) {
        return;
    }
    // The record is filled at each call, so it picks up the sex as it stands then. It is a local
    // passed by pointer, valid only while this method runs.
    const auto send = [&](CGameActor& target, int message, int value) {
        if (walking) {
            FillLateRecord(moving, a, sex);
            target.SendMsg(nullptr, message, ToArg(&moving), value, 0, 0);
        } else {
            FillLateRecord(entry, a, sex);
            target.SendMsg(nullptr, message, ToArg(&entry), value, 0, 0);
        }
    };
    const bool player = a.type == 0;
    CGameActor* actor = ViewedActor(a.id);
    if (actor) {
        keepNames();
        // A marked actor's minimap marks go to the cell it is walking to, not the one it starts
        // from.
        if (walking && actor->m_marked != 0) {
            MoveMinimapMarks(a.id, moving.toX, moving.toY);
        }
        // Walkers get the same message whether player or not; the player test counts only for the
        // other kinds.
        const int message = walking ? AMSG_PLACE_MOVING2 : player ? AMSG_PC_PLACE : AMSG_PLACE;
        send(*actor, message, 0);
    } else {
        // Only a new actor needs room; one already in view is updated even when the world is full.
        if (!HasRoomForActor()) {
            return;
        }
        const SActorFactory& factory = ActorFactory();
        std::unique_ptr<CGameActor> made;
        if (player && factory.createPc) {
            made = factory.createPc();
        } else if (!player && factory.createNpc) {
            made = factory.createNpc(a.job);
        }
        // Null when the factory has no maker for this sort of actor or the maker returned none.
        // Nothing has been stored under the id yet, so there is nothing to undo.
        if (!made) {
            return;
        }
        keepNames();
        // Id and type are set before AddActor takes ownership, so the actor enters the world with
        // them. After the move made is empty, and only the returned pointer may be used.
        made->m_gid = static_cast<std::int32_t>(a.id);
        made->m_objectType = a.type;
        actor = static_cast<CGameActor*>(m_world->AddActor(std::move(made)));
        if (player) {
            if (m_partyMarks.contains(a.id) || m_otherMarks.contains(a.id)) {
                actor->m_marked = 1;
            }
        } else {
            const auto& kept = era.keptSexTypes;
            // A non-player keeps its sex only with the common body, a type on the row's list and a
            // player job. With 0x09DC, type 5 passes the list test and type 12 does not, so type
            // 12 gets 0.
            const bool keeps = era.commonBody && std::find(kept.begin(), kept.end(), a.type) != kept.end()
                && a.type != 0 && CClientState::IsPcJob(a.job);
            if (!keeps) {
                sex = 0;
            }
        }
        if (walking) {
            // The order differs by kind: for a walker the effects start before the entry message,
            // otherwise after it. A position the effects ask for is the actor's at that moment.
            StartLateChampionEffects(*actor, a.job, a.id);
            send(*actor, AMSG_APPEAR_MOVING2, 0);
        } else {
            // Tells the actor how it entered: 2 for a spawned player, 1 for another spawned actor,
            // 0 for one that was already standing.
            const int value = era.kind == LateKind::Spawned ? (player ? 2 : 1) : 0;
            send(*actor, player ? AMSG_PC_APPEAR : AMSG_APPEAR, value);
            StartLateChampionEffects(*actor, a.job, a.id);
        }
    }
    // The first nonzero mark sticks. A later packet with another value neither replaces it nor
    // counts as fresh in the gauge message.
    const bool freshMark = a.markByte != 0 && actor->m_markByte == 0;
    if (freshMark) {
        actor->m_markByte = a.markByte;
    }
    actor->m_level = a.level;
    actor->m_chatColor = static_cast<std::int16_t>(a.font);
    // Runs before the guild step below, so its own guild id tests do not see an id that step sets.
    ApplyLateTypeStep(*actor, a);
    if (IsLateGaugeType(actor->m_objectType)) {
        actor->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, a.gaugeCurrent, a.gaugeMax, freshMark ? 1 : 0, 0);
    }
    if (a.type != 0 && era.guild == LateGuild::MonsterGuild) {
        // The guild id is split over two accessory words, high half first: 1 and 2 give
        // 0x00010002, or 65538. The masks stop a negative low word from filling the high half with
        // ones.
        const auto high = static_cast<std::uint32_t>(a.accessory2) & 0xFFFFu;
        const auto low = static_cast<std::uint32_t>(a.accessory3) & 0xFFFFu;
        const auto guild = static_cast<std::int32_t>(high << 16 | low);
        // An id the actor already has wins over the one in the packet.
        if (guild != 0 && actor->GetGuildId() == 0) {
            actor->SetGuildIdAndEmblem(guild, a.emblemVersion);
        }
    } else if (a.type != 0 && era.guild == LateGuild::Job722 && a.job == 722) {
        // Passes the actor's own guild id back, so only the emblem version changes.
        actor->SetGuildIdAndEmblem(actor->GetGuildId(), a.emblemVersion);
    }
    ApplyActorEffectState(
        a.id, static_cast<std::uint32_t>(a.option), a.level, static_cast<std::uint32_t>(a.effectState));
}

// The own pet's accessory, the own units in view, or the guild emblem over the head.
void CGameMode::ApplyLateTypeStep(CGameActor& actor, const SLateAppearance& a)
{
    const auto id = static_cast<int>(a.id);
    if (a.type == 7) {
        // The stored accessory follows the packet even when it is 0, whereas the action name below
        // changes only for a nonzero one.
        if (g_clientState.IsOwnUnitType7Id(id)) {
            g_clientState.m_petInfo.accessory = a.accessory;
        }
        if (a.accessory != 0 && actor.GetGuildId() == 0) {
            actor.SetActName(g_clientState.GetPetAccActName(a.accessory));
        }
        return;
    }
    // Types 8 and 9 stop here only when the unit is the player's own; others go on to the emblem
    // test.
    if (a.type == 8 && g_clientState.IsOwnUnitType8Id(id)) {
        g_clientState.m_play.ownUnit8InView = 1;
        return;
    }
    if (a.type == 9 && g_clientState.IsOwnUnitType9Id(id)) {
        g_clientState.m_play.ownUnit9InView = 1;
        return;
    }
    const int displayJob = actor.GetDisplayJob();
    // Uses m_world without a test, so the caller must have checked it, as ApplyLateAppearance
    // does. The emblemWnd test keeps repeated packets from making a second window.
    if (m_world->m_mapFlagA != 0 && actor.m_emblemWnd == 0
        && (CClientState::IsPcJobEx(displayJob) || CClientState::IsJob1285To1287(displayJob))) {
        const std::uint32_t serial = m_actorHost.MakeEmblemWnd(&actor, a.guildId, a.emblemVersion);
        // A serial of 0 is not stored, so the next packet for this actor tries again.
        if (serial != 0) {
            actor.m_emblemWnd = serial;
        }
    }
}
