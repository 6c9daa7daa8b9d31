/*
 * Steps a ground skill unit once per frame. OnProcess looks up the kind and takes one of four
 * paths: an effect relaunched at intervals, one effect kept running, a grid of launchers, or a
 * registry effect handled case by case. The paths share m_frameCounter through PeriodDue, which
 * should run at most once per step, or intervals would shorten. The effect system is reached
 * through hooks that may be absent, so each is tested before its call.
 */
#include "actor/skill.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actorrandom.h"
#include "actor/qeneffectbase.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <limits>

namespace {

// A scripted effect started on the unit every D(effect) - shorten frames, with a 2-D sound
// and a tint where given.
struct SRepeatRow {
    int kind;
    int effectId;
    // Starts the next run a little before the last one ends: a duration of 100 with a shorten of 8
    // repeats every 92 frames.
    int shorten;
    const char* wave;
    // A red of -1 means no tint; a row that sets red must set all three.
    int red = -1;
    int green = -1;
    int blue = -1;
};

constexpr const char* kFireWall = "effect\\EF_FireWall.wav";

constexpr SRepeatRow kRepeating[] = {
    { 126, 315, 7, nullptr },
    { 128, 317, 8, nullptr },
    { 129, 316, 8, nullptr },
    { 130, 91, 8, nullptr },
    { 136, 97, 8, nullptr },
    { 127, 25, 7, nullptr },
    { 237, 25, 7, nullptr },
    { 178, 341, 8, nullptr },
    { 189, 634, 1, nullptr },
    { 190, 638, 1, nullptr },
    { 191, 639, 1, nullptr },
    { 192, 640, 1, nullptr },
    { 193, 641, 1, nullptr },
    { 194, 642, 1, nullptr },
    { 202, 883, 7, nullptr },
    { 220, 920, 7, nullptr },
    { 221, 926, 7, nullptr },
    { 205, 825, 8, nullptr },
    { 206, 827, 8, nullptr },
    { 207, 828, 8, nullptr },
    { 208, 829, 8, nullptr },
    { 218, 856, 8, "effect\\REVERBERATION.wav" },
    { 222, 860, 8, "effect\\POEMOFNETHERWORLD.wav" },
    { 228, 929, 1, "effect\\S워머.wav" },
    { 230, 912, 1, nullptr },
    { 239, 465, 1, nullptr },
    { 254, 1026, 1, nullptr },
    { 257, 1050, 1, nullptr },
    { 258, 1051, 1, nullptr },
    { 264, 1120, 1, nullptr },
    { 231, 916, 1, kFireWall },
    { 241, 916, 1, kFireWall },
    { 232, 917, 1, kFireWall },
    { 233, 918, 1, kFireWall },
    { 234, 919, 1, "effect\\G가시나무덫.wav" },
    { 235, 921, 1, "effect\\S스펠피스트.wav" },
    { 242, 916, 1, kFireWall, 20, 20, 180 },
    { 243, 916, 1, kFireWall, 20, 180, 20 },
    { 244, 916, 1, kFireWall, 40, 40, 40 },
    { 255, 25, 1, nullptr },
    { 256, 25, 1, nullptr },
};

// A run of kinds on consecutive effects. The row 154 to 157 starts at 239, so kind 156 gets 241.
struct SKeptRow {
    int firstKind;
    int lastKind;
    int effectId; // for a range of kinds: the effect of the first, counting up
};

constexpr SKeptRow kKept[] = {
    { 131, 131, 319 },
    { 132, 132, 318 },
    { 135, 135, 138 },
    { 197, 197, 138 },
    { 141, 141, 74 },
    { 195, 195, 74 },
    { 196, 196, 74 },
    { 146, 146, 171 },
    { 154, 157, 239 },
    { 177, 177, 302 },
    { 179, 179, 370 },
    { 180, 180, 374 },
    { 182, 182, 405 },
    { 183, 183, 404 },
    { 184, 184, 522 },
    { 185, 185, 517 },
    { 187, 187, 620 },
    { 188, 188, 631 },
    { 200, 200, 671 },
    { 201, 201, 672 },
    { 203, 203, 142 },
    { 204, 204, 822 },
    { 225, 225, 772 },
    { 226, 226, 783 },
    { 227, 227, 784 },
    { 238, 238, 939 },
};

// The cell-grid kinds 245..253 and their effects.
constexpr int kGridEffects[] = { 959, 964, 975, 992, 993, 994, 995, 1007, 1020 };
// The position in kGridEffects is the kind minus 245, so kind 247 takes effect 975; reordering
// that table would change the kinds.
constexpr int kFirstGridKind = 245;
constexpr float kGridSpacing = 6.0f;

const SRepeatRow* RepeatRowOf(int kind)
{
    const auto it = std::find_if(
        std::begin(kRepeating), std::end(kRepeating), [kind](const SRepeatRow& row) { return row.kind == kind; });
    // Null sends OnProcess on to the other kinds of step.
    return it == std::end(kRepeating) ? nullptr : it;
}

int KeptEffectOf(int kind)
{
    for (const SKeptRow& row : kKept) {
        if (kind >= row.firstKind && kind <= row.lastKind) {
            return row.effectId + (kind - row.firstKind);
        }
    }
    return -1;
}

// The jitter of a launcher: (rand % 11) x step.
float Jitter(float step)
{
    return float(ActorRand() % 11) * step;
}

} // namespace

