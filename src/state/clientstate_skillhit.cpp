// The presentation of a skill's hit: the script's description when it has one, else the
// skill's row of the built-in hit table.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "gamedata/luanumber.h"
#include "state/clientstatehooks.h"
#include "state/skillhitaction.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Shows the hit of a skill on a target. PlaySkillHitEffect first offers the hit to the script
// through LaunchScriptTargetEffects; only when the script does not describe the skill does a
// CHitRowPlayer run the skill's row of built-in steps. The player goes through the row in order,
// keeping the handles of scripted effects in m_scripted so that later steps can move them, set
// their count or be skipped. ScriptDescribesSkill and CapScriptEffectCount serve all the script
// launchers.
constexpr float kArrowSpeed = 18.0f;
// The eight cells around the target's as x and y offsets; the centre is absent because Arrows aims
// at the target itself first.
constexpr std::array<std::array<int, 2>, 8> kNeighbourCells { { { 1, 0 }, { 1, 1 }, { 1, -1 }, { -1, 0 }, { -1, 1 },
    { -1, -1 }, { 0, 1 }, { 0, -1 } } };

// The source's facing plus the camera's view angle, in [0, 360); NaN counts as 0.
float FacingAngle(const SActorView& source, float viewAngle)
{
    float angle = std::fmod(source.facingDegrees + viewAngle, 360.0f);
    if (std::isnan(angle)) {
        return 0.0f;
    }
    // fmod keeps the sign of its first argument, so -30 arrives here as -30 and becomes 330.
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360 in float; it is folded to 0 to keep
    // the upper bound open.
    return angle >= 360.0f ? 0.0f : angle;
}

// Eight sectors of about 45 degrees, the first centred on 0: 100 gives 2, 300 gives 7, and 337 or
// more falls through the loop back to 0.
int Sector(float angle)
{
    static constexpr float kBounds[] = { 23.0f, 67.0f, 112.0f, 157.0f, 202.0f, 247.0f, 292.0f, 337.0f };
    for (int n = 0; n < 8; ++n) {
        if (angle < kBounds[n]) {
            return n;
        }
    }
    return 0;
}

// The first quarter excludes 0, so an angle of exactly 0 gives 3, as do angles from 270 up. 45
// gives 0 and 90 gives 1.
int Quadrant(float angle)
{
    if (angle > 0.0f && angle < 90.0f) {
        return 0;
    }
    if (angle >= 90.0f && angle < 180.0f) {
        return 1;
    }
    return angle >= 180.0f && angle < 270.0f ? 2 : 3;
}

// Carries out one row of the hit table over the link.
class CHitRowPlayer {
public:
    // Keeps references to the link and both actors, so they must outlive the player. The minimal
    // setting is taken once and holds for the whole row.
    CHitRowPlayer(ISkillFxLink& fx, int hitCount, const SActorView& source, const SActorView& target, bool minimal)
        : m_fx(fx)
        , m_hitCount(hitCount)
        , m_source(source)
        , m_target(target)
        , m_minimal(minimal)
    {
    }

    void Play(std::span<const SHitAction> row)
    {
        for (std::size_t n = 0; n < row.size(); ++n) {
            const int skip = Step(row[n]);
            // Works together with the loop's own increment: if step 2 returns 3, n becomes 5 and
            // then 6, so steps 3 to 5 are passed over. A skip beyond the end finishes the row.
            n += static_cast<std::size_t>(skip);
        }
    }

private:
    // Returns how many of the following steps to skip.
    int Step(const SHitAction& action)
    {
        switch (action.op) {
        case EHitOp::Scripted:
            Scripted(action);
            return 0;
        case EHitOp::Position:
            if (m_scripted[action.slot] != 0) {
                // Without an actor the message carries the target's aid in the second coordinate
                // instead of a place.
                const SFxPosition at = action.actor == EHitActor::None
                    ? SFxPosition { 0.0f, static_cast<float>(m_target.aid), 0.0f }
                    : ActorPosition(Actor(action.actor));
                m_fx.SendEffectPosition(m_scripted[action.slot], at);
            }
            return 0;
        case EHitOp::Count:
            if (m_scripted[action.slot] != 0) {
                // A nonzero id in the row is a fixed count; 0 means the hit count of this skill
                // use.
                m_fx.SendEffectCount(m_scripted[action.slot], action.id != 0 ? action.id : m_hitCount);
            }
            return 0;
        case EHitOp::Registry:
            Registry(action);
            return 0;
        case EHitOp::ActorPair:
            if (m_fx.HasGameMode()) {
                m_fx.LaunchEffectOnActorPair(action.id, m_source.aid, m_target.aid);
            }
            return 0;
        case EHitOp::Dummy:
            if (m_fx.HasGameMode()) {
                m_fx.LaunchDummyEffect(ActorPosition(Actor(action.actor)), action.id, action.value);
            }
            return 0;
        case EHitOp::Arrows:
            Arrows();
            return 0;
        case EHitOp::Wave:
            // For the target the position is its offset from the source with height 0, not its
            // place in the world. Other actors give a default position.
            m_fx.PlayWave(action.wave,
                action.actor == EHitActor::Target
                    ? SFxPosition { m_target.x - m_source.x, 0.0f, m_target.z - m_source.z }
                    : SFxPosition {});
            return 0;
        case EHitOp::Shake:
            if (m_fx.HasGameMode()) {
                m_fx.ShakeScreen();
            }
            return 0;
        case EHitOp::SkipIfOwns:
            // Tests the id that a fixed Registry step would create, minimal variant included,
            // whereas SkipIfShows compares the plain id.
            return m_fx.OwnsRegistryEffect(m_source.aid, Id(action)) ? action.value : 0;
        case EHitOp::SkipIfShows:
            return m_fx.ShowsScriptedEffect(Actor(action.actor).aid, action.id) ? action.value : 0;
        case EHitOp::SkipIfNull:
            // Looks at slot 0 only, whatever slot the action names; it is 0 until a Scripted step
            // has launched something there.
            return m_scripted[0] == 0 ? action.value : 0;
        }
        return 0;
    }

