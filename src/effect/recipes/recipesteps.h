#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class CAbleToMakeEffect;
class CEffectPrim;
class CQenEffect;
struct SPrimPart;

// The steps that the scripted effects' recipes share, so that no recipe writes one out again.
// They run inside the effect's step on the main thread. Every step that needs something the
// game may lack (a master, a world, a player, a camera, a game mode) does nothing without it:
// effects can outlive a map change by a step.
namespace recipe {

// Names several routine families ask for.
inline constexpr std::string_view kRingBlue = "effect\\ring_blue.tga";
inline constexpr std::string_view kRingYellow = "effect\\ring_yellow.tga";
inline constexpr std::string_view kBeginSpell = "effect\\EF_BeginSpell.wav";
// The primitive kind of a streak.
inline constexpr int kStreak = 16;

// The effect's position becomes its master's.
void Follow(CQenEffect& effect);

// A primitive of a kind at an offset from the effect, listed by it and made its current one;
// null (nothing made) without a world, in which case the recipe skips that primitive's set-up.
CEffectPrim* LaunchPrim(CQenEffect& effect, int kind, const std::array<float, 3>& offset = {});
// The sprite of that name, with the action file of the same name ending in ".act" in place of
// ".spr".
void SetPrimSprite(CEffectPrim& primitive, const std::string& sprName);
// The textures of those names in slots 0, 1, ...; the slot count follows the names.
void SetPrimTextures(CEffectPrim& primitive, std::initializer_list<std::string_view> names);
// The primitive's turn: Set starts it afresh, Then adds a turn after the one there (whole
// degrees, the fraction cut off).
void SetHeading(CEffectPrim& primitive, float degrees);
void SetPitch(CEffectPrim& primitive, float degrees);
void ThenHeading(CEffectPrim& primitive, float degrees);
void ThenPitch(CEffectPrim& primitive, float degrees);
// The fade-out starts at duration - duration / k (k of 0 or less: never).
void FadeFrom(CEffectPrim& primitive, int k);
// The alpha starts at 0 and rises to maxAlpha over `frames` steps.
void FadeIn(CEffectPrim& primitive, float maxAlpha, int frames);

// A wave placed at the effect, relative to the player (dy above it), range 250, minimum
// distance 40, volume factor 1. Nothing without a player. A name already played by this
// effect in this step is not played again (routines called many times in one step).
void PlayWaveAtEffect(CQenEffect& effect, std::string_view name, float dy = 0);
// A wave at the listener (dy above it), with the same once-per-step rule.
void PlayWaveAtListener(CQenEffect& effect, std::string_view name, float dy = 0);
// A wave to play on one frame of the effect (its step counter).
struct SWaveAt {
    int frame;
    std::string_view name;
    float dy = 0;
};
// Plays, in order, the waves at the effect whose frame is the current one.
void PlayScheduledWaves(CQenEffect& effect, std::initializer_list<SWaveAt> waves);
// On that frame: the effect takes its master's position, then plays the wave there.
void FollowAndWaveAt(CQenEffect& effect, int frame, std::string_view name, float dy = 0);

// The step of the effect's clip, anchored dy pixels below the master's screen point (the
// usual -80 is above it); false without a clip or once the clip has finished for good.
bool LayerStep(CQenEffect& effect, float dy = -80);

// The game mode's camera shake (the first value picks its form) and shake strengths. Nothing
// without a game mode.
void ShakeCamera(CQenEffect& effect, int firstValue = 0);
void SetShakeStrengths(CQenEffect& effect, float first, float second, float third);

// The effect's screen anchor becomes the master's projected position; unchanged without a
// camera or a master.
void RefreshScreenAnchor(CQenEffect& effect);
// The direction behind the master in whole degrees (0..359): 180 - its facing cut to whole
// degrees, plus 360 when negative; 180 without a master.
int BackAngle(const CQenEffect& effect);
// The direction behind the master taken from its exact facing: 180 - facing, cut to whole
// degrees afterwards, plus 360 when negative; a fractional facing below 180 gives one degree
// less than BackAngle.
int BackAngleOfExactFacing(const CQenEffect& effect);

// How a master flashes over a window of frames.
struct SFlashLook {
    std::array<int, 3> color {};
    // The colour of the odd frames.
    std::array<int, 3> oddColor { 255, 255, 255 };
    // The additive body (bit 0x1) on even frames.
    bool bodyBit = true;
    // The pulsing enlarged copy (bit 0x8) on every frame of the window.
    bool pulseCopy = false;
    // The colour on odd frames as well.
    bool colorOnAllFrames = false;
};
// From frame `first` to `last` inclusive the master flashes: even frames with the colour (and
// the body bit), odd ones with the odd colour. The master's next drawing shows it, and the
// next logic step after that clears the bits.
void FlashMaster(CQenEffect& effect, int first, int last, const SFlashLook& look);
// Turns the master's facing; past 360 it comes back by 360 (exactly 360 stays).
void SpinMaster(CQenEffect& effect, float degrees);
// The same for a master that is an actor; items and launchers stay as they are.
void TurnActorMaster(CQenEffect& effect, float degrees);
// The master's colour without its alpha.
void TintMaster(CQenEffect& effect, int red, int green, int blue);
// During frames first..last (both included) the master shows the bit and takes the tint; when
// another effect set the bit first in this step the tint is still given.
void FlagAndTint(CQenEffect& effect, int first, int last, std::uint32_t bit, int red, int green, int blue);

// The master's drawing parameters that go with its effect bits.
enum class EMasterParam {
    EffectCounter, // 16 bits
    CopyAlpha,
    FlashCounter,
    ShrinkIndex,
    GrowIndex,
    FrameLowByte,
};
// Sets a bit of the master's effect flags when it is clear; false when it was set already (or
// there is no master), which tells a recipe that another effect drew first.
bool SetMasterBit(CQenEffect& effect, std::uint32_t bit);
// The same, and the parameter gets the value only when the bit was clear.
bool SetMasterBitWithParam(CQenEffect& effect, std::uint32_t bit, EMasterParam param, int value);
// Sets the bit and the parameter whatever the bit was.
void ForceMasterBitAndParam(CQenEffect& effect, std::uint32_t bit, EMasterParam param, int value);

// The ground height of the current map at a point; 0 without one.
float GroundHeightAt(float x, float z);

// Helpers of the launcher and particle routines.
// Turns the primitive toward the ground point (x, z): its facing there, its angle minus that
// facing, its matrix that turn about the vertical axis; the distance to the point.
float AimAt(CEffectPrim& primitive, float x, float z);
// The heading (0..359) from the effect's position to its launch vector in the ground plane.
int DirToTarget(const CQenEffect& effect);
// Endless effects: at frame 99999998 the step counter returns to 0 and the duration becomes
// 99999999.
void EndlessWrap(CQenEffect& effect);
// At that frame the step counter returns to 0 (the routine's schedule starts again).
void WindBack(CQenEffect& effect, int frame);
// Every part record of the primitive off.
void LayersOff(CEffectPrim& primitive);
// A band part's spoke lengths and flags, and its speed (the second float of its points), to 0.
void ClearSpokes(SPrimPart& part);
// Point k (0..3) of a part's quad.
void SetPoint(SPrimPart& part, int k, float x, float y, float z);
// An angle that a routine computed itself brought back into 0..360 by one turn.
float Wrap360(float degrees);

} // namespace recipe