std::int64_t CSkill::Duration(int effectId)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    // Without the hook the duration is 0, which PeriodDue treats as due on each frame.
    return hooks.scriptedDuration ? hooks.scriptedDuration(effectId) : 0;
}

// The count is reset and then raised in the same call, so it stands at 1 after a due frame and a
// period of 92 comes due exactly 92 calls later. The starting count of 36000 makes a shorter
// period due on the first call.
bool CSkill::PeriodDue(std::int64_t period)
{
    // Periods come from a table that may not know the id (D = 0): a period of 0 or less is due
    // every frame, which a comparison against the unsigned count would never be.
    const bool due = std::int64_t(m_frameCounter) >= period;
    if (due) {
        m_frameCounter = 0;
    }
    // Stopping at the maximum keeps a long-lived unit's count from wrapping to 0.
    if (m_frameCounter < std::numeric_limits<std::uint32_t>::max()) {
        ++m_frameCounter;
    }
    return due;
}

bool CSkill::OnProcess()
{
    UpdateOverheadWindows();
    DeliverQueuedMessages();
    // The kind is read after the queue is delivered, so a change of kind made by a message counts
    // in this same frame.
    const int kind = m_job;
    if (RepeatRowOf(kind)) {
        StepRepeating(kind);
    } else if (KeptEffectOf(kind) >= 0) {
        StepKept(kind);
    } else if (kind >= kFirstGridKind && kind < kFirstGridKind + int(std::size(kGridEffects))) {
        StepGrid(kGridEffects[kind - kFirstGridKind]);
    } else {
        StepRegistry(kind);
    }
    return true;
}

// The kind must have a row, as the lookup is dereferenced unchecked; OnProcess makes sure of it.
// The sound belongs to the period and plays even when no effect could be launched.
void CSkill::StepRepeating(int kind)
{
    const SRepeatRow& row = *RepeatRowOf(kind);
    if (!PeriodDue(Duration(row.effectId) - row.shorten)) {
        return;
    }
    CQenEffectBase* effect = LaunchEffect(row.effectId);
    if (effect && row.red >= 0) {
        const SActorEffectHooks& hooks = ActorEffectHooks();
        if (hooks.setEffectColor) {
            hooks.setEffectColor(*effect, row.red, row.green, row.blue);
        }
    }
    if (row.wave) {
        PlayFlatSound(row.wave, 0);
    }
}

void CSkill::StepKept(int kind)
{
    // The effect may have ended since the last step, so it is looked up by id each time and
    // launched anew when gone.
    CQenEffectBase* kept = m_keptEffect != 0 ? dynamic_cast<CQenEffectBase*>(FindWorldObject(m_keptEffect)) : nullptr;
    if (!kept) {
        kept = LaunchEffect(KeptEffectOf(kind));
        m_keptEffect = kept ? kept->ObjectId() : 0;
    }
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (kept && hooks.effectDuration && hooks.setEffectDuration) {
        const int duration = hooks.effectDuration(*kept);
        // Saturating: the unit may live far longer than an int of frames could count.
        const int renewed = duration > std::numeric_limits<int>::max() - kKeepAliveFrames
            ? std::numeric_limits<int>::max()
            : duration + kKeepAliveFrames;
        // A duration of 100 becomes 121 on this step, which outpaces the frames that go by.
        hooks.setEffectDuration(*kept, renewed);
    }
    if (kind == 203) {
        if (IActorHost* host = ActorHost()) {
            host->SendMsg(GMSG_VIEW_SHAKE, 0, 0, 0);
        }
    }
    // This period is practically never reached; the call only keeps the frame count going.
    PeriodDue(std::numeric_limits<std::int64_t>::max());
}

