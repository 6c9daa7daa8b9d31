/*
 * Plays casting sounds and launches ring waves or columns of up to four bands described by small
 * tables. A table goes through LaunchColumn, which makes the primitive with LaunchBandPrim and
 * lets SetBands copy the rows into its parts; routines that need more fields write them after
 * that. The routines follow the master before they test the frame, so they are meant to be called
 * on every frame. The ice wall depends on this, as its later stages start on exact frames.
 */
#include "effect/recipes/ringcolumns.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr std::string_view kGlassWall = "effect\\EF_GlassWall.wav";

// One band of a column; a start of -1 is a random angle.
struct SBand {
    // SetBands stores these under other names in the part: radius as size, height as param, tilt
    // as shortParam, start as index and fade as yaw.
    float radius;
    float height;
    std::int16_t tilt;
    std::int16_t start = -1;
    std::int16_t fade = 0;
};

// The bands switched on in order from part 0, each closed (or over `arc`), unseen, with its
// spokes and speed cleared; the parts after them off.
void SetBands(CEffectPrim& prim, const std::vector<SBand>& bands, std::int16_t arc = 360)
{
    // This has to run first, since it would switch off bands already set. Parts beyond the end of
    // the table stay off because of it.
    recipe::LayersOff(prim);
    for (std::size_t i = 0; i < bands.size() && i < prim.m_part.size(); ++i) {
        SPrimPart& part = prim.m_part[i];
        recipe::BandOn(part, arc);
        part.age = 0;
        part.alpha = 0;
        // Any negative start takes the random branch, and each such band draws its own angle.
        part.index = bands[i].start < 0 ? std::int16_t(EffectRand(360)) : bands[i].start;
        part.size = bands[i].radius;
        part.param = bands[i].height;
        part.shortParam = bands[i].tilt;
        part.yaw = bands[i].fade;
    }
}

// A band primitive of the kind with its preset and bands on this call.
CEffectPrim* LaunchColumn(CQenEffect& effect, int kind, std::string_view texture, float preset,
    const std::vector<SBand>& bands, std::int16_t arc = 360)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    // A failed launch is passed on as null, so callers that touch the parts afterwards must test
    // for it.
    if (prim) {
        prim->m_scale = preset;
        SetBands(*prim, bands, arc);
    }
    return prim;
}

void TwoRingWaves(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    // In an effect of at most 60 frames LaunchRingWave ignores the alpha base, so both waves then
    // get the same settings.
    recipe::LaunchRingWave(effect, 45, texture, variant);
    recipe::LaunchRingWave(effect, 25, texture, variant);
}

} // namespace

namespace recipe {

void LaunchBeginSpellRings(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell);
        // Variant 3 gives the waves tint preset 10 and the default band length.
        TwoRingWaves(effect, texture, 3);
    }
}

void LaunchBlackSpellRings(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        if (variant == 0) {
            PlayWaveAtEffect(effect, recipe::kBeginSpell);
        }
        // The waves get a fixed variant 6, which is tint preset 12; the caller's variant decides
        // only about the sound.
        TwoRingWaves(effect, "effect\\ring_black.tga", 6);
    }
}

void LaunchQuadRingColumn(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        // Each band is 1 smaller in radius and 0.1 lower than the one before.
        LaunchColumn(effect, 24, texture, 0,
            { { 40, 8.0f, 90, 180 }, { 39, 7.9f, 90, 270 }, { 38, 7.8f, 90, 0 }, { 37, 7.7f, 90, 90 } });
    }
}

void LaunchPortalRings(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Portal.wav", -150);
    CEffectPrim* prim = LaunchColumn(effect, 60, "effect\\ring_blue.tga", 4,
        { { 30, 3.7f, 90, -1, 1400 }, { 30, 3.4f, 90, -1, 1400 }, { 4, 3.6f, 10, -1, 1400 }, { 4, 3.7f, 5, -1, 1400 } });
    if (prim) {
        for (SPrimPart& part : prim->m_part) {
            // This is filled after the column is built, so nothing that SetBands clears can undo
            // it.
            std::fill_n(part.bytes.begin(), 21, std::uint8_t(2));
        }
    }
}

void LaunchTeleportRings(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_Teleportation.wav");
        // The bands get taller as they get narrower, from 1.8 at radius 180 to 2.4 at radius 20,
        // and the widest has a slightly earlier fade.
        LaunchColumn(effect, 60, texture, 4,
            { { 180, 1.8f, 90, 270, 58 }, { 70, 2.0f, 88, 180, 60 }, { 45, 2.2f, 86, 90, 60 }, { 20, 2.4f, 84, 0, 60 } });
    }
}

