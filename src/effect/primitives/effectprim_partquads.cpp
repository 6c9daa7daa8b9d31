/*
 * Runs thirteen primitive kinds that differ in their step functions and share one draw. A step
 * first refreshes the camera angles and the position, then updates the parts. In the mark kinds it
 * moves part 0 and PqShift passes its past states down to parts 1 to 3; in the other kinds, apart
 * from the held square, each live part moves by itself. Quad point 0 is the centre in world
 * coordinates, and some marks keep an offset or base height in point 2. The draw takes its look
 * from part 0 and pulses the radius by the phase in params[8].
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Camera-facing part quads: four squares drawn in one of 26 looks. In seven kinds parts 1 to 3
// are afterimages of part 0 (marks that bob, rise, drop, travel, fly out and home, or lob);
// in six they move on their own (puffs, thrown and scattered pieces, falling pieces).

namespace {
// The map on which part quads are capped at alpha 100 and puffs spread wider.
constexpr const char* kPqDimMap = "ecl_fild01.rsw";
// Applied in the draw, and just to parts that are brighter than this.
constexpr int kPqDimAlpha = 100;
// The effect that kind 97 drops along its path.
constexpr int kPqEffectLeftBehind = 416;

// Whether the corners go to EmitQuad as built or through MirroredOrder first.
enum class PqOrder { Straight, Mirrored };

struct SPqLook {
    int red = 255;
    int green = 255;
    int blue = 255;
    int blendMode = 1; // 0 additive, 1 alpha blending
    // Mirrored is the default, so the table rows below name an order just when it is Straight.
    PqOrder order = PqOrder::Mirrored;
};

// The look of all four parts (part 0's bytes[2], look 9's sub-look in bytes[3]); false for the
// looks that draw nothing.
bool PqLookOf(int look, int subLook, SPqLook& out)
{
    // A false return leaves `out` unchanged, and the draw then skips the quads.
    switch (look) {
    case 0: out = { 255, 255, 255, 1, PqOrder::Straight }; return true;
    case 1: out = { 150, 150, 250, 0, PqOrder::Straight }; return true;
    case 2: out = { 130, 130, 250, 0 }; return true;
    case 3: out = { 200, 200, 100, 0 }; return true;
    case 4: out = { 255, 255, 255, 1 }; return true;
    case 7:
    case 23:
    case 25: out = { 255, 255, 255, 0 }; return true;
    case 8: out = { 135, 255, 135, 1 }; return true;
    case 9:
        switch (subLook) {
        case 1: out = { 255, 135, 135, 1 }; return true;
        case 2: out = { 255, 205, 135, 1 }; return true;
        case 3: out = { 255, 255, 135, 1 }; return true;
        case 4: out = { 255, 255, 255, 1 }; return true;
        case 5: out = { 135, 135, 255, 1 }; return true;
        case 6: out = { 255, 255, 255, 0 }; return true;
        default: return false;
        }
    case 10: out = { 250, 250, 150, 0 }; return true;
    case 11: out = { 220, 250, 220, 0 }; return true;
    case 12: out = { 252, 171, 143, 1 }; return true;
    case 13: out = { 250, 100, 100, 0 }; return true;
    case 14: out = { 94, 0, 0, 1 }; return true;
    case 15: out = { 255, 200, 255, 1, PqOrder::Straight }; return true;
    case 16: out = { 0, 0, 0, 1 }; return true;
    case 17: out = { 255, 180, 180, 1 }; return true;
    case 18: out = { 255, 255, 255, 0 }; return true;
    case 24: out = { 63, 72, 204, 0 }; return true;
    default: return false;
    }
}

void PqDrawPartQuads(CEffectPrim& prim, const CMatrix& view)
{
    // Part 0 decides for the four of them; the look bytes of parts 1 to 3 are not read here.
    const int look = prim.m_part[0].bytes[2];
    SPqLook style;
    const bool drawn = PqLookOf(look, prim.m_part[0].bytes[3], style);
    const bool dimMap = PrimEnv().MapName() == kPqDimMap;
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        // The cap and the phase reset are stored: a bright map stays tamed from then on.
        if (dimMap && part.alpha > kPqDimAlpha) {
            part.alpha = kPqDimAlpha;
        }
        // A phase outside 0..359 restarts at 0 before it is used for the sine below.
        if (part.params[8] >= 360.0f || part.params[8] < 0) {
            part.params[8] = 0;
        }
        // Tested inside the loop, because the alpha cap and the phase reset above are kept even
        // for a look that draws nothing.
        if (!drawn) {
            continue;
        }
        // The radius swings by 5 percent: a param of 10 gives 9.5 to 10.5.
        const float r = part.param + part.param * 0.05f * GetSin(WholeDegrees(part.params[8]));
        SPrimQuad corners = FlatSquare(part.spin, r);
        // The shift of 4 comes before the turn to the camera, so it is sideways on the screen and
        // not along the world's x axis.
        if (part.params[9] == 10.0f) {
            for (auto& p : corners.p) {
                p[0] += 4.0f;
            }
        }
        // The corners are still centred on the origin here. Moving them first would swing the
        // whole quad around the world origin.
        TurnToCamera(prim, corners);
        MoveQuad(corners, part.quad.p[0]);
        // Up is negative y, so look 25 hangs 110 units above its centre.
        if (look == 25) {
            MoveQuad(corners, { 0, -110.0f, 0 });
        }
        SQuadLook quadLook;
        // Look 18 is drawn at half strength while the stored alpha stays whole.
        quadLook.alpha = look == 18 ? part.alpha / 2 : part.alpha;
        quadLook.blendMode = style.blendMode;
        quadLook.textureSlot = part.bytes[0];
        // The centre already includes the primitive's position, so it must not be added again.
        quadLook.absolute = true;
        quadLook.red = style.red;
        quadLook.green = style.green;
        quadLook.blue = style.blue;
        prim.EmitQuad(style.order == PqOrder::Straight ? corners : MirroredOrder(corners), view, quadLook);
    }
}

// The afterimage shift: parts 3 <- 2, 2 <- 1, 1 <- 0, copying the drawn fields only (the
// destination's state and the rest stay as the recipe set them).
struct SPqShiftRule {
    // Listed in copy order, so the first entry belongs to part 3 and the last to part 1.
    std::array<int, 3> fade; // for the copies 3 <- 2, 2 <- 1, 1 <- 0
    bool whileDestinationLive = false; // else: while part 0's age passes 3, 2, 1
    float paramGrowth = 0;
};
// With a growth of 0.5, a mark of size 10 and alpha 250 leaves images of 10.5, 11 and 11.5 at
// alpha 200, 150 and 100.
constexpr SPqShiftRule kPqMarkShift { { 50, 50, 50 }, true, 0.5f };
// The big loss comes at the first copy, which sets the trail clearly apart from the mark: alpha
// 200 gives 100, 75 and 50.
constexpr SPqShiftRule kPqRiseShift { { 25, 25, 100 } };
// Fainter still: alpha 255 gives 105, 80 and 55.
constexpr SPqShiftRule kPqFlightShift { { 25, 25, 150 } };

void PqShift(CEffectPrim& prim, const SPqShiftRule& rule)
{
    const int age = prim.m_part[0].age;
    // Runs from the last part down so that each copy takes what its predecessor held before this
    // shift. Running upward would put part 0's state into all three.
    for (int dst = 3; dst >= 1; --dst) {
        SPrimPart& to = prim.m_part[std::size_t(dst)];
        const SPrimPart& from = prim.m_part[std::size_t(dst - 1)];
        // By age, the trail fills one part at a time: part 1 from age 2, part 2 from age 3 and
        // part 3 from age 4, so no part is copied before it was filled.
        const bool copy = rule.whileDestinationLive ? to.state > 0 : age > dst;
        if (!copy) {
            continue;
        }
        to.spin = from.spin;
        to.param = from.param + rule.paramGrowth;
        to.params[8] = from.params[8];
        to.quad.p[0] = from.quad.p[0];
        to.bytes[0] = from.bytes[0];
        // dst 3 reads fade[0] and dst 1 reads fade[2]. The loss adds up along the chain and stops
        // at 0.
        to.alpha = std::int16_t(std::max(from.alpha - rule.fade[std::size_t(3 - dst)], 0));
    }
}

void PqFade(SPrimPart& part, int by)
{
    part.alpha = std::int16_t(std::max(part.alpha - by, 0));
}

void PqTurn(SPrimPart& part, int by)
{
    part.spin = std::int16_t(WrapTurn(part.spin + by));
}

// The start of the afterimage kinds' steps: angles, position, and part 0 live.
SPrimPart* PqBeginMark(CEffectPrim& prim)
{
    // Runs before the state test, so the angles and the position stay current even while part 0 is
    // off.
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    return part.state == 1 ? &part : nullptr;
}

// Part 0's age += 1; false while a negative start age still delays it.
bool PqAgeMark(SPrimPart& part)
{
    ++part.age;
    return part.age > 0;
}

void PqCentreOnOffset(CEffectPrim& prim, SPrimPart& part)
{
    // Point 2 is the offset from the primitive and point 0 the resulting world position. Adding
    // the position anew on each call makes the mark follow it.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        part.quad.p[0][axis] = prim.m_pos[axis] + part.quad.p[2][axis];
    }
}

void PqHeadForOffset(CEffectPrim& prim, SPrimPart& part)
{
    // The heading is fixed once, at age 1, so callers have to count the age first. m_offset is
    // treated as a target point, not as a displacement.
    if (part.age == 1) {
        part.index = GetDirAngle(prim.m_offset[0] - part.quad.p[0][0], prim.m_offset[2] - part.quad.p[0][2]);
    }
}

bool PqStepBobbingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginMark(prim);
    if (!part) {
        return true;
    }
    ++part->age;
    // The shift comes before the new position is computed, so the first image takes over the place
    // the mark had on the step before.
    if (IsDue(part->age, 6)) {
        PqShift(prim, kPqMarkShift);
    }
    part->params[8] = WrapTurn(part->params[8] + 5.0f);
    // In this kind index is the phase of the bob, not a heading; one bob takes 360 steps.
    part->index = std::int16_t(WrapTurn(part->index + 1));
    part->quad.p[0][0] = prim.m_pos[0];
    part->quad.p[0][2] = prim.m_pos[2];
    part->quad.p[2][1] = prim.m_pos[1] - 6.0f;
    // The mark floats between 3 and 9 units above the primitive, with its rest height of 6 kept in
    // point 2.
    part->quad.p[0][1] = prim.m_pos[1] - 6.0f + 3.0f * GetSin(part->index);
    // Look 7 also spins, a full turn in 36 steps.
    if (prim.m_part[0].bytes[2] == 7) {
        PqTurn(*part, 10);
    }
    return true;
}

// The first steps of the rising and dropping marks: age, shift, fade-in.
SPrimPart* PqBeginRisingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginMark(prim);
    // The null result covers both an inactive part and one still waiting on a negative age; the
    // callers then do nothing more.
    if (!part || !PqAgeMark(*part)) {
        return nullptr;
    }
    PqShift(prim, kPqRiseShift);
    // Ten steps of 20 add 200.
    if (part->age <= 10) {
        part->alpha = Int16Sat(part->alpha + 20);
    }
    return part;
}

void PqRise(CEffectPrim& prim, SPrimPart& part)
{
    // A full turn takes 24 steps.
    PqTurn(part, -15);
    // The offset is changed instead of the centre, so the climb adds to whatever the primitive
    // does. A negative params[1] moves the mark up.
    part.quad.p[2][1] += part.params[1];
    PqCentreOnOffset(prim, part);
}

bool PqStepRisingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginRisingMark(prim);
    if (!part) {
        return true;
    }
    // bytes[4] is the age at which the climb ends. From then on the centre is no longer updated:
    // the mark fades in place and its images close up on it, as the shift still runs.
    if (part->age >= SignedByte(part->bytes[4])) {
        PqFade(*part, 10);
        return true;
    }
    PqRise(prim, *part);
    return true;
}

// In this mode the mark falls until it hits, whatever its age; the impact changes the mode to 0.
constexpr int kPqDropMode = 4;

// The drop asks for a shake at the impact and once more at age 33 in mode 0, so a drop that
// lands before age 33 shakes twice.
bool PqStepDroppingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginRisingMark(prim);
    if (!part) {
        return true;
    }
    const int mode = SignedByte(part->bytes[4]);
    if (mode == kPqDropMode) {
        PqRise(prim, *part);
        // Impact needs both the height and a spin of 250 to 280. The spin moves by 15 a step, so
        // it cannot jump over this window, and the mark lands at nearly the same tilt each time.
        if (part->quad.p[2][1] >= -60.0f && part->spin >= 250 && part->spin <= 280) {
            // Leaving the drop mode hands the next step to the age branches below. An impact
            // before age 32 therefore still moves on through age 32, and the fade starts at 33.
            part->bytes[4] = 0;
            PrimEnv().ShakeCamera();
        }
    } else if (part->age > 32) {
        if (mode == 0 && part->age == 33) {
            PrimEnv().ShakeCamera();
        }
        PqFade(*part, 5);
    } else {
        // Mode 0 keeps moving through age 32. Other modes stop at 24, then hang at their last
        // offset and still follow the primitive until the fade.
        if (mode == 0 || part->age <= 24) {
            PqTurn(*part, -15);
            part->quad.p[2][1] += part->params[1];
        }
        PqCentreOnOffset(prim, *part);
    }
    return true;
}

bool PqStepTravellingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginMark(prim);
    if (!part || !PqAgeMark(*part)) {
        return true;
    }
    // Three ages between shifts space the images out along the path.
    if (IsDue(part->age, 3)) {
        PqShift(prim, kPqFlightShift);
    }
    PqTurn(*part, -15);
    // Five steps of 45 add 225, and the fade from age 15 uses that up in 23 steps.
    if (part->age <= 5) {
        part->alpha = std::int16_t(std::min(part->alpha + 45, 255));
    }
    if (part->age >= 15) {
        PqFade(*part, 10);
    }
    // The heading in index is not set in this step; it has to be there from the start.
    MoveAlongHeading(part->quad.p[0], part->index, part->params[1]);
    return true;
}

// The first four steps of the thrown marks (kinds 42 and 97): age, look 1's fade-in, shift,
// spin; null while the part is off or still delayed.
SPrimPart* PqBeginThrownMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginMark(prim);
    if (!part || !PqAgeMark(*part)) {
        return nullptr;
    }
    // Look 1 fades in by itself, up to 250 in ten steps. For other looks the alpha is left as it
    // was given.
    const bool lookOne = prim.m_part[0].bytes[2] == 1;
    if (lookOne) {
        if (part->age <= 10) {
            part->alpha = Int16Sat(part->alpha + 25);
        }
        part->alpha = std::min<std::int16_t>(part->alpha, 255);
    }
    // Look 1 shifts on each step, which keeps its images close behind; the other looks leave gaps
    // of three steps.
    if (lookOne || IsDue(part->age, 3)) {
        PqShift(prim, kPqFlightShift);
    }
    PqTurn(*part, -15);
    return part;
}

bool PqStepThrownMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginThrownMark(prim);
    if (!part) {
        return true;
    }
    PqHeadForOffset(prim, *part);
    // bytes[1] is the flight phase: 0 flies out, 1 turns back, 2 fades. Another value just flies
    // straight on.
    switch (part->bytes[1]) {
    case 0:
        // Age times speed stands for the distance flown. With speed 2 and size 50 the outward
        // flight ends at age 26.
        if (float(part->age) * part->params[1] > part->size) {
            if (prim.m_part[0].bytes[2] == 1) {
                // Look 1 never comes back: it goes straight to the fade, three times as fast and
                // veering to a random side.
                part->bytes[1] = 2;
                part->params[1] *= 3.0f;
                const bool subtract = EffectRand() % 2 != 0;
                const int turn = EffectRand(45);
                part->index = std::int16_t(WrapTurn(subtract ? part->index - turn : part->index + turn));
            } else {
                part->bytes[1] = 1;
            }
        }
        part->quad.p[0][1] += part->params[2];
        break;
    case 1: {
        // The way home is worked out again on each step, since both the mark and the primitive may
        // have moved.
        const int home = GetDirAngle(prim.m_pos[0] - part->quad.p[0][0], prim.m_pos[2] - part->quad.p[0][2]);
        // The window is 9 degrees wide and the turn is 5, so the mark does not swing past a steady
        // home direction.
        if (part->index >= home - 4 && part->index <= home + 4) {
            part->bytes[1] = 2;
        } else {
            part->index = std::int16_t(WrapTurn(part->index + 5));
        }
        break;
    }
    case 2:
        PqFade(*part, 12);
        // The height change of the outward flight is undone here, step by step, while the mark
        // fades.
        part->quad.p[0][1] -= part->params[2];
        break;
    default:
        break;
    }
    // Runs in all phases, so the mark flies a curve while it turns and keeps moving while it
    // fades.
    MoveAlongHeading(part->quad.p[0], part->index, part->params[1]);
    return true;
}

// The launch is made inside the step, so the new effect joins the world during its step walk
// (and is stepped in the same walk), never while the world is drawn.
bool PqStepLeavingMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginThrownMark(prim);
    if (!part) {
        return true;
    }
    // Needs the age counted by PqBeginThrownMark, as the heading is taken at age 1; the move after
    // it already uses that heading.
    PqHeadForOffset(prim, *part);
    MoveAlongHeading(part->quad.p[0], part->index, part->params[1]);
    if (IsDue(part->age, 4)) {
        // The launch may return null, in which case this drop is skipped and the mark flies on.
        if (CQenEffectBase* effect = PrimEnv().LaunchEffectOnPlayer(kPqEffectLeftBehind)) {
            // The record is a local, so its address is valid only until SendMsg returns.
            SEffectTargetRecord record;
            record.v = part->quad.p[0];
            effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&record), 0, 0, 0);
        }
    }
    return true;
}

bool PqStepLobbedMark(CEffectPrim& prim)
{
    SPrimPart* part = PqBeginMark(prim);
    if (!part) {
        return true;
    }
    ++part->age;
    // Odd ages shift the trail, half as often as the mark moves.
    if (part->age % 2 != 0) {
        PqShift(prim, kPqFlightShift);
    }
    const int look = prim.m_part[0].bytes[2];
    PqTurn(*part, look == 15 ? 45 : 10);
    PqHeadForOffset(prim, *part);
    // A flight length of 0 is an infinite progress: the mark fades from its first step.
    const int length = SignedByte(part->bytes[1]);
    // With a length of 10 the mark is halfway at age 5 and starts to fade at age 11, where the
    // progress is 1.1.
    const float progress = length != 0 ? float(part->age) / float(length) : (part->age > 0 ? 2.0f : 0.0f);
    if (progress > 1.05f) {
        // During the fade the mark neither moves nor rises; it stays where it landed.
        part->alpha = std::int16_t(std::max(part->alpha - 20, 0));
        return true;
    }
    // Point 2 holds the base line of the flight, which itself climbs or sinks by params[2]; the
    // arc is added on top.
    part->quad.p[2][1] += part->params[2];
    const float lift = look == 0 ? 10.0f : look == 15 ? 1.0f : 30.0f;
    // Half a sine over the flight, peaking midway at 10, 1 or 30 units. The clamp keeps the arc at
    // 0 between progress 1 and 1.05, where the sine would turn negative and push the mark below
    // its base line.
    const float h = GetSin(WholeDegrees(180.0f * std::min(progress, 1.0f))) * lift;
    part->quad.p[0][1] = part->quad.p[2][1] - h;
    MoveAlongHeading(part->quad.p[0], part->index, part->params[1]);
    return true;
}

// The two wander angles of the puffs.
void PqWander(SPrimPart& part)
{
    // Independent angle pairs for x and z, each with its value first and the second number for
    // StepWobble after it.
    CEffectPrim::StepWobble(part.params[0], part.params[1], 1.0f, 1.0f);
    CEffectPrim::StepWobble(part.params[2], part.params[3], 1.0f, 1.0f);
}

int PqSpread(int range, int base)
{
    // The base shifts the range: 300 with -150 scatters to both sides of zero, while 200 with 25
    // keeps a gap around it.
    return EffectRand(range) + base;
}

// A faded puff comes back at a random place around the primitive.
void PqPlacePuff(CEffectPrim& prim, SPrimPart& part, float subType)
{
    part.age = 0;
    part.alpha = 0;
    int dx = 0;
    int dz = 0;
    if (subType == 0.0f) {
        // Starting at age 300 skips the fade-in, so the puff stays dark while the primitive is
        // below the height in params[6].
        if (prim.m_pos[1] > part.params[6]) {
            part.age = 300;
        }
        dx = PqSpread(300, -150);
        dz = PqSpread(300, -150);
    } else if (subType == 2.0f || subType == 5.0f || subType == 3.0f) {
        dx = PqSpread(300, -150);
        dz = PqSpread(300, -150);
        if (subType == 3.0f) {
            // The ground is sampled at the new place, so the puff hovers a little over 20 units
            // above it there. The other subtypes keep their old height.
            const float ground = PrimEnv().GroundHeight(prim.m_pos[0] + float(dx), prim.m_pos[2] + float(dz));
            part.quad.p[0][1] = ground - 20.0f - float(EffectRand(5));
        }
    } else {
        dx = PqSpread(200, 25);
        dz = PqSpread(200, 25);
        if (PrimEnv().MapName() == kPqDimMap) {
            dx = PqSpread(400, 25);
            dz = PqSpread(400, 25);
        }
        // Separate coin flips for x and z spread the puffs over four corners, at least 25 units
        // out on both axes.
        if (EffectRand() % 2 == 0) {
            dx = -dx;
        }
        if (EffectRand() % 2 == 0) {
            dz = -dz;
        }
    }
    part.quad.p[0][0] = prim.m_pos[0] + float(dx);
    part.quad.p[0][2] = prim.m_pos[2] + float(dz);
}

bool PqSubTypeIn(float subType, std::initializer_list<float> values)
{
    // Exact comparison of floats works because the subtypes are small whole numbers.
    return std::find(values.begin(), values.end(), subType) != values.end();
}

bool PqStepPuffs(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const float subType = part.params[7];
        // Such a part only pulses: it does not age, fade or drift.
        if (subType >= 99.0f) {
            part.params[8] = WrapTurn(part.params[8] + 1.0f);
            continue;
        }
        ++part.age;
        // Look 23 steps through texture slots 0 to 5, and the test is on the part's own byte,
        // unlike the look in the draw.
        if (part.bytes[2] == 23 && IsDue(part.age, 14)) {
            part.bytes[0] = part.bytes[0] >= 5 ? 0 : std::uint8_t(part.bytes[0] + 1);
        }
        // Default fade-in, 3 a step while the age is below 80: 79 steps add 237. Subtype 3 adds
        // 169 in its longer window.
        int fadeIn = 3;
        int fadeInSteps = 80;
        if (subType == 0.0f) {
            // A rate of 0 keeps subtype 0 dark until the primitive is above the height in
            // params[6], the counterpart of the test in PqPlacePuff.
            fadeIn = part.params[6] > prim.m_pos[1] ? 2 : 0;
        } else if (PqSubTypeIn(subType, { 2.0f, 5.0f })) {
            fadeIn = 2;
        } else if (subType == 3.0f) {
            fadeIn = 1;
            fadeInSteps = 170;
        } else if (PqSubTypeIn(subType, { 11.0f, 12.0f, 13.0f, 14.0f })) {
            fadeIn = 1;
            fadeInSteps = 70;
        }
        if (part.age < fadeInSteps) {
            part.alpha = Int16Sat(part.alpha + fadeIn);
        }
        // index is the age at which the fade starts. It is slow, 1 a step, and overlaps the
        // fade-in if index is below its length.
        if (part.age > part.index) {
            part.alpha = Int16Sat(part.alpha - 1);
            if (part.alpha <= 0) {
                PqPlacePuff(prim, part, subType);
            }
        }
        PqWander(part);
        const float s1 = GetSin(WholeDegrees(part.params[0]));
        const float s2 = GetSin(WholeDegrees(part.params[2]));
        float driftX = 0.05f * s1;
        float driftZ = 0.05f * s2;
        if (subType == 3.0f) {
            driftX = 0.015f * s1;
            driftZ = 0.015f * s2;
        } else if (subType == 4.0f) {
            // The absolute value lets subtype 4 drift toward positive x alone, as if blown by
            // wind.
            driftX = 0.2f * std::abs(s1);
            driftZ = 0.05f * s2;
        } else if (subType == 5.0f) {
            driftX = 0.035f * s1;
            driftZ = 0.035f * s2;
        }
        part.quad.p[0][0] += driftX;
        part.quad.p[0][2] += driftZ;
        part.params[8] = WrapTurn(part.params[8] + 1.0f);
    }
    return true;
}

// The alpha has no lower bound here (the draw skips a part at 0 or below); it saturates at
// the field's end instead of wrapping to a bright value after a very long life.
bool PqStepFadingPuffs(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        // Ages 1 to 49 add 245; after the age in index the same rate takes it away again. These
        // puffs do not come back.
        if (part.age < 50) {
            part.alpha = Int16Sat(part.alpha + 5);
        }
        if (part.age > part.index) {
            part.alpha = Int16Sat(part.alpha - 5);
        }
        PqWander(part);
        part.quad.p[0][0] += 0.1f * GetSin(WholeDegrees(part.params[0]));
        part.quad.p[0][2] += 0.1f * GetSin(WholeDegrees(part.params[2]));
        part.params[8] = WrapTurn(part.params[8] + 1.0f);
        PqTurn(part, 1);
    }
    return true;
}

// Fades a thrown piece by 3; a piece that fades below 0 is finished.
void PqFadePiece(SPrimPart& part)
{
    const int faded = part.alpha - 3;
    // The clamp hides the sign, so the unclamped value decides the end: a piece at exactly 0 stays
    // live for one more step.
    part.alpha = std::int16_t(std::max(faded, 0));
    if (faded < 0) {
        part.state = 0;
    }
}

bool PqStepThrownPieces(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int before = part.age++;
        if (part.age <= 0) {
            continue;
        }
        PqTurn(part, -5);
        // The aim is taken on the first step past the delay and scattered by about 30 degrees to
        // either side.
        if (before == 0) {
            const int aim = GetDirAngle(prim.m_offset[0] - prim.m_pos[0], prim.m_offset[2] - prim.m_pos[2]);
            part.index = std::int16_t(WrapTurn(aim + EffectRand(60) - 30));
        } else if (before < 10) {
            // Nine steps of 15 add 135. The fade by 3 reaches 0 after 45 steps, and the next one
            // ends the piece.
            part.alpha = Int16Sat(part.alpha + 15);
        } else {
            PqFadePiece(part);
        }
        // Adds params[2], where the scattered pieces subtract it, so the same sign moves the two
        // kinds in opposite vertical directions.
        part.quad.p[0][1] += part.params[2];
        MoveAlongHeading(part.quad.p[0], part.index, part.params[1]);
    }
    return true;
}

// One age for each part, seven apart, so that the pieces flash in turn from the last to the first.
constexpr std::array<int, 4> kPqFlashStep { 36, 29, 22, 15 };

bool PqStepScatteredPieces(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (std::size_t k = 0; k < prim.m_part.size(); ++k) {
        SPrimPart& part = prim.m_part[k];
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        if (part.age <= 0) {
            continue;
        }
        PqTurn(part, -5);
        if (part.age == 1) {
            // A random heading per part, so the pieces fly apart instead of toward a target.
            part.index = std::int16_t(EffectRand(360));
        } else if (part.age <= 10) {
            part.alpha = Int16Sat(part.alpha + 15);
        } else {
            if (part.bytes[1] == 1) {
                const int flash = kPqFlashStep[k];
                // Texture slot 1 is shown for two ages, 35 and 36 for part 0, and slot 0
                // otherwise.
                part.bytes[0] = part.age == flash - 1 || part.age == flash ? 1 : 0;
            }
            PqFadePiece(part);
        }
        part.quad.p[0][1] -= part.params[2];
        MoveAlongHeading(part.quad.p[0], part.index, part.params[1]);
    }
    return true;
}

bool PqStepFallingPieces(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int before = part.age++;
        if (before < 10) {
            // Ten steps of 25 add 250, and 50 steps of 5 take it away, so a cycle lasts 60 steps.
            part.alpha = Int16Sat(part.alpha + 25);
        } else {
            part.alpha = Int16Sat(part.alpha - 5);
            if (part.alpha <= 0) {
                part.alpha = 0;
                part.age = 0;
                // Only the height is reset; x and z are never written here, so the piece repeats
                // in the same column. With bytes[1] set it restarts 5 units higher.
                part.quad.p[0][1] = prim.m_pos[1] - (part.bytes[1] != 0 ? 5.0f : 0.0f);
            }
            // Up is negative y, so this moves the piece upward, about 10 units over a fade.
            part.quad.p[0][1] -= 0.2f;
        }
        part.params[8] = WrapTurn(part.params[8] + 5.0f);
        if (part.bytes[1] == 1) {
            PqTurn(part, 5);
        }
    }
    return true;
}

bool PqStepHeldSquare(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    // Only part 0 is stepped; the others keep whatever they were given.
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    part.params[8] = WrapTurn(part.params[8] + 3.0f);
    // Twenty steps of 4 add 80. The square holds that until age 100 and then loses 1 a step,
    // reaching 0 at age 180.
    if (part.age <= 20) {
        part.alpha = Int16Sat(part.alpha + 4);
    }
    if (part.age > 100) {
        PqFade(part, 1);
    }
    return true;
}
}

void RegisterPartQuadKinds(PrimKindRows& rows)
{
    // The rows share a single draw, so a change in PqDrawPartQuads affects all thirteen kinds.
    FillPrimKind(rows, 47, &PqStepBobbingMark, &PqDrawPartQuads);
    FillPrimKind(rows, 127, &PqStepRisingMark, &PqDrawPartQuads);
    FillPrimKind(rows, 87, &PqStepDroppingMark, &PqDrawPartQuads);
    FillPrimKind(rows, 116, &PqStepTravellingMark, &PqDrawPartQuads);
    FillPrimKind(rows, 42, &PqStepThrownMark, &PqDrawPartQuads);
    FillPrimKind(rows, 97, &PqStepLeavingMark, &PqDrawPartQuads);
    FillPrimKind(rows, 53, &PqStepLobbedMark, &PqDrawPartQuads);
    FillPrimKind(rows, 33, &PqStepPuffs, &PqDrawPartQuads);
    FillPrimKind(rows, 123, &PqStepFadingPuffs, &PqDrawPartQuads);
    FillPrimKind(rows, 45, &PqStepThrownPieces, &PqDrawPartQuads);
    FillPrimKind(rows, 59, &PqStepScatteredPieces, &PqDrawPartQuads);
    FillPrimKind(rows, 49, &PqStepFallingPieces, &PqDrawPartQuads);
    FillPrimKind(rows, 58, &PqStepHeldSquare, &PqDrawPartQuads);
}
