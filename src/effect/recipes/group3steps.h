#pragma once

#include "effect/recipes/recipesteps.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

class CQenEffect;

// Steps that several of the inline recipes of ids from 491 on share: the registry effects they
// start, the schedules by which they turn or mark their master, and the messages they send it.
// Steps that read or change what only a character has (its action, its turn, its messages) do
// nothing for a master that is no character: the master may be an item or a launcher.
namespace recipe {

// A registry effect of that id at a point, owned by the effect manager; nothing while no
// effect manager exists.
void StartRegistryEffect(int effectId, const std::array<float, 3>& position);

// The master's turn, but only for a character master (see SpinMaster).
void SpinActorMaster(CQenEffect& effect, float degrees);
// The begin-spell turn of a frame: 12 degrees up to frame 15, 18 up to 30, 24 up to 40, then 48.
float BeginSpellSpinDegrees(int frame);
// The begin-spell recipe: on frame 0 the master's position and the begin-spell wave; the turn
// on every frame in which `mayTurn` holds for the character master.
void BeginSpellSpin(CQenEffect& effect, bool (*mayTurn)(const CQenEffect& effect));

// On each of those frames: the master's position, then the wave there.
void FollowAndWaveOn(CQenEffect& effect, std::initializer_list<int> frames, std::string_view name);
// The character master's action kind; -1 for any other master.
int MasterAction(const CQenEffect& effect);

// The master's effect bits ORed in, and with a colour its colour (alpha kept).
void MarkMaster(CQenEffect& effect, std::uint32_t bits);
void MarkMaster(CQenEffect& effect, std::uint32_t bits, const std::array<int, 3>& color);
// Whether the frame counter lies in first..last, both included.
bool InFrames(const CQenEffect& effect, int first, int last);

// The ghost copies (bit 0x1000) spread by the frame for the whole life, and over frames 0 to 30
// the additive body and the pulse copy (bits 0x1 and 0x8) in a colour.
void GhostCopies(CQenEffect& effect, const std::array<int, 3>& color);

// A message to a character master; nothing for any other master.
void SendToActorMaster(
    CQenEffect& effect, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3 = 0);

// The kick's wave at the listener on frames 5, 20, 35, 50 and 65, with the master's position
// taken first: 5 - frame above it up to frame 50, then -50.
void FallingKickWaves(CQenEffect& effect);

// Four pairs of random line streaks a frame; on frame 44 a camera shake and, when named, a wave
// at the master; over frames 20 to 100 the pulse copy (bit 0x8) in a pale yellow.
void StreakBurstWithGlow(CQenEffect& effect, std::string_view wave);
// The red glow copy (bit 0x40000, set when clear) growing with the frame by an eighth up to
// frame 200, then held at 25.
void RisingRedGlow(CQenEffect& effect);

// Camera shakes on frames 0, 40 and 80, the tetra-vortex columns and seven red ring bursts
// toward the target a frame.
void TetraVortexShakes(CQenEffect& effect);

// The master flashes over frames 4 to 52 with the pulse copy (bit 0x8) on the even frames too.
void BubbleFlash(CQenEffect& effect, const std::array<int, 3>& color);
// The sonic wave's recipe: the master's position and its wave on frame 20, the additive body in
// a colour over frames 0 to 10, and the wave routine of the variant.
void SonicWaveBlink(CQenEffect& effect, const std::array<int, 3>& color, std::int8_t variant);

// Calls a step n times in one frame.
template <class Step> void Repeat(int n, Step step)
{
    for (int i = 0; i < n; ++i) {
        step();
    }
}

} // namespace recipe
