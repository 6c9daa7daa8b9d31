/*
 * Turns a skill casting packet into what the player sees while a cast runs. OnRecvSkillCastingEx
 * unpacks the fields and hands them to StartSkillCasting, which finds the caster, writes the chat
 * line, and then drives the cast bar, the effects, the caster's state and the aiming, in that
 * order. A cast time of zero ends most of this early, and an unknown caster ends it at once.
 * Effects go either through the hooks of the game mode, which may be unset, or through messages to
 * the actors. The account id, party and effect option come from g_clientState.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/itemuseeffect.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "state/actorview.h"
#include "state/clientstate.h"
#include "world/view.h"
#include "world/world.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int kSkillShoutMsg = 86; // game mode: the skill's name over the caster
constexpr int kGroundScopeTimeMsg = 115;
constexpr int kGroundScopeSkillMsg = 117;
constexpr std::uint32_t kCastLineColor = 0x00FFFF;
constexpr int kOwnCastKind = 15;
constexpr int kPartyCastKind = 16;
constexpr int kPartyCasterMsg = 1612;
constexpr int kTargetMsg = 1624;
constexpr int kSkillMsg = 1625;
constexpr int kUnknownNameMsg = 1604;
// Upper bound for one piece of the chat line, not for the whole: caster, target and skill pieces
// together can reach 765 bytes.
constexpr std::size_t kLinePieceBytes = 255;
constexpr int kNoWaitSkill = 2564;
constexpr int kNoWaitEffect = 1140;
constexpr int kLookSkill = 73;
constexpr int kAlwaysCastSkill = 271;
constexpr int kFrozenSkillA = 57;
constexpr int kFrozenSkillB = 62;
constexpr int kTargetWarningEffect = 60;
constexpr int kMonsterSpeedSkill = 193;
constexpr int kProcessStateKind = 96;
constexpr std::uint32_t kProcessExtraMs = 1000;
constexpr int kLinkSkill = 490;
constexpr int kLinkEffect = 539;
constexpr int kAimedSkill = 2259;
constexpr int kAimedEffect = 787;
constexpr int kSwapSkill = 2204;
constexpr int kSwapEffect = 1448;
constexpr int kAngleSkill = 2261;
constexpr int kHealSkill = 2464;
constexpr int kHealEffect = 216;

const SGamePacketRow kCastingRows[] = {
    { 0x0B1A, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCastingEx(packet); } },
};

// Skills 57 and 62 get no cast bar, no casting effects and no shout. ApplySkillCastingState holds
// the caster's motion for the cast time instead, so the callers must test this before each of
// those steps.
bool IsFrozenCast(int skillId)
{
    return skillId == kFrozenSkillA || skillId == kFrozenSkillB;
}

// An effect of the effect manager (null when none was made), given the casting time as its
// lifetime when asked.
CEffect* CreateEffect(std::uint32_t ownerId, int effectId, const std::array<float, 3>& position, float lifeMs)
{
    const SGameModeHooks& hooks = GameModeHooks();
    CEffect* effect = hooks.createEffect ? hooks.createEffect(ownerId, effectId, position, -1, -1) : nullptr;
    // A lifetime of 0 means that none is set, so callers pass 0 to leave the effect's duration
    // alone.
    if (effect && lifeMs > 0 && hooks.setEffectLifeTime) {
        hooks.setEffectLifeTime(*effect, lifeMs);
    }
    return effect;
}

// The base effect of the four-way skill by the caster's angle on screen.
int AngleEffect(float angle)
{
    // The lower bound is exclusive here: an angle of exactly 0 falls through to 1351, together
    // with 270 and above. For example, 45 gives 1349, 90 gives 1347 and 180 gives 1353.
    if (angle > 0 && angle < 90) {
        return 1349;
    }
    if (angle >= 90 && angle < 180) {
        return 1347;
    }
    if (angle >= 180 && angle < 270) {
        return 1353;
    }
    return 1351;
}

// Maps a result of AngleEffect to its counterpart for the effect-variant option. The default
// branch serves 1351, the one base without a case of its own.
int AngleVariant(int base)
{
    switch (base) {
    case 1349: return 1487;
    case 1347: return 1486;
    case 1353: return 1489;
    default: return 1488;
    }
}

// The effects a skill adds to its casting: created for the caster (with the casting time as
// lifetime where marked), a pair in the variant when the effect-variant option is on.
struct SCastExtra {
    int skillId;
    // An id of 0 marks an empty slot, which the loop in StartSkillCastingEffects skips; skill 2204
    // uses just one slot.
    std::array<int, 2> normal;
    std::array<int, 2> variant;
    // When false, the effect is created with lifetime 0, which leaves its duration unset.
    bool lifetime;
};
constexpr SCastExtra kCastExtras[] = {
    { 2204, { 1446, 0 }, { 1543, 0 }, true },
    { 2213, { 1415, 1421 }, { 1536, 1539 }, true },
    { 2217, { 1277, 1261 }, { 1440, 1431 }, true },
    { 2477, { 1422, 1423 }, { 1499, 1500 }, true },
};

// The effects placed on the target cell's ground, without an owner.
struct SCellExtra {
    int skillId;
    int normal;
    int variant;
};
// Skills 736 and 2449 share one pair of effects. The ids are looked up by a full scan, so a second
// row for the same skill would add a second effect.
constexpr SCellExtra kCellExtras[] = { { 736, 1290, 1456 }, { 2449, 1290, 1456 }, { 2447, 1284, 1452 } };

} // namespace

std::span<const SGamePacketRow> CastingPacketRows()
{
    return kCastingRows;
}

// The fields lie unaligned and back to back: ids at 2 and 6, cell at 10 and 12, skill at 14,
// attribute at 16, cast time at 20, quiet flag at 24. The value at 25 is passed on, but
// StartSkillCasting leaves that parameter unnamed and does not use it.
void CGameMode::OnRecvSkillCastingEx(const CPacketView& packet)
{
    StartSkillCasting(packet.U32(2), packet.U32(6), packet.I16(10), packet.I16(12), packet.U16(14), packet.I32(16),
        packet.U32(20), packet.U8(24), packet.I32(25));
}

// The own account id is answered by OwnPlayer and not by a search of the world, so it resolves
// without m_world too. Other ids need a world; the result may be null and callers must test it.
CGameActor* CGameMode::AnyActor(std::uint32_t id) const
{
    if (id == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        return OwnPlayer();
    }
    return m_world ? AsGameActor(m_world->GetAnyActorByAID(id)) : nullptr;
}

// Without a view the angle is 0, so the four-way skill then depends on the caster's direction
// alone.
float CGameMode::GetViewAngle() const
{
    return m_view ? m_view->Yaw() : 0.0f;
}

// Runs the whole casting sequence for one packet. The steps up to the zero-time exit also apply to
// instant casts; what follows assumes a running cast, with skill 271 as the exception that goes on
// even at 0 ms.
void CGameMode::StartSkillCasting(std::uint32_t casterId, std::uint32_t targetId, std::int16_t cellX,
    std::int16_t cellY, std::uint16_t skillId, std::int32_t attribute, std::uint32_t castMs, std::uint8_t quiet,
    std::int32_t)
{
    CGameActor* caster = AnyActor(casterId);
    if (!caster) {
        return;
    }
    CGameActor* target = AnyActor(targetId);
    // Comes before the early exits so that instant casts are announced too. An id that resolves to
    // no actor is passed as null, which leaves the target piece out of the line.
    ShowSkillCastingChatLine(casterId, target ? &targetId : nullptr, skillId, quiet);
    // An instant cast of this skill keeps a single effect 1140 on the caster: a running one is
    // restarted, and a new one is created just when none is found. If one runs but the restart
    // hook is unset, it is left as it is.
    if (skillId == kNoWaitSkill && castMs == 0) {
        const SGameModeHooks& hooks = GameModeHooks();
        CEffect* running = hooks.findEffect ? hooks.findEffect(casterId, kNoWaitEffect) : nullptr;
        if (running && hooks.restartEffect) {
            hooks.restartEffect(*running);
        } else if (!running) {
            CreateEffect(casterId, kNoWaitEffect, caster->m_pos, 0);
        }
        return;
    }
    // Placed before the zero-time exit, so the caster turns and shouts even when this skill has no
    // cast time. A caster targeting itself does not turn, as there is no direction to face.
    if (skillId == kLookSkill) {
        if (target && target != caster) {
            caster->LookAt(target->m_pos[0], target->m_pos[2]);
        }
        SendMsg(kSkillShoutMsg, kLookSkill, ToArg(caster), 0, 0);
    }
    if (castMs == 0 && skillId != kAlwaysCastSkill) {
        return;
    }
    // Start values handed to the lookup, which is given the attribute and the caster's display job
    // as well as the skill. The action is then set on the caster, and the effect id goes to
    // StartSkillCastingEffects.
    int effectId = -1;
    int action = 0;
    g_clientState.GetSkillCastInfo(skillId, effectId, action, attribute, caster->GetDisplayJob());
    if (const auto& setAction = ActorStepHooks().setAction) {
        setAction(*caster, action, 1);
    }
    if (!IsFrozenCast(skillId)) {
        caster->SendMsg(nullptr, AMSG_CAST_BAR, static_cast<std::intptr_t>(castMs), 0, 0, 0);
    }
    StartSkillCastingEffects(*caster, casterId, cellX, cellY, skillId, castMs, effectId);
    if (!IsFrozenCast(skillId)) {
        // Just the display job is filled in, as the monster test is made on a view and not on the
        // actor itself.
        SActorView view;
        view.displayJob = caster->GetDisplayJob();
        if (!CClientState::IsMonsterActor(&view)) {
            // Skills 334 and 335 send the target's id along with the shout; other skills send 0 in
            // its place.
            const bool namesTarget = skillId == 334 || skillId == 335;
            SendMsg(kSkillShoutMsg, skillId, ToArg(caster), namesTarget ? static_cast<std::intptr_t>(targetId) : 0, 0);
        } else {
            int monsterAction = 0;
            int flag = 0;
            g_clientState.GetMonsterSkillInfo(g_clientState.GetJobName(view.displayJob, -1), skillId, monsterAction, flag);
            const SActorStepHooks& steps = ActorStepHooks();
            if (monsterAction != -1 && steps.playActIndex) {
                // Turns a 1-based action number into the first index of its block of eight: action
                // 1 gives 0, action 3 gives 16. A monsterAction of -1 means there is nothing to
                // play.
                steps.playActIndex(*caster, monsterAction * 8 - 8, 1, flag == 0 ? 1 : 0);
            }
            if (monsterAction != -1 && skillId == kMonsterSpeedSkill && steps.setMotionSpeed) {
                // The division is done in whole numbers before the conversion, so 1000 ms gives
                // 3.0 and not 3.33.
                steps.setMotionSpeed(*caster, static_cast<float>(castMs / 300));
            }
        }
    }
    // State and aiming apply to monsters and frozen casts as well, so they stay outside the branch
    // above.
    ApplySkillCastingState(*caster, skillId, castMs);
    AimSkillCasting(*caster, target, targetId, skillId, cellX, cellY, castMs);
}

// Writes one line for casts of the player or of party members; other casters are dropped. A quiet
// value of exactly 1 suppresses the line, while other values let it through.
void CGameMode::ShowSkillCastingChatLine(
    std::uint32_t casterId, const std::uint32_t* targetId, std::uint16_t skillId, std::uint8_t quiet)
{
    if (quiet == 1) {
        return;
    }
    const bool own = casterId == static_cast<std::uint32_t>(g_clientState.m_accountId);
    if (!own && !g_clientState.IsPartyMember(static_cast<int>(casterId), true)) {
        return;
    }
    // An actor whose name is empty is shown with the text of message 1604, so the line has no gap.
    const auto nameOf = [this](std::uint32_t id) {
        std::string name = GetActorName(id);
        return name.empty() ? std::string(GetMsgString(kUnknownNameMsg)) : name;
    };
    // The pieces are joined in the order caster, target, skill. The caster is named just for party
    // members, since the player's own line has its own chat kind.
    std::string line;
    if (!own) {
        line += CutAtCharacter(FormatMsg(kPartyCasterMsg, nameOf(casterId)), kLinePieceBytes);
    }
    if (targetId) {
        line += CutAtCharacter(FormatMsg(kTargetMsg, nameOf(*targetId)), kLinePieceBytes);
    }
    line += CutAtCharacter(FormatMsg(kSkillMsg, GetSkillName(skillId)), kLinePieceBytes);
    m_host.AddChatLineOfKind(line, kCastLineColor, own ? kOwnCastKind : kPartyCastKind);
}

// Starts the looked-up effect first, then the extras from the two tables, then the skills with
// special handling. The three parts are independent, so one skill can take part in several: 2204,
// for instance, gets its extras here on top of the effect from the lookup.
void CGameMode::StartSkillCastingEffects(CGameActor& caster, std::uint32_t casterId, std::int16_t cellX,
    std::int16_t cellY, std::uint16_t skillId, std::uint32_t castMs, int effectId)
{
    if (IsFrozenCast(skillId)) {
        return;
    }
    const SGameModeHooks& hooks = GameModeHooks();
    // Registered ids are created through the effect hook at the caster's position; the rest are
    // sent to the caster as a message. That message carries the cast time divided by 16, so 1000
    // ms becomes 62.
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
        CreateEffect(casterId, effectId, caster.m_pos, 0);
    } else {
        caster.SendMsg(nullptr, AMSG_EFFECT_A, effectId, static_cast<std::intptr_t>(castMs / 16), 0, 0);
    }
    const auto life = static_cast<float>(castMs);
    for (const SCellExtra& extra : kCellExtras) {
        if (extra.skillId == skillId) {
            // The cell gives x and z; the height comes from the ground attributes. Without a world
            // or its attributes the height stays 0.
            std::array<float, 3> ground {};
            CellToWorld(cellX, cellY, ground[0], ground[2]);
            if (const C3dAttr* attr = m_world ? m_world->Attr() : nullptr) {
                ground[1] = attr->GetHeight(ground[0], ground[2]);
            }
            CreateEffect(0, g_clientState.IsMinimalEffectOn() ? extra.variant : extra.normal, ground, life);
        }
    }
    for (const SCastExtra& extra : kCastExtras) {
        if (extra.skillId == skillId) {
            for (const int id : g_clientState.IsMinimalEffectOn() ? extra.variant : extra.normal) {
                if (id != 0) {
                    // The position is left at zero here; the effect is tied to the caster through
                    // the owner id.
                    CreateEffect(casterId, id, {}, extra.lifetime ? life : 0);
                }
            }
        }
    }
    switch (skillId) {
    case 2032: LaunchActorEffect(caster, 768); break;
    case 2206: LaunchActorEffect(caster, 803); break;
    case kAngleSkill: {
        // The caster's direction plus the camera's yaw gives the angle on screen. One subtraction
        // is enough for sums below 720: 300 + 100 = 400 becomes 40, which selects base 1349.
        float angle = caster.m_dirAngle + GetViewAngle();
        if (angle >= 360) {
            angle -= 360;
        }
        const int base = AngleEffect(angle);
        // For a base of 1349 the normal set is 1349, 1350, 1384 and 1385, and the variant set is
        // 1487, 1492 and 1493. The variant's trailing 0 just fills the array and is skipped below.
        const std::array<int, 4> normal { base, base + 1, 1384, 1385 };
        const std::array<int, 4> variant { AngleVariant(base), 1492, 1493, 0 };
        for (const int id : g_clientState.IsMinimalEffectOn() ? variant : normal) {
            if (id != 0) {
                CreateEffect(casterId, id, {}, 0);
            }
        }
        break;
    }
    case kHealSkill:
        if (g_SoundMgr) {
            SWaveRequest wave;
            wave.waveName = kHealWave;
            g_SoundMgr->PlayWave(wave);
        }
        if (CGameObject* effect = LaunchActorEffect(caster, kHealEffect)) {
            // The launched effect needs a start message with a position, here the caster's own.
            // The record lives on the stack, so its address is good for the duration of this call.
            const SEffectTargetRecord at { caster.m_pos, {} };
            effect->SendMsg(&caster, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
        }
        break;
    default: break;
    }
}

// Sets the lasting state some skills put on the caster; skills without a case change nothing. It
// runs for frozen casts too, and this is the step where they take effect.
void CGameMode::ApplySkillCastingState(CGameActor& caster, std::uint16_t skillId, std::uint32_t castMs)
{
    switch (skillId) {
    case kFrozenSkillA:
    case kFrozenSkillB:
        caster.m_motionHeld = 1;
        // The hold ends at an absolute time on the millisecond clock, not after a countdown, so
        // castMs must be added to the current time.
        caster.m_holdUntil = plat::Ms32() + castMs;
        break;
    case 261:
    case 1015: caster.SetProcessState(kProcessStateKind, 0, 0, kProcessStateKind, 0, false, 0, false); break;
    // Unlike the two cases above, this one passes true and a duration: the cast time plus 1000 ms,
    // so a cast of 2000 ms gives 3000.
    case 268:
        caster.SetProcessState(kProcessStateKind, 0, 0, kProcessStateKind, 0, true, castMs + kProcessExtraMs, false);
        break;
    case 401:
        caster.SetProcessState(kProcessStateKind, 0, 0, kProcessStateKind, 0, false, 0, false);
        LaunchActorEffect(caster, 402);
        break;
    case 2217:
        for (const int effectId : { 735, 737, 736, 738 }) {
            caster.SendMsg(nullptr, AMSG_EFFECT_FORWARD, effectId, 1, 0, 0);
        }
        break;
    default: break;
    }
}

// Turns the caster and marks the goal of the cast. A target id of 0 means a cast on the ground
// cell; otherwise the resolved target is used, and the cell is ignored.
void CGameMode::AimSkillCasting(CGameActor& caster, CGameActor* target, std::uint32_t targetId,
    std::uint16_t skillId, std::int16_t cellX, std::int16_t cellY, std::uint32_t castMs)
{
    if (targetId == 0) {
        float x = 0;
        float z = 0;
        CellToWorld(cellX, cellY, x, z);
        caster.LookAt(x, z);
        const auto& createScope = GameModeHooks().createGroundScope;
        // The local pointer owns the scope until the world takes it over. Without a world, the
        // scope is destroyed on return and no marker appears.
        std::unique_ptr<CGameObject> scope = createScope ? createScope() : nullptr;
        if (scope && m_world) {
            scope->SendMsg(&caster, AMSG_EFFECT_OWNER, caster.m_gid, 0, 0, 0);
            scope->SendMsg(&caster, AMSG_EFFECT_START, cellX, cellY, 0, 0);
            // An absolute end time is sent, not the length of the cast. The four messages must
            // come before std::move, which leaves the local pointer empty.
            scope->SendMsg(&caster, kGroundScopeTimeMsg, static_cast<std::intptr_t>(plat::Ms32() + castMs), 0, 0, 0);
            scope->SendMsg(&caster, kGroundScopeSkillMsg, skillId, 0, 0, 0);
            m_world->AddObject(std::move(scope));
        }
        return;
    }
    // Here the target id is not 0 but may belong to no known actor. That case and a cast on
    // oneself need neither turning nor a warning.
    if (!target || target == &caster) {
        return;
    }
    if (CClientState::IsJob6018To6052(target->GetDisplayJob()) || target->m_objectType == 9) {
        // On a fight map the target is set for any skill; elsewhere friend-target skills are left
        // out. Both apply just to targets with a job in the tested range or of object type 9.
        if (OnFightMap() || !IsFriendTargetSkill(skillId)) {
            caster.SendMsg(nullptr, AMSG_SET_TARGET, static_cast<std::intptr_t>(targetId), 0, 0, 0);
        }
    }
    caster.LookAt(target->m_pos[0], target->m_pos[2]);
    // The same division by 16 as for the caster's effect message: 1600 ms gives 100.
    const auto warning = static_cast<std::intptr_t>(castMs / 16);
    target->SendMsg(nullptr, AMSG_EFFECT_B, kTargetWarningEffect, warning, 0, 0);
    switch (skillId) {
    case kLinkSkill: LaunchEffectOnActor(kLinkEffect, &caster, target); break;
    case kAimedSkill:
        if (CGameObject* effect = LaunchActorEffect(caster, kAimedEffect)) {
            // The effect is launched on the caster, but its start record holds the target's
            // position.
            const SEffectTargetRecord at { target->m_pos, {} };
            effect->SendMsg(&caster, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
        }
        break;
    case kSwapSkill:
        // The off message must precede the new one: effect 60 was just sent through the same
        // AMSG_EFFECT_B slot, and sending them the other way round would switch off effect 1448.
        target->SendMsg(nullptr, AMSG_EFFECT_B_OFF, 0, 0, 0, 0);
        target->SendMsg(nullptr, AMSG_EFFECT_B, kSwapEffect, warning, 0, 0);
        break;
    default: break;
    }
}

