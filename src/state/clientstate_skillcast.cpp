// The casting and use looks of a skill and the script's descriptions of its use and of its
// placement on the ground.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "state/clientstatehooks.h"
#include "state/skilllookrow.h"

#include <algorithm>

namespace {

// Decides how a skill looks while it is cast and when it is used, and launches the effects a
// script describes for a use or a ground placement. The two look-up methods start from defaults,
// adjust the motion for certain skill ids, and then take either the script's begin effect or the
// skill's built-in row. The two launchers first ask ScriptDescribesSkill, which may already play a
// sound, and report through their result whether the script handled the skill.
constexpr int kGenericCastEffect = 12;
constexpr int kFirstLaterCaster = 4016;
constexpr int kLaterCasterEffect = 510;
constexpr int kMinimalSpellEffect = 1430;
constexpr int kDummyExtraFrames = 10;

// Switches over close ids: a crowd's skill packets ask for every skill, and each compiles to a
// range check and one bit test.
bool IsMotion36UseSkill(int skillId)
{
    switch (skillId) {
    case 3005:
    case 3006:
    case 3007:
    case 3009:
    case 3020:
    case 3022:
    case 3023:
        return true;
    default:
        return false;
    }
}

// Shares no id with the motion 36 list, so the order of the two tests does not matter. The gaps
// are real: 3012 and 3019 are not in it.
bool IsMotion37Skill(int skillId)
{
    switch (skillId) {
    case 3011:
    case 3013:
    case 3014:
    case 3015:
    case 3016:
    case 3017:
    case 3018:
    case 3021:
    case 3026:
    case 3027:
    case 3029:
        return true;
    default:
        return false;
    }
}

// Effect and motion are kept or replaced independently, so a row can change one and leave the
// other at what the caller had set.
void Apply(const SSkillLookRow& row, int& beginEffect, int& motion)
{
    if (row.beginEffect != kSkillLookKeep) {
        beginEffect = row.beginEffect;
    }
    if (row.motion != kSkillLookKeep) {
        motion = row.motion;
    }
}

} // namespace

// Besides filling its outputs this can play the row's wave, so calling it twice can sound twice.
void CClientState::GetSkillCastInfo(int skillId, int& beginEffect, int& motion, int property, int casterJob)
{
    beginEffect = 16;
    motion = 8;
    const int scripted = GetBeginEffectId(skillId);
    if (skillId == 3006 || skillId == 3009) {
        motion = 36;
    } else if (IsMotion37Skill(skillId)) {
        motion = 37;
    }
    // A scripted effect ends the look-up: no row, wave or property colouring applies, while the
    // motion chosen from the id above stays.
    if (scripted != -1) {
        beginEffect = scripted;
        return;
    }
    if (const SSkillLookRow* row = FindSkillCastLook(skillId)) {
        Apply(*row, beginEffect, motion);
        // These rules run after Apply because they override the row's own effect. A caster job of
        // 4015 keeps the row's effect, 4016 gets 510.
        if (row->rule == ESkillLookRule::ByCasterJob && casterJob >= kFirstLaterCaster) {
            beginEffect = kLaterCasterEffect;
        } else if (row->rule == ESkillLookRule::MinimalEffect && IsMinimalEffectOn()) {
            beginEffect = kMinimalSpellEffect;
        }
        if (row->wave && ClientStateHooks().skillFx) {
            ClientStateHooks().skillFx->PlayWave(row->wave, {});
        }
    }
    // Only the generic effect 12 varies with the property. Property 2 reads index 1 and gives 56,
    // property 3 gives 55; a property outside 1 to 6 keeps 12.
    if (beginEffect == kGenericCastEffect) {
        static constexpr int kByProperty[] = { 54, 56, 55, 57, 59, 58 };
        if (property >= 1 && property <= 6) {
            beginEffect = kByProperty[property - 1];
        }
    }
}

