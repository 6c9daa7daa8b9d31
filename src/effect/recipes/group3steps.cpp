/*
 * Supplies the small per-frame steps from which longer effect recipes are put together. The steps
 * are meant to be called on every frame and compare the effect's frame counter with fixed frames
 * or ranges themselves. They keep no state of their own: what they change is the master, through
 * its render bits, colour, turn or messages, or they start sounds, shakes and other effects. Those
 * that need a character test the master's type on each call.
 */
#include "effect/recipes/group3steps.h"

#include "actor/abletomakeeffect.h"
#include "actor/gameactor.h"
#include "effect/effectmgr.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/columnsorbs.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"

namespace recipe {

void StartRegistryEffect(int effectId, const std::array<float, 3>& position)
{
    if (g_EffectMgr) {
        g_EffectMgr->CreateEffect(0, effectId, position[0], position[1], position[2]);
    }
}

void SpinActorMaster(CQenEffect& effect, float degrees)
{
    if (AsGameActor(effect.Master())) {
        SpinMaster(effect, degrees);
    }
}

float BeginSpellSpinDegrees(int frame)
{
    if (frame <= 15) {
        return 12;
    }
    if (frame <= 30) {
        return 18;
    }
    if (frame <= 40) {
        return 24;
    }
    return 48;
}

void BeginSpellSpin(CQenEffect& effect, bool (*mayTurn)(const CQenEffect& effect))
{
    FollowAndWaveAt(effect, 0, "effect\\EF_BeginSpell.wav");
    // The type test comes first, so `mayTurn` is called only when the master is a character and
    // may rely on that.
    if (AsGameActor(effect.Master()) && mayTurn(effect)) {
        SpinMaster(effect, BeginSpellSpinDegrees(effect.m_frameCount));
    }
}

void FollowAndWaveOn(CQenEffect& effect, std::initializer_list<int> frames, std::string_view name)
{
    // A frame listed twice would be handled twice, with two waves at once.
    for (const int frame : frames) {
        FollowAndWaveAt(effect, frame, name);
    }
}

int MasterAction(const CQenEffect& effect)
{
    const CGameActor* actor = AsGameActor(effect.Master());
    // The -1 lets callers compare the result with an action kind without checking the master
    // first.
    return actor ? actor->m_actionKind : -1;
}

void MarkMaster(CQenEffect& effect, std::uint32_t bits)
{
    if (CAbleToMakeEffect* master = effect.Master()) {
        // Bits are only added here; nothing in this step takes them away again.
        master->m_renderFlags |= bits;
    }
}

void MarkMaster(CQenEffect& effect, std::uint32_t bits, const std::array<int, 3>& color)
{
    MarkMaster(effect, bits);
    TintMaster(effect, color[0], color[1], color[2]);
}

bool InFrames(const CQenEffect& effect, int first, int last)
{
    return effect.m_frameCount >= first && effect.m_frameCount <= last;
}

void GhostCopies(CQenEffect& effect, const std::array<int, 3>& color)
{
    // Stands outside the range test because the spread goes on growing with the frame after the
    // coloured part ends at 30.
    ForceMasterBitAndParam(effect, 0x1000, EMasterParam::EffectCounter, effect.m_frameCount);
    if (InFrames(effect, 0, 30)) {
        MarkMaster(effect, 0x1 | 0x8, color);
    }
}

void SendToActorMaster(
    CQenEffect& effect, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    if (CGameActor* actor = AsGameActor(effect.Master())) {
        actor->SendMsg(nullptr, message, value1, value2, value3, 0);
    }
}

void FallingKickWaves(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    // The height added is 0, -15, -30 and -45 on the first four frames. The fifth, frame 65, would
    // give -60 by the same formula but is held at -50.
    if (frame >= 5 && frame <= 65 && (frame - 5) % 15 == 0) {
        Follow(effect);
        PlayWaveAtListener(effect, "effect\\T_날라차기.wav", frame <= 50 ? float(5 - frame) : -50.0f);
    }
}

void StreakBurstWithGlow(CQenEffect& effect, std::string_view wave)
{
    // No frame test here: each call makes eight streak launches, four of either kind, for as long
    // as the recipe runs.
    Repeat(4, [&] {
        SpawnRandomLineStreaks(effect, 10);
        SpawnRandomLineStreaks(effect, 11);
    });
    if (effect.m_frameCount == 44) {
        ShakeCamera(effect);
        if (!wave.empty()) {
            FollowAndWaveAt(effect, 44, wave);
        }
    }
    if (InFrames(effect, 20, 100)) {
        MarkMaster(effect, 0x8, { 255, 255, 150 });
    }
}

void RisingRedGlow(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    // The cast drops the fraction, so the value goes up by one every 8 frames: 0 up to frame 7, 1
    // from frame 8. Frame 200 gives exactly 25, so there is no jump where the constant takes over.
    SetMasterBitWithParam(effect, 0x40000, EMasterParam::FlashCounter, frame <= 200 ? int(float(frame) * 0.125f) : 25);
}

void TetraVortexShakes(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 0 || frame == 40 || frame == 80) {
        ShakeCamera(effect);
    }
    SpawnTetraVortexColumns(effect, 4);
    Repeat(7, [&] { SpawnRingBurstToTarget(effect, "effect\\ring_red.tga", 10); });
}

void BubbleFlash(CQenEffect& effect, const std::array<int, 3>& color)
{
    FlashMaster(effect, 4, 52, { .color = color });
    // The range has to be tested again because this mark is set apart from the flash; without it
    // the even frames after 52 would be marked too.
    if (InFrames(effect, 4, 52) && effect.m_frameCount % 2 == 0) {
        MarkMaster(effect, 0x8);
    }
}

void SonicWaveBlink(CQenEffect& effect, const std::array<int, 3>& color, std::int8_t variant)
{
    FollowAndWaveAt(effect, 20, "effect\\기공포.wav");
    if (InFrames(effect, 0, 10)) {
        MarkMaster(effect, 0x1, color);
    }
    // Called on every frame, outside both tests above, so the timing of the launch is left to that
    // routine.
    LaunchSonicWave(effect, variant);
}

} // namespace recipe
