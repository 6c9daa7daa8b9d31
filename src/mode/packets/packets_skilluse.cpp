/*
 * Plays out a used skill on screen: the name over the user, the motion, the turn toward the
 * target, and then the effects. Both packet forms lead to OnRecvSkillUse, which gathers the user,
 * target and ground object in one SSkillUseContext and passes it through the steps. A skill with a
 * row of its own is run by that row, and the rest go to the script effects. The skill lists at the
 * top are folded at compile time into one table of bits.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/skillrow.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "state/actorview.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int kUseSkillShoutMsg = 86; // game mode: the skill's name over the user
constexpr int kUseUnclampedSkill = 9;
constexpr int kUseHomunVanishSkill = 244;
constexpr int kUseHomunInfoWnd = 113;
constexpr int kUseSkillListWnd = 114;
constexpr int kUseDefaultMotion = 7;
constexpr std::array kUseStandUpSkills { 249, 8220 };
constexpr std::array kUseTargetShoutSkills { 334, 335 };
constexpr std::array kUseNoMotionSkills { 263, 272, 273, 371, 2327, 2328, 2329, 2579 };
constexpr std::array kUseGroundObjectSkills { 124, 131, 2573 };
constexpr std::array kUseCellTargetSkills { 12, 18, 21, 70, 79, 83, 85, 89, 110, 478, 723, 733, 769, 5006, 5028, 5042 };

// What the lists above say of a skill, as bits of one byte per skill id: a crowd's skill
// packets ask every list for every skill, and one read answers them all.
enum EUseTrait : std::uint8_t {
    kUseStandsUp = 1,
    kUseShoutsTarget = 2,
    kUseNoMotion = 4,
    kUseGroundObject = 8,
    kUseCellTarget = 16,
};

// Up to the highest listed id; a higher one fails to compile.
constexpr auto kUseTraits = [] {
    // The size is the highest listed id, 8220, plus one. Because the table is built at compile
    // time, at() turns an id beyond it into a build error.
    std::array<std::uint8_t, 8221> traits {};
    const auto mark = [&traits](const auto& skills, EUseTrait trait) {
        for (const int skill : skills) {
            traits.at(static_cast<std::size_t>(skill)) |= trait;
        }
    };
    mark(kUseStandUpSkills, kUseStandsUp);
    mark(kUseTargetShoutSkills, kUseShoutsTarget);
    mark(kUseNoMotionSkills, kUseNoMotion);
    mark(kUseGroundObjectSkills, kUseGroundObject);
    mark(kUseCellTargetSkills, kUseCellTarget);
    return traits;
}();

bool UseHas(int skillId, EUseTrait trait)
{
    // A negative id becomes a very large slot number, so the one size check rejects it as well.
    const auto slot = static_cast<std::size_t>(skillId);
    return slot < kUseTraits.size() && (kUseTraits[slot] & trait) != 0;
}

const SGamePacketRow kSkillUseRows[] = {
    { 0x011A,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvSkillUse(packet.U16(2), packet.I16(4), packet.U32(10), packet.U32(6), packet.U8(14));
        } },
    { 0x09CB,
        [](CGameMode& mode, const CPacketView& packet) {
            // The level is 32 bits wide in this form and 16 in the other, so each field after it
            // sits two bytes later. In both forms the target comes before the user, while the call
            // takes the user first.
            mode.OnRecvSkillUse(packet.U16(2), packet.I32(4), packet.U32(12), packet.U32(8), packet.U8(16));
        } },
};

SActorView UseViewOf(const CGameActor& actor)
{
    SActorView view;
    view.aid = actor.m_gid;
    view.charId = static_cast<int>(actor.CharId());
    view.objectKind = actor.ObjectKind();
    view.job = actor.m_job;
    view.displayJob = actor.GetDisplayJob();
    view.guildId = actor.GetGuildId();
    view.x = actor.m_pos[0];
    view.height = actor.m_pos[1];
    view.z = actor.m_pos[2];
    view.facingDegrees = actor.m_dirAngle;
    return view;
}

} // namespace

std::span<const SGamePacketRow> SkillUsePacketRows()
{
    return kSkillUseRows;
}

// The test gets a view with only the display job filled in.
bool CGameMode::IsMonsterUser(const CGameActor& actor)
{
    SActorView view;
    view.displayJob = actor.GetDisplayJob();
    return CClientState::IsMonsterActor(&view);
}

// Returns -1 if the lookup leaves action untouched, which the caller takes as no table entry for
// this job and skill.
int CGameMode::MonsterSkillAction(const CGameActor& monster, int skillId, int& flag) const
{
    int action = -1;
    flag = 0;
    g_clientState.GetMonsterSkillInfo(g_clientState.GetJobName(monster.GetDisplayJob(), -1), skillId, action, flag);
    return action;
}

void CGameMode::PlayMonsterSkillAct(CGameActor& monster, int action, int flag)
{
    // A table action of 0 would give a negative act index.
    const auto& playActIndex = ActorStepHooks().playActIndex;
    // Table actions count from 1 in steps of eight acts: action 1 gives index 0, and action 3
    // gives 3 * 8 - 8 = 16.
    if (action > 0 && playActIndex) {
        playActIndex(monster, action * 8 - 8, 1, flag == 0 ? 1 : 0);
    }
}

// Turns the user by the first rule that fits: toward the ground object, the target cell, or the
// target actor. It needs ground and target filled in already.
void CGameMode::TurnSkillUser(const SSkillUseContext& use)
{
    if (!use.user) {
        return;
    }
    // If the ground object was not found, the user keeps its direction and the rules below are not
    // tried.
    if (use.skillId == 124 || use.skillId == 131) {
        if (use.ground) {
            const std::array<float, 3> at = use.ground->Position();
            use.user->LookAt(at[0], at[2]);
        }
        return;
    }
    if (UseHas(use.skillId, kUseCellTarget)) {
        float x = 0;
        float z = 0;
        // For these skills the target id is a packed cell, with x in the high 16 bits and y in the
        // low ones: 0x00640032 is cell 100, 50.
        CellToWorld(
            static_cast<std::int32_t>(use.targetId >> 16), static_cast<std::int32_t>(use.targetId & 0xFFFF), x, z);
        use.user->LookAt(x, z);
        return;
    }
    // A skill used on oneself gives no direction to turn to.
    if (use.target && use.target != use.user) {
        use.user->LookAt(use.target->m_pos[0], use.target->m_pos[2]);
    }
}

// A result of 0 stops only the skill's row or script effects; the shout, motion, window and
// turning steps come before that check. A missing user skips only the steps that need one.
void CGameMode::OnRecvSkillUse(
    std::uint16_t skillId, std::int32_t level, std::uint32_t userId, std::uint32_t targetId, std::uint8_t result)
{
    SSkillUseContext use;
    use.skillId = skillId;
    use.level = level;
    use.userId = userId;
    use.targetId = targetId;
    use.user = AnyActor(userId);
    use.own = OwnPlayer();
    if (CGameActor* user = use.user) {
        const SActorStepHooks& steps = ActorStepHooks();
        if (UseHas(skillId, kUseStandsUp) && steps.setAction) {
            steps.setAction(*user, 2, 1);
        }
        const bool monster = IsMonsterUser(*user);
        int monsterAction = -1;
        // Skill 9 takes the other branch even for users that are not monsters, so the monster
        // table is asked but no name is shouted for them.
        if (!monster && skillId != kUseUnclampedSkill) {
            const bool namesTarget = UseHas(skillId, kUseShoutsTarget);
            SendMsg(
                kUseSkillShoutMsg, skillId, ToArg(user), namesTarget ? static_cast<std::intptr_t>(targetId) : level, 0);
        } else {
            int flag = 0;
            const int action = MonsterSkillAction(*user, skillId, flag);
            if (action != -1) {
                monsterAction = action;
                PlayMonsterSkillAct(*user, action, flag);
            }
            if (monster) {
                SendMsg(kUseSkillShoutMsg, skillId, ToArg(user), level, 0);
            }
        }
        // An action from the monster table replaces the ordinary motion, so at most one of the two
        // is started.
        if (monsterAction == -1 && !UseHas(skillId, kUseNoMotion)) {
            int beginEffect = 0;
            int motion = kUseDefaultMotion;
            g_clientState.GetSkillMotionInfo(skillId, beginEffect, motion);
            // Motion 1 is kept only if the user is already in action kind 1; otherwise the default
            // motion 7 is used.
            if (motion == 1 && user->m_actionKind != 1) {
                motion = kUseDefaultMotion;
            }
            if (steps.setAction) {
                steps.setAction(*user, motion, 1);
            }
        }
    }
    use.target = AnyActor(targetId);
    // This applies only to the own character's use of the skill. The windows are closed before the
    // data is cleared.
    if (skillId == kUseHomunVanishSkill && userId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        for (const int window : { kUseHomunInfoWnd, kUseSkillListWnd }) {
            if (m_host.HasWindow(window)) {
                m_host.DeleteWindow(window);
            }
        }
        g_clientState.ClearHomunInfo();
        g_clientState.m_hasHomun = false;
    }
    if (UseHas(skillId, kUseGroundObject) && m_world) {
        use.ground = m_world->GetSkillByAID(targetId);
    }
    // Comes after the lookups above because it reads both use.target and use.ground.
    TurnSkillUser(use);
    if (result == 0) {
        return;
    }
    use.clampedLevel = ClampedSkillLevel(skillId, level);
    // A row takes the skill over completely, so the script effects do not run as well. The row
    // gets both the raw and the clamped level, the script only the raw one.
    if (const auto row = FindSkillRow(skillId)) {
        RunSkillRow(*row, use);
        return;
    }
    // The views are locals, so the pointers passed below are valid only during the call; null
    // stands for an actor that was not found.
    const SActorView userView = use.user ? UseViewOf(*use.user) : SActorView {};
    const SActorView targetView = use.target ? UseViewOf(*use.target) : SActorView {};
    g_clientState.LaunchScriptSkillEffects(
        skillId, level, use.user ? &userView : nullptr, use.target ? &targetView : nullptr);
}
