/*
 * Opens a spell cast with a sound and either cones or a pair of ring waves. Each public routine
 * only picks a texture and a preset or variant; the helpers above them hold the timing. OpensCast
 * follows the master and lets the launch through on frame 0, while ConeSet has its own frame test
 * and plays no sound. The routines can therefore be called on each frame without piling up
 * primitives.
 */
#include "effect/recipes/castingopeners.h"

#include "effect/recipes/castingcones.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <cstdint>
#include <string_view>

namespace {

using namespace recipe;


// Follows the master; true on the frame that opens the cast, after its wave.
bool OpensCast(CQenEffect& effect)
{
    // Precedes the frame test so the effect moves along on later frames, and precedes the wave so
    // the sound starts at the master.
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return false;
    }
    PlayWaveAtEffect(effect, recipe::kBeginSpell);
    return true;
}

void BeginSpellCones(CQenEffect& effect, std::string_view texture, std::int8_t preset)
{
    if (OpensCast(effect)) {
        SpawnCastingCones(effect, texture, preset);
    }
}

void BeginSpellRingWaves(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    if (OpensCast(effect)) {
        // Both waves share texture and variant and differ only in the alpha base, 45 and then 25.
        LaunchRingWave(effect, 45, texture, variant);
        LaunchRingWave(effect, 25, texture, variant);
    }
}

void ConeSet(CQenEffect& effect, std::string_view texture)
{
    // SpawnCastingCones launches on each call, so without this test a new set would appear on each
    // frame. It also calls Follow itself, which places the effect on frame 0.
    if (effect.m_frameCount == 0) {
        SpawnCastingCones(effect, texture, 3);
    }
}

} // namespace

namespace recipe {

void ProcessBeginSpellBlue(CQenEffect& effect)
{
    BeginSpellCones(effect, "effect\\ring_blue.tga", 2);
}
void ProcessBeginSpellYellowTint(CQenEffect& effect)
{
    // Uses the same texture as ProcessBeginSpellYellow; only the preset, 1 instead of 0, sets the
    // two apart.
    BeginSpellCones(effect, "effect\\ring_yellow.tga", 1);
}
void ProcessBeginSpellGreen(CQenEffect& effect)
{
    // Preset 33 selects the pulsing kind with tint preset 0, so the green and violet openers
    // differ only in their texture.
    BeginSpellCones(effect, "effect\\Magic_Green.tga", 33);
}
void ProcessBeginSpellYellow(CQenEffect& effect)
{
    BeginSpellCones(effect, "effect\\ring_yellow.tga", 0);
}
void ProcessBeginSpellViolet(CQenEffect& effect)
{
    BeginSpellCones(effect, "effect\\Magic_Violet.tga", 33);
}
void ProcessBeginSpellWhiteRings(CQenEffect& effect)
{
    BeginSpellRingWaves(effect, "effect\\ring_white.tga", 0);
}
void ProcessBeginSpellYellowRings(CQenEffect& effect)
{
    BeginSpellRingWaves(effect, "effect\\ring_yellow.tga", 1);
}

void SpawnBlueCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_blue.tga");
}
void SpawnBlackCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_black.tga");
}
void SpawnBrownCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_brown.tga");
}
void SpawnRedCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_red.tga");
}
void SpawnJaduCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_jadu.tga");
}
void SpawnWhiteCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_white.tga");
}
void SpawnPurpleCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_purple.tga");
}
void SpawnYellowCastingCones(CQenEffect& effect)
{
    ConeSet(effect, "effect\\ring_yellow.tga");
}

} // namespace recipe
