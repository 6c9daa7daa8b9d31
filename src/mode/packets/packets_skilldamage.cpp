/*
 * Turns four skill packets into actor messages, visual effects and sounds. The three target
 * notices fill one hit record, send it to the source, and then either send the skill's shout
 * message or play a monster's act. The extended notice also runs two per-skill switches, the first
 * needing both actors and the second only the target. The ground notice fills a cell record and
 * runs its own switch, most of whose effects sit on the cell's ground point. Several effects have
 * alternatives that depend on the minimal-effect setting in g_clientState.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kHitShoutMsg = 86; // game mode: the skill's name over the source
constexpr int kHitShakeMsg = 122;
constexpr int kHitIgnoredSkill = 2242;
constexpr int kHitCastSkill = 2203;
constexpr const char* kHitBlazeWave = "effect\\폭염룡.wav";
// A ground presentation that repeats by the skill level: at most the rounds of level 100, far
// above any skill's level, so that a server level cannot ask for tens of thousands of effects.
constexpr int kHitMaxLevelRounds = 102;
constexpr float kHitArrowSpeed = 18.0f;
// The x and y steps to the eight cells around a centre cell; the centre itself is not among them.
constexpr std::array<std::array<int, 2>, 8> kHitArrowCells { { { 1, 0 }, { 1, 1 }, { 1, -1 }, { -1, 0 }, { -1, 1 },
    { -1, -1 }, { 0, 1 }, { 0, -1 } } };
// The standard sine and cosine take radians, while the angles here are worked out in degrees.
constexpr double kHitDegreesToRadians = 3.141592 / 180.0;

// The first three packets name a target and share a layout up to offset 24; 0x0117 names a cell
// and is read separately.
const SGamePacketRow kSkillDamageRows[] = {
    { 0x0114, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillDamage(packet); } },
    { 0x0115, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillDamageAt(packet); } },
    { 0x01DE, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillDamageEx(packet); } },
    { 0x0117, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvGroundSkill(packet); } },
};

// The setting is read at each call, so a change takes effect with the next effect created.
int HitEffect(int normal, int flagged)
{
    return g_clientState.IsMinimalEffectOn() ? flagged : normal;
}

// The effect of the sector the source faces on screen: (0, 90), [90, 180), [180, 270), the rest.
int HitSector(float angle, const std::array<int, 4>& effects)
{
    // Zero is outside this first range and falls through to the last entry, as do negative angles
    // and those from 270 up: 0 and 300 both give effects[3], 90 gives effects[1].
    if (angle > 0 && angle < 90) {
        return effects[0];
    }
    if (angle >= 90 && angle < 180) {
        return effects[1];
    }
    if (angle >= 180 && angle < 270) {
        return effects[2];
    }
    return effects[3];
}

// The hook may be unset, in which case the actor keeps its current action.
void HitSetAction(CGameActor& actor, int action)
{
    if (const auto& setAction = ActorStepHooks().setAction) {
        setAction(actor, action, 1);
    }
}

// The common part of the three target notices: the fields they share at the same offsets.
SSkillHitRecord HitRecord(const CPacketView& packet)
{
    // The source id at 4 is not part of the record, so each handler reads it itself. Damage,
    // level, hit count and action type are left for the handler to fill, since their offsets and
    // widths differ between the packets.
    SSkillHitRecord record;
    record.skillId = packet.U16(2);
    record.targetGid = static_cast<std::int32_t>(packet.U32(8));
    record.serverTime = static_cast<std::int32_t>(packet.U32(12));
    record.attackSpeed = static_cast<std::int32_t>(packet.U32(16));
    record.targetMotion = static_cast<std::int32_t>(packet.U32(20));
    return record;
}

} // namespace

// These records reach actors as a bare address in a message argument, so the sizes are pinned
// here: adding or widening a field stops the build until the receivers are looked at too.
static_assert(sizeof(SSkillHitRecord) == 44, "the skill-use record is eleven 32-bit values");
static_assert(sizeof(SSkillCellRecord) == 20, "the ground-skill record is five 32-bit values");

std::span<const SGamePacketRow> SkillDamagePacketRows()
{
    return kSkillDamageRows;
}

// Tries the actors first, then the world's skill objects. A skill object gets the message, but
// null is still returned, so callers treat that case as having no source actor and skip whatever
// needs one.
template <class Record> CGameActor* CGameMode::SendSkillRecord(std::uint32_t sourceId, int message, Record& record)
{
    if (CGameActor* source = AnyActor(sourceId)) {
        // The record is a local of the calling handler, so the receiver must not hold on to its
        // address.
        source->SendMsg(nullptr, message, ToArg(&record), 0, 0, 0);
        return source;
    }
    if (CGameObject* skill = m_world ? m_world->GetSkillByAID(sourceId) : nullptr) {
        skill->SendMsg(nullptr, message, ToArg(&record), 0, 0, 0);
    }
    return nullptr;
}

// Chooses between two presentations. A missing or non-monster source leads to the shout message,
// whose source argument may therefore be null; a monster never shouts and at most plays an act.
void CGameMode::ShoutOrPlayMonsterSkill(
    CGameActor* source, std::uint32_t sourceId, int skillId, std::int32_t level, bool playAct)
{
    if (!source || !IsMonsterUser(*source)) {
        SendMsg(kHitShoutMsg, skillId, ToArg(source), level, 0);
        return;
    }
    int flag = 0;
    // An action of -1 means there is none to play. The flag is filled by this call and only
    // matters together with the action.
    const int action = MonsterSkillAction(*source, skillId, flag);
    // Only actors of the actor list are switched, never the own character.
    if (playAct && action != -1 && sourceId != static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        PlayMonsterSkillAct(*source, action, flag);
    }
}

// The oldest layout in use here has a 16-bit damage at 24, with level, hit count and action type
// directly behind it.
void CGameMode::OnRecvSkillDamage(const CPacketView& packet)
{
    SSkillHitRecord record = HitRecord(packet);
    record.damage = packet.I16(24);
    record.level = packet.I16(26);
    record.hitCount = packet.I16(28);
    record.actionType = packet.U8(30);
    const std::uint32_t sourceId = packet.U32(4);
    CGameActor* source = SendSkillRecord(sourceId, AMSG_SKILL_ON_ACTOR, record);
    ShoutOrPlayMonsterSkill(source, sourceId, record.skillId, record.level, true);
}

// The cell at 24 and 26 pushes the remaining fields four bytes on, so damage is at 28 and the
// action type at 34. The last argument is false: a monster source gets the record but no act from
// here.
void CGameMode::OnRecvSkillDamageAt(const CPacketView& packet)
{
    SSkillHitRecord record = HitRecord(packet);
    record.cellX = packet.I16(24);
    record.cellY = packet.I16(26);
    record.damage = packet.I16(28);
    record.level = packet.I16(30);
    record.hitCount = packet.I16(32);
    record.actionType = packet.U8(34);
    const std::uint32_t sourceId = packet.U32(4);
    CGameActor* source = SendSkillRecord(sourceId, AMSG_SKILL_ON_ACTOR, record);
    ShoutOrPlayMonsterSkill(source, sourceId, record.skillId, record.level, false);
}

// Damage is 32 bits wide here, which moves level to 28, hit count to 30 and action type to 32. The
// order is fixed: record to the source, effects needing both actors, the source's action, effects
// on the target, then shout or act.
void CGameMode::OnRecvSkillDamageEx(const CPacketView& packet)
{
    const std::uint16_t skillId = packet.U16(2);
    const std::uint32_t sourceId = packet.U32(4);
    const std::uint32_t targetId = packet.U32(8);
    // This skill is dropped entirely when aimed at the own character, before any message or
    // effect.
    if (skillId == kHitIgnoredSkill && targetId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        return;
    }
    SSkillHitRecord record = HitRecord(packet);
    record.damage = packet.I32(24);
    record.level = packet.I16(28);
    record.hitCount = packet.I16(30);
    record.actionType = packet.U8(32);
    CGameActor* target = AnyActor(targetId);
    CGameActor* source = SendSkillRecord(sourceId, AMSG_SKILL_ON_ACTOR, record);
    // Source is also null when the record went to a skill object, so such hits skip this step but
    // can still get the target's effects below.
    if (target && source) {
        RunSkillDamageExFirst(skillId, *source, *target);
    }
    // Needs no target, so the source takes this action even if the target is unknown on this
    // client.
    if (source && skillId == kHitCastSkill) {
        HitSetAction(*source, 7);
    }
    if (target) {
        RunSkillDamageExSecond(skillId, record.level, source, *target);
    }
    ShoutOrPlayMonsterSkill(source, sourceId, skillId, record.level, true);
}

void CGameMode::RunSkillDamageExFirst(int skillId, CGameActor& source, CGameActor& target)
{
    // Ties the effect to the actor by its server id; the position stays empty and both cell
    // arguments are -1.
    const auto createAt = [this](const CGameActor& owner, int effectId, int delayMs) {
        CreateSkillEffect(owner.ServerId(), effectId, {}, -1, -1, delayMs);
    };
    switch (skillId) {
    case 662:
    case 768:
        // Using the skill on oneself shows nothing, since both references are then the same actor.
        if (&target != &source) {
            LaunchActorEffect(target, 372);
        }
        break;
    case 708:
        LaunchActorEffect(target, 92);
        HitSetAction(source, 7);
        break;
    case 749:
        // The two tests are separate, so only the own character shows this effect, as either side;
        // a use between two other actors shows none.
        if (&source == OwnPlayer()) {
            LaunchActorEffect(source, 1121);
        }
        if (&target == OwnPlayer()) {
            LaunchActorEffect(target, 1121);
        }
        break;
    case 2003:
        HitSetAction(source, 2);
        LaunchActorEffect(target, 183);
        break;
    case 2213:
        createAt(target, HitEffect(1413, 1534), 0);
        createAt(target, HitEffect(1414, 1535), 0);
        HitSetAction(source, 7);
        break;
    case 2454:
        LaunchActorEffect(source, 886);
        for (const int effectId : { 886, 894, 930 }) {
            LaunchActorEffect(target, effectId);
        }
        break;
    case 2477:
        // HitEffect cannot serve here because the sets differ in size: the source gets one effect
        // instead of two. In both sets the source starts at 200 ms and the target at 400 ms.
        if (g_clientState.IsMinimalEffectOn()) {
            createAt(source, 1498, 200);
            createAt(target, 1496, 400);
            createAt(target, 1497, 400);
        } else {
            createAt(source, 1360, 200);
            createAt(source, 1361, 200);
            createAt(target, 1358, 400);
            createAt(target, 1359, 400);
        }
        break;
    default:
        break;
    }
}

// The target is present, but source may be null, so each case that uses it must test it first.
void CGameMode::RunSkillDamageExSecond(int skillId, std::int32_t level, CGameActor* source, CGameActor& target)
{
    const auto createAt = [this](const CGameActor& owner, int effectId, int delayMs) {
        CreateSkillEffect(owner.ServerId(), effectId, {}, -1, -1, delayMs);
    };
    const auto play = [this](const char* wave) { PlaySkillWave(wave, {}); };
    // The sector effect the source faces (unless it has one already), then the target's.
    const auto facing = [&](const std::array<int, 4>& sectors, int flagOffset) {
        // The view angle turns the actor's direction into the one seen on screen. 300 + 100 = 400
        // wraps to 40 and lands in the first sector. The source is used without a test, so callers
        // check it beforehand.
        float angle = source->m_dirAngle + GetViewAngle();
        if (angle >= 360) {
            angle -= 360;
        }
        // The offset moves the chosen id to its minimal counterpart: with sector effect 1381 and
        // offset 141 that is 1522.
        const int effectId = HitSector(angle, sectors) + (g_clientState.IsMinimalEffectOn() ? flagOffset : 0);
        const auto& findEffect = GameModeHooks().findEffect;
        // Without the lookup hook there is no telling whether the effect is already there, so it
        // is created each time.
        if (!findEffect || !findEffect(source->ServerId(), effectId)) {
            createAt(*source, effectId, 200);
        }
    };
    switch (skillId) {
    case 141:
        // Any other level shows nothing for this skill.
        if (level == -1) {
            LaunchActorEffect(target, 129);
        }
        break;
    case 731:
    case 2008:
        // Leaves the whole case, so without a source the target's effects and the sound are
        // skipped as well.
        if (!source) {
            break;
        }
        facing({ 1381, 1380, 1383, 1382 }, 141);
        if (g_clientState.IsMinimalEffectOn()) {
            createAt(target, 1520, 350);
        } else {
            createAt(target, 1378, 350);
            createAt(target, 1379, 350);
        }
        play(kHitBlazeWave);
        break;
    case 5004:
        if (!source) {
            break;
        }
        facing({ 1389, 1388, 1391, 1390 }, 139);
        if (g_clientState.IsMinimalEffectOn()) {
            createAt(target, 1526, 350);
        } else {
            createAt(target, 1386, 350);
            createAt(target, 1387, 350);
        }
        play(kHitBlazeWave);
        break;
    case 2204: {
        // Spreads three effects around the target by a common angle step. A draw of 2 gives (2 +
        // 8) * 10 = 100, placing them at 0, 100 and 200 degrees, each at a radius of its own: a
        // draw of 4 puts one 9 units away.
        const int step = (DrawSkillRandom(5) + 8) * 10;
        for (int i = 0; i < 3; ++i) {
            const double radius = DrawSkillRandom(10) + 5;
            const double turn = i * step * kHitDegreesToRadians;
            const std::array<float, 3> at { target.m_pos[0] + static_cast<float>(radius * std::cos(turn)),
                target.m_pos[1], target.m_pos[2] + static_cast<float>(radius * std::sin(turn)) };
            const int k = DrawSkillRandom(3);
            // The draw is added to the base id to vary the look: with k at 1 this is 1444, or 1541
            // under the minimal setting. The actor id is 0 because the effect is placed by
            // position.
            CreateSkillEffect(0, HitEffect(1443, 1540) + k, at, -1, -1, 0);
        }
        break;
    }
    case 2238:
        play("effect\\hunter_shockwavetrap.wav");
        LaunchActorEffect(target, 146);
        break;
    case 2239:
        LaunchActorEffect(target, 585);
        play("effect\\hunter_landmine.wav");
        break;
    case 2253:
        LaunchActorEffect(target, 583);
        play(kHitBlazeWave);
        break;
    case 2254:
        LaunchActorEffect(target, 135);
        play("effect\\ef_frostdiver.wav");
        break;
    case 2259:
        LaunchActorEffect(target, 583);
        LaunchActorEffect(target, 49);
        play(kHitBlazeWave);
        break;
    case 2261:
        // Four delayed pairs are scattered near the target, each at one freshly drawn spot,
        // besides the pair placed on the target itself after the loop.
        for (const int delayMs : { 90, 180, 270, 360 }) {
            int a = DrawSkillRandom(3) * 5;
            int b = DrawSkillRandom(3) * 5;
            const int quadrant = DrawSkillRandom(4);
            // Keeps a pair out of the far corner: when both offsets are 10, one of them, picked at
            // random, is cut to 5.
            if (a == 10 && b == 10) {
                (DrawSkillRandom(2) == 0 ? a : b) = 5;
            }
            // Quadrant 0 flips a, 1 flips b, 2 flips both and 3 flips neither: offsets 10 and 5
            // with quadrant 2 become -10 and -5.
            if (quadrant == 0 || quadrant == 2) {
                a = -a;
            }
            if (quadrant == 1 || quadrant == 2) {
                b = -b;
            }
            const std::array<float, 3> at { target.m_pos[0] + static_cast<float>(a), target.m_pos[1],
                target.m_pos[2] + static_cast<float>(b) };
            CreateSkillEffect(0, HitEffect(1355, 1490), at, -1, -1, delayMs);
            CreateSkillEffect(0, HitEffect(1356, 1491), at, -1, -1, delayMs);
        }
        createAt(target, HitEffect(1355, 1490), 0);
        createAt(target, HitEffect(1356, 1491), 0);
        play(kHitBlazeWave);
        break;
    case 2304:
        createAt(target, HitEffect(1312, 1463), 0);
        createAt(target, HitEffect(1313, 1464), 0);
        break;
    case 2481:
        play(kHitBlazeWave);
        LaunchActorEffect(target, 901);
        break;
    default:
        break;
    }
}

// The cell gives x and z, the terrain gives the height between them. Without a world or its
// terrain data the height stays 0.
std::array<float, 3> CGameMode::CellGroundPoint(std::int32_t cellX, std::int32_t cellY) const
{
    std::array<float, 3> point {};
    CellToWorld(cellX, cellY, point[0], point[2]);
    if (const C3dAttr* attr = m_world ? m_world->Attr() : nullptr) {
        point[1] = attr->GetHeight(point[0], point[2]);
    }
    return point;
}

// The source gets the record first, whoever it is; effects follow by kind of source. Actors are
// looked up directly here, so a skill object with this id receives nothing, unlike with the target
// notices.
void CGameMode::OnRecvGroundSkill(const CPacketView& packet)
{
    SSkillCellRecord record;
    record.skillId = packet.U16(2);
    record.unused = static_cast<std::int32_t>(packet.U32(14));
    record.level = packet.I16(8);
    record.cellX = packet.I16(10);
    record.cellY = packet.I16(12);
    const std::uint32_t sourceId = packet.U32(4);
    CGameActor* source = AnyActor(sourceId);
    if (source) {
        source->SendMsg(nullptr, AMSG_SKILL_ON_CELL, ToArg(&record), 0, 0, 0);
    }
    // Both cells were read as 16-bit values, so narrowing them back loses nothing.
    const auto cellX = static_cast<std::int16_t>(record.cellX);
    const auto cellY = static_cast<std::int16_t>(record.cellY);
    // A monster's ground skill sends no shout, and only these two ids go on to effects; for any
    // other id the record sent above is all that happens.
    if (source && IsMonsterUser(*source)) {
        int flag = 0;
        MonsterSkillAction(*source, record.skillId, flag);
        if (record.skillId == 712) {
            LaunchActorEffect(*source, 409);
        } else if (record.skillId == 736) {
            RunGroundSkill(record.skillId, record.level, source, cellX, cellY);
        }
        return;
    }
    // Sent even when the source is unknown, in which case its argument is null.
    SendMsg(kHitShoutMsg, record.skillId, ToArg(source), record.level, 0);
    RunGroundSkill(record.skillId, record.level, source, cellX, cellY);
}

// The source may be null: launch then yields null and creates nothing, while effects on the ground
// and sounds go on without it.
void CGameMode::RunGroundSkill(
    int skillId, std::int32_t level, CGameActor* source, std::int16_t cellX, std::int16_t cellY)
{
    const SGameModeHooks& hooks = GameModeHooks();
    const auto play = [this](const char* wave) { PlaySkillWave(wave, {}); };
    const auto launch = [source](int effectId) { return source ? LaunchActorEffect(*source, effectId) : nullptr; };
    const auto ground = [&](int effectId, int lifeMs) {
        // Without the hook ground effects are silently left out.
        if (hooks.launchDummyEffect) {
            hooks.launchDummyEffect(CellGroundPoint(cellX, cellY), effectId, lifeMs);
        }
    };
    // Expects a real effect, so callers test what launch returned first. The aim record is a
    // local, valid only while the message is handled.
    const auto aimAtCell = [&](CGameObject* effect) {
        const SEffectTargetRecord aim { CellGroundPoint(cellX, cellY), {} };
        effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&aim), 0, 0, 0);
    };
    switch (skillId) {
    case 47:
        // Sends nine arrows: one from the source to its own position, then one to each neighbour
        // of the aimed cell. For cell (10, 20) the step (1, -1) ends at (11, 19).
        if (!source || !hooks.launchArrowEffect) {
            break;
        }
        hooks.launchArrowEffect(source->m_pos, source->m_pos, kHitArrowSpeed);
        for (const auto& [dx, dy] : kHitArrowCells) {
            hooks.launchArrowEffect(source->m_pos, CellGroundPoint(cellX + dx, cellY + dy), kHitArrowSpeed);
        }
        break;
    case 362:
        play("effect\\바실리카.wav");
        break;
    case 369:
        play("effect\\가스펠.wav");
        break;
    case 541:
        ground(622, 200);
        break;
    // Skill 736 also gets here for monster sources, which the handler lets through for this id
    // alone.
    case 736:
    case 2449: {
        play("effect\\S사이킥웨이브.wav");
        launch(886);
        const std::array<float, 3> at = CellGroundPoint(cellX, cellY);
        // Level 3 gives 5 rounds, with delays of 0, 500, 1000, 1500 and 2000 ms. A level of -2 or
        // less gives none, which keeps the loop from running on a negative count.
        const int rounds = std::clamp(level + 2, 0, kHitMaxLevelRounds);
        for (int k = 0; k < rounds; ++k) {
            CreateSkillEffect(0, HitEffect(1288, 1454), at, -1, -1, 500 * k);
            CreateSkillEffect(0, HitEffect(1289, 1455), at, -1, -1, 500 * k);
        }
        break;
    }
    case 739:
    case 2450:
        launch(886);
        play("effect\\S클라우드킬.wav");
        break;
    case 2203:
        ground(726, 310);
        break;
    case 2301:
        play("effect\\chaospanic.wav");
        break;
    case 2302:
        play("effect\\maelstrom.wav");
        break;
    case 2303:
        play("effect\\bloodylust.wav");
        break;
    case 2317:
        launch(886);
        for (int i = 0; i < 3; ++i) {
            ground(366, 210);
        }
        play("effect\\LG_OVERBRAND.wav");
        break;
    case 2417:
        // The aim, the shake message and the sound all depend on the effect having been launched,
        // so an unknown source leaves this skill without any of them.
        if (CGameObject* effect = launch(863)) {
            aimAtCell(effect);
            SendMsg(kHitShakeMsg, 0, 0, 0, 0);
            play("effect\\invisibility.wav");
        }
        break;
    case 2422:
        // Played before the launch is tried, so it is heard even when there is no source to carry
        // the effect.
        play("effect\\안식의자장가.wav");
        if (CGameObject* effect = launch(858)) {
            aimAtCell(effect);
        }
        break;
    case 2446:
        play("effect\\G가시나무덫.wav");
        launch(886);
        ground(927, 150);
        break;
    case 2483:
        play("effect\\G가시나무덫.wav");
        ground(915, 150);
        break;
    case 2518:
        launch(886);
        ground(886, 300);
        ground(885, 200);
        ground(899, 999);
        play("effect\\SR_RIDEINLIGHTNING.wav");
        break;
    case 2587:
        if (source) {
            // Passes both the actor's id and its current position, where the other effects created
            // here give one or the other.
            CreateSkillEffect(source->ServerId(), 1232, source->m_pos, -1, -1, 0);
        }
        break;
    default:
        break;
    }
}