void LaunchSpiralRingSet(CQenEffect& effect, std::string_view texture, std::int8_t scale, std::uint8_t mode)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The start is given as 0 because the default of -1 would draw random angles for the modes
    // without a table.
    std::vector<SBand> bands(4, SBand { 0, 0, 0, 0 });
    if (mode == 0) {
        bands = { { 27, 4.5f, 85, 0 }, { 28, 5.0f, 80, 90 }, { 29, 5.5f, 70, 180 }, { 30, 5.0f, 75, 270 } };
    } else if (mode == 1) {
        bands = { { 30, 5.5f, 50, 90 }, { 29, 6.0f, 55, 180 }, { 28, 6.5f, 65, 270 }, { 27, 6.0f, 60, 0 } };
    }
    CEffectPrim* prim = LaunchColumn(effect, 108, texture, float(scale), bands, 315);
    if (!prim) {
        return;
    }
    // Copies the starting tilt and radius, so it must run after SetBands has written them. In mode
    // 0 the first part stores 85 and 27.
    for (SPrimPart& part : prim->m_part) {
        part.quad.p[1][0] = float(part.shortParam);
        part.quad.p[1][1] = part.size;
    }
}

void LaunchTiltedRingStack(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        // With no start given, the 45 degree gap of each band falls at a random angle.
        LaunchColumn(effect, 113, texture, 4, { { 15, 20.0f, 50 }, { 15, 19.5f, 50 }, { 15, 19.0f, 50 }, { 15, 18.5f, 50 } },
            315);
    }
}

bool LaunchGlassWallRings(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, kGlassWall);
        // Only three rows are given, so the fourth part stays off.
        LaunchColumn(effect, 60, texture, 10, { { 34, 3.6f, 90, -1, 5500 }, { 37, 3.3f, 90, -1, 3080 }, { 40, 3.0f, 90, -1, 3080 } });
    }
    LayerStep(effect, -80);
    // This is false only on the frame equal to the duration; a later frame would give true again.
    return effect.m_frameCount != effect.GetDuration();
}

bool LaunchIceWallRings(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    // Three bands rStep apart, each 0.3 lower than the one before.
    const auto stage = [&](float r0, float rStep, float h0, std::int16_t tilt) {
        std::vector<SBand> bands;
        // The first stage, for example, gets radii 13, 14 and 15 with heights 3.6, 3.3 and 3.0.
        for (int i = 0; i < 3; ++i) {
            bands.push_back({ r0 + rStep * float(i), h0 - 0.3f * float(i), tilt, -1, 3080 });
        }
        LaunchColumn(effect, 60, texture, 16, bands);
    };
    const bool twoStages = variant == 1;
    // The stages are matched to exact frames, so a frame without a call loses its stage.
    switch (effect.m_frameCount) {
    case 0: stage(13, 1, 3.6f, 25); break;
    case 30:
        PlayWaveAtEffect(effect, kGlassWall);
        // Variant 1 gets radii 24, 27 and 30 as its last stage; the others get 34, 37 and 40 and
        // go on to a third stage at 74, 77 and 80.
        stage(twoStages ? 24.0f : 34.0f, 3, 3.6f, 90);
        break;
    case 60:
        if (!twoStages) {
            stage(74, 3, 1.3f, 90);
        }
        break;
    default: break;
    }
    return effect.m_frameCount != effect.GetDuration();
}

void LaunchCameraRing(CQenEffect& effect, std::string_view texture, float centreX, float centreZ)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The fade frame is the duration's low 16 bits less 25, in a 16-bit field.
    const auto fade = static_cast<std::int16_t>(static_cast<std::uint16_t>(effect.GetDuration()) - 25);
    // A duration of 200 gives both bands a fade of 175, and one of 10 gives -15.
    CEffectPrim* prim = LaunchColumn(effect, 110, texture, 10, { { 12, 2.3f, 86, -1, fade }, { 25, 2.0f, 90, -1, fade } });
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        SPrimPart& part = prim->m_part[i];
        // A y of exactly 1234.5 tells the kind to add the offset turned with the camera.
        part.quad.p[0] = { centreX, 1234.5f, centreZ };
        std::fill_n(part.bytes.begin(), 21, std::uint8_t(33));
    }
}

void LaunchRestartingRingStack(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    // The wrap must come before the frame test, so that a count it sets back to 0 launches the
    // rings in the same call.
    EndlessWrap(effect);
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchColumn(effect, 23, texture, variant == 1 ? 7.0f : 4.0f,
        { { 15, 3.9f, 55, 0 }, { 13, 4.1f, 50, 90 }, { 11, 4.3f, 45, 180 } }, 315);
    if (prim) {
        for (std::size_t i = 0; i < 3; ++i) {
            // SetBands leaves alpha at 0, so this has to follow LaunchColumn.
            prim->m_part[i].alpha = 120;
        }
    }
}

} // namespace recipe
