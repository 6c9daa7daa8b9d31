// The casting and use looks of a skill and the script's descriptions of its use and of its
// placement on the ground.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "state/clientstatehooks.h"
#include "state/skilllookrow.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kGenericCastEffect = 12;
constexpr int kFirstLaterCaster = 4016;
constexpr int kLaterCasterEffect = 510;
constexpr int kMinimalSpellEffect = 1430;
constexpr int kDummyExtraFrames = 10;

bool In(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsMotion37Skill(int skillId)
{
    return In(skillId, { 3011, 3013, 3014, 3015, 3016, 3017, 3018, 3021, 3026, 3027, 3029 });
}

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
    if (scripted != -1) {
        beginEffect = scripted;
        return;
    }
    if (const SSkillLookRow* row = FindSkillCastLook(skillId)) {
        Apply(*row, beginEffect, motion);
        if (row->rule == ESkillLookRule::ByCasterJob && casterJob >= kFirstLaterCaster) {
            beginEffect = kLaterCasterEffect;
        } else if (row->rule == ESkillLookRule::MinimalEffect && m_cmdMinEffect == 1) {
            beginEffect = kMinimalSpellEffect;
        }
        if (row->wave && ClientStateHooks().skillFx) {
            ClientStateHooks().skillFx->PlayWave(row->wave, {});
        }
    }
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
    if (skillId == 3004) {
        motion = 9;
    } else if (In(skillId, { 3005, 3006, 3007, 3009, 3020, 3022, 3023 })) {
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
    ISkillFxLink* fx = ScriptDescribesSkill(skillId, "GetEffectWaveFileName");
    if (!fx) {
        return false;
    }
    int count = 0;
    if (!m_luaBridge->Call("GetEffectNum", "d>d", skillId, &count)) {
        return false;
    }
    count = CapScriptEffectCount("GetEffectNum", skillId, count);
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
            request.targetAid = target && target->aid != request.ownerAid ? target->aid : 0;
            fx->CreateRegistryEffect(request);
            continue;
        }
        if (!caster) {
            continue;
        }
        const FxHandle effect = fx->LaunchScriptedEffect(caster->aid, id);
        bool onTarget = false;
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
            fx->LaunchDummyEffect(ground, id, frames + kDummyExtraFrames);
        }
    }
    return true;
}