void CClientState::GetSkillMotionInfo(int skillId, int& beginEffect, int& motion)
{
    beginEffect = 16;
    motion = 7;
    const int scripted = GetBeginEffectId(skillId);
    // The use list is wider than the cast one: 3005 gets motion 36 here, but in GetSkillCastInfo
    // only 3006 and 3009 do.
    if (skillId == 3004) {
        motion = 9;
    } else if (IsMotion36UseSkill(skillId)) {
        motion = 36;
    } else if (IsMotion37Skill(skillId)) {
        motion = 37;
    }
    if (scripted != -1) {
        beginEffect = scripted;
        return;
    }
    if (const SSkillLookRow* row = FindSkillUseLook(skillId)) {
        Apply(*row, beginEffect, motion);
    }
}

bool CClientState::LaunchScriptSkillEffects(int skillId, int, const SActorView* caster, const SActorView* target)
{
    // A non-null link also means m_luaBridge is set, which the calls below rely on.
    ISkillFxLink* fx = ScriptDescribesSkill(skillId, "GetEffectWaveFileName");
    if (!fx) {
        return false;
    }
    int count = 0;
    if (!m_luaBridge->Call("GetEffectNum", "d>d", skillId, &count)) {
        // Reports the skill as not handled, although its wave may have played by now.
        // LaunchScriptGroundEffects returns true in the same case.
        return false;
    }
    count = CapScriptEffectCount("GetEffectNum", skillId, count);
    // The script counts its effects from 1, so the last index equals count. A count of 0 or less
    // launches nothing and still returns true.
    for (int i = 1; i <= count; ++i) {
        int id = -1;
        if (!m_luaBridge->Call("GetEffectID", "dd>d", skillId, i, &id) || id == -1) {
            continue;
        }
        if (fx->IsRegisteredEffect(id)) {
            SRegistryEffectRequest request;
            request.ownerAid = caster ? caster->aid : 0;
            request.effectId = id;
            if (caster) {
                request.position = ActorPosition(*caster);
            }
            // A skill used on oneself carries no target: 0 is sent when target and owner have the
            // same aid.
            request.targetAid = target && target->aid != request.ownerAid ? target->aid : 0;
            fx->CreateRegistryEffect(request);
            continue;
        }
        // A registered effect can do without a caster, but a scripted one is attached to the
        // caster's aid and is skipped.
        if (!caster) {
            continue;
        }
        const FxHandle effect = fx->LaunchScriptedEffect(caster->aid, id);
        bool onTarget = false;
        // The script is asked only once the effect exists, and by skill alone, so its answer is
        // the same question for all effects of the skill.
        if (effect != 0 && m_luaBridge->Call("IsOnTarget", "d>b", skillId, &onTarget) && onTarget && target) {
            fx->SendEffectPosition(effect, ActorPosition(*target));
        }
    }
    return true;
}

bool CClientState::LaunchScriptGroundEffects(int skillId, const SFxPosition& ground)
{
    ISkillFxLink* fx = ScriptDescribesSkill(skillId, "GetEffectWaveFileName");
    if (!fx) {
        return false;
    }
    int count = 0;
    if (!m_luaBridge->Call("GetGroundEffectNum", "d>d", skillId, &count)) {
        // The script has claimed the skill, so it counts as handled even when no effect count can
        // be read.
        return true;
    }
    count = CapScriptEffectCount("GetGroundEffectNum", skillId, count);
    for (int i = 1; i <= count; ++i) {
        int id = -1;
        m_luaBridge->Call("GetGroundEffectID", "dd>d", skillId, i, &id);
        if (id == -1) {
            continue;
        }
        if (fx->IsRegisteredEffect(id)) {
            SRegistryEffectRequest request;
            request.effectId = id;
            request.position = ground;
            fx->CreateRegistryEffect(request);
        } else if (fx->HasGameMode()) {
            // An id the duration table does not hold lasts no frames of its own.
            const int frames = std::max(fx->ScriptedEffectFrames(id), 0);
            // A table duration of 30 frames becomes 40; a negative one is raised to 0 first and
            // becomes 10.
            fx->LaunchDummyEffect(ground, id, frames + kDummyExtraFrames);
        }
    }
    return true;
}