    // Everything but Target maps to the source, None and Player included, so steps that give those
    // a meaning of their own must test for them first.
    const SActorView& Actor(EHitActor actor) const { return actor == EHitActor::Target ? m_target : m_source; }

    // A minimalId of 0 means the step has no minimal variant and keeps its normal id.
    int Id(const SHitAction& action) const { return m_minimal && action.minimalId != 0 ? action.minimalId : action.id; }

    // The chosen id, or -1 when the choice needs a game mode that is not there.
    int PickedId(const SHitAction& action)
    {
        const bool minimal = m_minimal && action.minimalChoices != nullptr;
        const int* choices = minimal ? action.minimalChoices : action.choices;
        switch (action.pick) {
        case EHitPick::Fixed:
            return Id(action);
        case EHitPick::HitCount:
            // One hit or fewer takes entry 0, two hits entry 1, three or more entry 2.
            return choices[m_hitCount <= 1 ? 0 : m_hitCount == 2 ? 1 : 2];
        case EHitPick::Sector:
        case EHitPick::Quadrant:
            break;
        }
        // The angle depends on the camera, which is asked of the link only when there is a game
        // mode.
        if (!m_fx.HasGameMode()) {
            return -1;
        }
        const float angle = FacingAngle(m_source, m_fx.ViewAngleDegrees());
        return choices[action.pick == EHitPick::Sector ? Sector(angle) : Quadrant(angle)];
    }

    void Scripted(const SHitAction& action)
    {
        // Reset before anything can fail, so a slot used twice never keeps the earlier effect's
        // handle, and later Position and Count steps do nothing after a failed launch.
        m_scripted[action.slot] = 0;
        int aid = Actor(action.actor).aid;
        if (action.actor == EHitActor::Player) {
            // Player means the client's own player, not the source; with no game mode or no such
            // aid the step is dropped.
            aid = m_fx.HasGameMode() ? m_fx.OwnPlayerAid() : 0;
            if (aid == 0) {
                return;
            }
        }
        const int id = PickedId(action);
        if (id != -1) {
            m_scripted[action.slot] = m_fx.LaunchScriptedEffect(aid, id);
        }
    }

    void Registry(const SHitAction& action)
    {
        const int id = PickedId(action);
        if (id == -1) {
            return;
        }
        SRegistryEffectRequest request;
        request.ownerAid = action.actor == EHitActor::None ? 0 : Actor(action.actor).aid;
        request.effectId = id;
        if (action.at != EHitActor::None) {
            request.position = ActorPosition(Actor(action.at));
        }
        request.targetAid = action.toTarget ? m_target.aid : 0;
        // -1 marks a request that carries no hit count.
        request.parameter = action.countParameter ? m_hitCount : -1;
        const FxHandle made = m_fx.CreateRegistryEffect(request);
        // A delay needs an effect that was really made, and a row value of 0 leaves the start
        // untouched.
        if (made == 0 || action.delayMs == 0) {
            return;
        }
        // kHitMotionDelay is a marker, not a length: the delay then follows the source's motion,
        // so a factor of 0.5 gives 0.5 * 100 + 100 = 150.
        const int delayMs = action.delayMs == kHitMotionDelay
            ? LuaNumberToInt(static_cast<double>(m_source.motionDelayFactor) * 100.0 + 100.0)
            : action.delayMs;
        m_fx.SetStartDelay(made, delayMs);
    }

