/*
 * Holds the small operations from which effect recipes are put together: placing and turning
 * primitives, fading them, playing waves, and changing the master's flags, colour and facing. They
 * act directly on the effect, primitive or master passed in and keep no state of their own. The
 * wave helpers share a list of names on the effect, and the flag helpers use the master's own bits
 * to see who came first. Pointers to the master, player and host are tested before use, so a
 * missing one usually turns a step into a no-op.
 */
#include "effect/recipes/recipesteps.h"

#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "effect/effectmath.h"
#include "effect/effectsound.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <algorithm>
#include <vector>

namespace {

// True the first time the effect asks for this name in its current step. A recipe that calls a
// routine many times in one step would otherwise start that many copies of one wave at the same
// instant: one sound made louder until it clips.
bool FirstTimeThisStep(CQenEffect& effect, std::string_view name)
{
    // The list belongs to the effect, so two effects can still play the same wave in one step.
    std::vector<std::string>& played = effect.m_wavesThisStep;
    if (std::find(played.begin(), played.end(), name) != played.end()) {
        return false;
    }
    // Stores a copy of the text, so the caller's view need not outlive the call.
    played.emplace_back(name);
    return true;
}

void WriteParam(CAbleToMakeEffect& master, recipe::EMasterParam param, int value)
{
    // Values are cut to the width of the field: 300 written to one of the byte fields becomes 44.
    switch (param) {
    case recipe::EMasterParam::EffectCounter: master.m_effectCounter = std::int16_t(value); break;
    case recipe::EMasterParam::CopyAlpha: master.m_copyAlpha = std::uint8_t(value); break;
    case recipe::EMasterParam::FlashCounter: master.m_flashCounter = std::uint8_t(value); break;
    case recipe::EMasterParam::ShrinkIndex: master.m_shrinkIndex = std::uint8_t(value); break;
    case recipe::EMasterParam::GrowIndex: master.m_growIndex = std::uint8_t(value); break;
    case recipe::EMasterParam::FrameLowByte: master.m_frameLowByte = std::uint8_t(value); break;
    }
}

int WrappedBelowZero(int angle)
{
    // Adds one turn at most, so the input must be above -360; -20 becomes 340.
    return angle < 0 ? angle + 360 : angle;
}

} // namespace