// Cases with a period return, since PeriodDue has already counted the frame. The others break to
// the call at the end, so the frame is counted once either way. m_registryEffectCreated is set
// only on success, so a failed creation is tried again on the next step.
void CSkill::StepRegistry(int kind)
{
    const auto unit = std::uint32_t(m_unitId);
    switch (kind) {
    case 142:
        if (PeriodDue(Duration(95) - 20)) {
            // With this setting at 1 a registry effect at the point replaces the scripted one.
            if (g_clientState.m_cmdMinEffect == 1) {
                CreateRegistryEffect(0, 1161, m_pos);
            } else {
                LaunchEffect(95);
            }
        }
        return;
    case 199:
        // The parameter is twice the range, so a range of 3 gives 6. Doubling in 64 bits cannot
        // overflow, and the clamp turns a negative range into 0.
        if (!m_registryEffectCreated
            && CreateRegistryEffect(unit, 1555, m_pos,
                int(std::clamp<std::int64_t>(std::int64_t(m_range) * 2, 0, std::numeric_limits<int>::max())))) {
            m_registryEffectCreated = 1;
        }
        break;
    case 224:
        if (!m_registryEffectCreated && CreateRegistryEffect(unit, 1080, m_pos)) {
            m_registryEffectCreated = 1;
            // RemoveTrapModel finds the effect by the unit id and this id.
            m_triggerEffectId = 1080;
        }
        break;
    case 219:
        // The interval comes from effect 857, although the effect made is 1276.
        if (PeriodDue(Duration(857) - 8)) {
            CreateRegistryEffect(0, 1276, m_pos);
            PlayFlatSound("effect\\rainstorm.wav", 0);
        }
        return;
    case 240:
        if (PeriodDue(Duration(1088) - 1)) {
            CreateRegistryEffect(std::uint32_t(m_gid), 1088, { 0, 0, 0 });
        }
        return;
    case 259:
        if (!m_registryEffectCreated && CreateRegistryEffect(0, 1278, m_pos)) {
            m_registryEffectCreated = 1;
        }
        break;
    case 261:
        if (PeriodDue(Duration(1064) - 1)) {
            CreateRegistryEffect(0, 1064, m_pos);
        }
        return;
    case 268:
        // The id 1312 marks the launch as done, so the effect chosen in SetUpKind starts once.
        if (m_triggerEffectId != 1312) {
            LaunchEffect(m_triggerEffectId);
            m_triggerEffectId = 1312;
        }
        break;
    default:
        break;
    }
    PeriodDue(std::numeric_limits<std::int64_t>::max());
}

void CSkill::StepGrid(int effectId)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
        // Made on every step: the manager hands back the grid's effect once it exists.
        CreateRegistryEffect(std::uint32_t(m_gid), effectId, m_pos, -1, true);
    }
    const std::int64_t duration = Duration(effectId);
    // The period is used up before the host is checked, so without a host the next try waits a
    // full period.
    if (!PeriodDue(duration - 20)) {
        return;
    }
    IActorHost* host = ActorHost();
    if (!host) {
        return;
    }
    // A range of 2 gives 5 x 5 = 25 launchers reaching 12 units to each side; the cap of 15 allows
    // 961.
    const int r = std::clamp(m_range, 0, kMaxGridRadius);
    const float lift = effectId == 959 || effectId == 975 ? 20.0f : 0.0f;
    const int lifetime = int(std::clamp<std::int64_t>(duration, 0, std::numeric_limits<int>::max()));
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            // The jitter runs from 0 to 2, and taking 1 off centres it on the cell.
            const float x = m_pos[0] + float(i) * kGridSpacing + Jitter(0.2f) - 1;
            const float z = m_pos[2] + float(j) * kGridSpacing + Jitter(0.2f) - 1;
            // The ground is sampled at the jittered point, so launchers follow a slope; the last
            // term lowers each by up to 4.
            const float y = ActorGroundHeight(x, z, m_pos[1]) + lift - Jitter(0.4f);
            host->LaunchDummyEffect({ x, y, z }, effectId, lifetime, 0);
        }
    }
}