    // Fires nine arrows from the source: one at the target's exact position, then one at each cell
    // around it, on the ground height of that cell.
    void Arrows()
    {
        if (!m_fx.HasGameMode()) {
            return;
        }
        const SFxPosition from = ActorPosition(m_source);
        m_fx.LaunchArrow(from, ActorPosition(m_target), kArrowSpeed);
        int cellX = 0;
        int cellY = 0;
        m_fx.WorldToCell(m_target.x, m_target.z, cellX, cellY);
        for (const auto& [dx, dy] : kNeighbourCells) {
            SFxPosition to = m_fx.CellToWorld(cellX + dx, cellY + dy);
            to.y = m_fx.GroundHeight(to.x, to.z);
            m_fx.LaunchArrow(from, to, kArrowSpeed);
        }
    }

    ISkillFxLink& m_fx;
    int m_hitCount;
    const SActorView& m_source;
    const SActorView& m_target;
    bool m_minimal;
    // Zero means no effect, so steps that come before a launch find nothing to act on. A row may
    // use slots 0 and 1 only.
    std::array<FxHandle, 2> m_scripted {};
};

} // namespace

// Does nothing unless both actors and the effect link are there. The script is asked first, so a
// skill it describes never reaches the built-in table.
void CClientState::PlaySkillHitEffect(int skillId, int hitCount, const SActorView* source, const SActorView* target)
{
    ISkillFxLink* fx = ClientStateHooks().skillFx;
    if (!source || !target || !fx) {
        return;
    }
    if (LaunchScriptTargetEffects(skillId, hitCount, source, target)) {
        return;
    }
    CHitRowPlayer(*fx, hitCount, *source, *target, IsMinimalEffectOn()).Play(FindSkillHitRow(skillId));
}

bool CClientState::IsMinimalEffectOn() const
{
    // Only the value 1 turns the minimal effects on; other nonzero values do not.
    return m_mapSession.alternateEffect == 1;
}

bool CClientState::LaunchScriptTargetEffects(int skillId, int, const SActorView* source, const SActorView* target)
{
    // The source is needed only as a condition; the effects below are placed on the target.
    ISkillFxLink* fx = source && target ? ScriptDescribesSkill(skillId, "GetTargetEffectWaveFileName") : nullptr;
    if (!fx) {
        return false;
    }
    int count = 0;
    if (!m_luaBridge->Call("GetTargetEffectNum", "d>d", skillId, &count) || count <= 0) {
        // Returns true even with nothing to show, which keeps PlaySkillHitEffect from playing the
        // table's row on top of the script's wave.
        return true;
    }
    count = CapScriptEffectCount("GetTargetEffectNum", skillId, count);
    for (int i = 1; i <= count; ++i) {
        int id = -1;
        m_luaBridge->Call("GetTargetEffectID", "dd>d", skillId, i, &id);
        if (id == -1) {
            continue;
        }
        if (fx->IsRegisteredEffect(id)) {
            SRegistryEffectRequest request;
            request.ownerAid = target->aid;
            request.effectId = id;
            request.position = ActorPosition(*target);
            fx->CreateRegistryEffect(request);
        } else {
            fx->LaunchScriptedEffect(target->aid, id);
        }
    }
    return true;
}

// More than a question: it plays the wave named by waveFunction when the script gives one, so call
// it once per presentation. A non-null result also tells the caller that m_luaBridge is set. A
// missing wave does not make the skill undescribed.
ISkillFxLink* CClientState::ScriptDescribesSkill(int skillId, const char* waveFunction)
{
    ISkillFxLink* fx = ClientStateHooks().skillFx;
    bool described = false;
    if (!fx || !m_luaBridge || !m_luaBridge->Call("HaveSkillEffectInfo", "d>b", skillId, &described) || !described) {
        return nullptr;
    }
    std::string wave;
    if (m_luaBridge->Call(waveFunction, "d>s", skillId, &wave) && !wave.empty()) {
        fx->PlayWave(wave, {});
    }
    return fx;
}

int CClientState::CapScriptEffectCount(const char* function, int skillId, int count)
{
    // Limits how many effects one skill can launch on the script's word. Zero and negative counts
    // pass through and make the callers' loops run no times.
    if (count <= kMaxScriptEffects) {
        return count;
    }
    std::fprintf(stderr, "%s: %d effects for skill %d, only %d shown\n", function, count, skillId, kMaxScriptEffects);
    return kMaxScriptEffects;
}