namespace recipe {

void Follow(CQenEffect& effect)
{
    // Without a master the effect keeps its last position.
    if (const CAbleToMakeEffect* master = effect.Master()) {
        effect.m_pos = master->m_pos;
    }
}

CEffectPrim* LaunchPrim(CQenEffect& effect, int kind, const std::array<float, 3>& offset)
{
    return effect.LaunchEffectPrim(kind, offset[0], offset[1], offset[2]);
}

void SetPrimSprite(CEffectPrim& primitive, const std::string& sprName)
{
    constexpr std::string_view kSprite = ".spr";
    std::string actName = sprName;
    // The length test comes first because the subtraction is unsigned and would wrap for a shorter
    // name. The match is case-sensitive, and a name without the ending simply gets ".act" added.
    if (actName.size() >= kSprite.size() && actName.compare(actName.size() - kSprite.size(), kSprite.size(), kSprite) == 0) {
        actName.resize(actName.size() - kSprite.size());
    }
    actName += ".act";
    primitive.SetSprName(sprName);
    primitive.SetActName(actName);
}

void SetPrimTextures(CEffectPrim& primitive, std::initializer_list<std::string_view> names)
{
    std::vector<CTexture*> textures;
    textures.reserve(names.size());
    for (std::string_view name : names) {
        textures.push_back(g_TexMgr.GetTexture(name, false, false));
    }
    primitive.SetTextures(textures);
}

void SetHeading(CEffectPrim& primitive, float degrees)
{
    // Builds the matrix anew, so any earlier turn is lost; call this before ThenHeading or
    // ThenPitch.
    primitive.m_matrix.MakeYRotation(GetRadian(WholeDegrees(degrees)));
}

void SetPitch(CEffectPrim& primitive, float degrees)
{
    primitive.m_matrix.MakeXRotation(GetRadian(WholeDegrees(degrees)));
}

void ThenHeading(CEffectPrim& primitive, float degrees)
{
    // Adds to the matrix already there, so the order of the calls decides the final orientation.
    primitive.m_matrix.AppendYRotation(GetRadian(WholeDegrees(degrees)));
}

void ThenPitch(CEffectPrim& primitive, float degrees)
{
    primitive.m_matrix.AppendXRotation(GetRadian(WholeDegrees(degrees)));
}

void FadeFrom(CEffectPrim& primitive, int k)
{
    if (k > 0) {
        // Reads m_duration, which must be set beforehand. The division is in whole numbers: 70
        // with k = 3 gives 47. A k of 1 gives 0, a fade from the very start, and a k above the
        // duration gives the last frame.
        primitive.m_fadeOutFrame = primitive.m_duration - primitive.m_duration / k;
    }
}

void FadeIn(CEffectPrim& primitive, float maxAlpha, int frames)
{
    primitive.m_alpha = 0;
    primitive.m_alphaMax = maxAlpha;
    // A maximum of 128 over 10 frames rises by 12.8 a step. Zero or fewer frames put the whole
    // rise into one step and avoid the division.
    primitive.m_alphaSpeed = frames > 0 ? maxAlpha / float(frames) : maxAlpha;
}

void PlayWaveAtEffect(CQenEffect& effect, std::string_view name, float dy)
{
    const CWorld* world = HostWorld();
    const CGameObject* player = world ? world->Player() : nullptr;
    // The player is tested first so that a wave that cannot be placed is not recorded as played.
    if (!player || !FirstTimeThisStep(effect, name)) {
        return;
    }
    const std::array<float, 3> at = player->Position();
    // Only x and z are measured from the player; the height is dy alone, whatever the effect's own
    // height.
    EffectPlayWave({ name, effect.m_pos[0] - at[0], dy, effect.m_pos[2] - at[2] });
}

void PlayWaveAtListener(CQenEffect& effect, std::string_view name, float dy)
{
    // Uses the same list as PlayWaveAtEffect, so a name played by either is held back in the other
    // for that step. No player is needed here.
    if (FirstTimeThisStep(effect, name)) {
        EffectPlayWave({ name, 0, dy, 0 });
    }
}

void PlayScheduledWaves(CQenEffect& effect, std::initializer_list<SWaveAt> waves)
{
    for (const SWaveAt& wave : waves) {
        // The frame must match exactly. Entries sharing both frame and name sound once, through
        // the check in PlayWaveAtEffect.
        if (wave.frame == effect.m_frameCount) {
            PlayWaveAtEffect(effect, wave.name, wave.dy);
        }
    }
}

void FollowAndWaveAt(CQenEffect& effect, int frame, std::string_view name, float dy)
{
    if (effect.m_frameCount == frame) {
        // Comes first because the wave is placed from the effect's position.
        Follow(effect);
        PlayWaveAtEffect(effect, name, dy);
    }
}

bool LayerStep(CQenEffect& effect, float dy)
{
    return effect.StepStrLayer(0, dy, 0);
}

void ShakeCamera(CQenEffect&, int firstValue)
{
    if (IActorHost* host = ActorHost()) {
        host->SendMsg(GMSG_VIEW_SHAKE, firstValue, 0, 0);
    }
}

void SetShakeStrengths(CQenEffect&, float first, float second, float third)
{
    // The game mode copies the three values during the call.
    if (IActorHost* host = ActorHost()) {
        host->SendMsg(GMSG_VIEW_SET_SHAKE, ToArg(&first), ToArg(&second), ToArg(&third));
    }
}

void RefreshScreenAnchor(CQenEffect& effect)
{
    effect.AnchorAtMaster(0, 0);
}

int BackAngle(const CQenEffect& effect)
{
    const CAbleToMakeEffect* master = effect.Master();
    // The facing is cut before the subtraction: 30.5 becomes 30 and gives 150, and 190 gives -10
    // and so 350.
    return WrappedBelowZero(180 - (master ? WholeDegrees(master->m_dirAngle) : 0));
}

int BackAngleOfExactFacing(const CQenEffect& effect)
{
    const CAbleToMakeEffect* master = effect.Master();
    // Here the cut comes after the subtraction: 30.5 gives 149.5 and so 149.
    return WrappedBelowZero(WholeDegrees(180 - (master ? master->m_dirAngle : 0)));
}

void FlashMaster(CQenEffect& effect, int first, int last, const SFlashLook& look)
{
    CAbleToMakeEffect* master = effect.Master();
    const int frame = effect.m_frameCount;
    if (!master || frame < first || frame > last) {
        return;
    }
    if (look.pulseCopy) {
        master->m_renderFlags |= 0x8;
    }
    // Parity is that of the effect's own counter, not of the place in the window, so a window
    // starting on an odd frame opens with the odd colour.
    const bool even = frame % 2 == 0;
    if (even && look.bodyBit) {
        master->m_renderFlags |= 0x1;
    }
    const std::array<int, 3>& color = even || look.colorOnAllFrames ? look.color : look.oddColor;
    master->SetColor(-1, color[0], color[1], color[2]);
}

void SpinMaster(CQenEffect& effect, float degrees)
{
    if (CAbleToMakeEffect* master = effect.Master()) {
        master->m_dirAngle += degrees;
        // 350 turned by 20 makes 370 and is stored as 10. One turn at most is taken off.
        if (master->m_dirAngle > 360) {
            master->m_dirAngle -= 360;
        }
    }
}

void TurnActorMaster(CQenEffect& effect, float degrees)
{
    if (AsGameActor(effect.Master())) {
        SpinMaster(effect, degrees);
    }
}

void TintMaster(CQenEffect& effect, int red, int green, int blue)
{
    if (CAbleToMakeEffect* master = effect.Master()) {
        master->SetColor(-1, red, green, blue);
    }
}

void FlagAndTint(CQenEffect& effect, int first, int last, std::uint32_t bit, int red, int green, int blue)
{
    if (effect.m_frameCount >= first && effect.m_frameCount <= last) {
        // The result is ignored on purpose, since the tint is due even when the bit was already
        // set.
        SetMasterBit(effect, bit);
        TintMaster(effect, red, green, blue);
    }
}

bool SetMasterBit(CQenEffect& effect, std::uint32_t bit)
{
    CAbleToMakeEffect* master = effect.Master();
    // With a mask of several bits, a single one already set is enough to refuse the whole mask.
    if (!master || (master->m_renderFlags & bit) != 0) {
        return false;
    }
    master->m_renderFlags |= bit;
    return true;
}

bool SetMasterBitWithParam(CQenEffect& effect, std::uint32_t bit, EMasterParam param, int value)
{
    if (!SetMasterBit(effect, bit)) {
        return false;
    }
    // The master can be dereferenced because SetMasterBit returns true only when there is one.
    WriteParam(*effect.Master(), param, value);
    return true;
}

void ForceMasterBitAndParam(CQenEffect& effect, std::uint32_t bit, EMasterParam param, int value)
{
    if (CAbleToMakeEffect* master = effect.Master()) {
        master->m_renderFlags |= bit;
        WriteParam(*master, param, value);
    }
}

float GroundHeightAt(float x, float z)
{
    return ActorGroundHeight(x, z, 0);
}

float AimAt(CEffectPrim& primitive, float x, float z)
{
    const float distance = primitive.GetDistance(x, z);
    primitive.LookAt(x, z);
    // Relies on LookAt having just updated m_dirAngle: a facing of 90 gives an angle of -90.
    // SetHeading then replaces the matrix, so further turns must follow this call.
    primitive.m_angle = -primitive.m_dirAngle;
    SetHeading(primitive, primitive.m_angle);
    return distance;
}

int DirToTarget(const CQenEffect& effect)
{
    return GetDirAngle(effect.m_launchVec[0] - effect.m_pos[0], effect.m_launchVec[2] - effect.m_pos[2]);
}

void EndlessWrap(CQenEffect& effect)
{
    // Also catches a counter already past the limit, whereas WindBack reacts to the exact frame
    // only and leaves the duration alone.
    if (effect.m_frameCount >= 99999998) {
        effect.m_frameCount = 0;
        effect.SetDuration(99999999);
    }
}

void WindBack(CQenEffect& effect, int frame)
{
    if (effect.m_frameCount == frame) {
        effect.m_frameCount = 0;
    }
}

void LayersOff(CEffectPrim& primitive)
{
    for (SPrimPart& part : primitive.m_part) {
        // Only the state is cleared; the other fields keep their values.
        part.state = 0;
    }
}

void ClearSpokes(SPrimPart& part)
{
    std::fill_n(part.params.begin(), 21, 0.0f);
    std::fill_n(part.bytes.begin(), 21, std::uint8_t(0));
    // Touches the first point only; the rest of the quad stays as it was.
    part.quad.p[0][1] = 0;
}

void SetPoint(SPrimPart& part, int k, float x, float y, float z)
{
    // A k outside the array throws std::out_of_range instead of writing past it; a negative k
    // becomes a huge index and is caught too.
    part.quad.p.at(std::size_t(k)) = { x, y, z };
}

float Wrap360(float degrees)
{
    // 360 becomes 0 and -10 becomes 350, but 725 only comes down to 365, so the input must lie
    // within one turn of the range.
    if (degrees >= 360.0f) {
        return degrees - 360.0f;
    }
    return degrees < 0 ? degrees + 360.0f : degrees;
}

} // namespace recipe
