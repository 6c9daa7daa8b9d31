/*
 * Each kind here pairs a step function, which moves the primitive's fields on by one tick, with a
 * draw function, which turns those fields into corners and queues triangles. The steps rebuild the
 * position from the anchor, so a primitive follows its master while drift, size and angle build up
 * in fields of their own. The draw functions ignore the view matrix they are handed: their corners
 * are already pixels and go through QueueScreenTriangle into the primitive's triangle records. A
 * draw relies on m_pos as its step left it. RegisterScreenKinds ties the pairs to kind numbers.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Kinds drawn in screen pixels around the master's screen point: the drifting quad with its
// status-icon mode (0), the orbiting quad (1), the slanted diamond (2), the wedge (3, 19) and the
// ring or disc (4).

namespace {
constexpr std::uint32_t kScreenStandOnAnchor = 0x1; // kinds 0, 1: the quad stands on the anchor
// From step m_stepParam on, width and height stop changing.
constexpr std::uint32_t kScreenGrowthStop = 0x2;
// m_baseOffset is itself the screen point and the master is not asked.
constexpr std::uint32_t kScreenAbsolute = 0x4;
// The heading jitters at intervals held in m_stepParam, the same field that kScreenGrowthStop
// reads as its limit.
constexpr std::uint32_t kScreenWobble = 0x8;
constexpr std::uint32_t kScreenPingPong = 0x80;
// Bit 0x1 is reused per kind: standing on the anchor for the quads, stopping at zero for the
// wedge, a full disc for the ring.
constexpr std::uint32_t kWedgeStopAtZero = 0x1;
constexpr std::uint32_t kRingFullDisc = 0x1;

constexpr std::uint8_t kStatusIconMode = 'b';
constexpr int kStatusAgeUnknown = 999;
// Screen-space vertices lie just in front of everything.
constexpr float kScreenDepth = 0.000001f;
constexpr float kScreenRhw = 0.999999f;
// Segment angles below a degree would take hundreds of segments or never end.
constexpr float kSmallestSegment = 1.0f;

struct SScreenCorner {
    float x, y, u, v;
};

bool IsStatusIcon(const CEffectPrim& prim)
{
    return prim.m_part[0].state == kStatusIconMode;
}

std::array<float, 2> ScreenAnchorOf(const CEffectPrim& prim)
{
    // Needs a master. m_baseOffset counts as pixels here, not as world units.
    const auto anchor = prim.Master()->ScreenAnchor();
    return { anchor[0] + prim.m_baseOffset[0], anchor[1] + prim.m_baseOffset[1] };
}

std::uint32_t StatusIdOf(const CEffectPrim& prim)
{
    return std::uint16_t(prim.m_part[0].index);
}

// A status that runs out at a known time: the one whose icon shows a gauge and its seconds.
std::optional<SPrimStatus> TimedStatus(const CEffectPrim& prim)
{
    auto status = PrimEnv().OwnStatus(StatusIdOf(prim));
    // A remaining time of zero counts as no known end, so such a status gets neither gauge nor
    // seconds.
    if (!status || status->lasting || status->remainingMs == 0) {
        return std::nullopt;
    }
    return status;
}

// The whole seconds of the end time minus the whole seconds of now, in 64 bits so that the
// clock's wrap cannot show a wrapped remainder.
void UpdateStatusAge(CEffectPrim& prim)
{
    prim.m_part[0].age = kStatusAgeUnknown;
    if (const auto status = TimedStatus(prim)) {
        const std::uint64_t now = status->nowMs;
        // Both ends are cut to whole seconds before subtracting: with now at 1900 ms and 200 ms
        // left this gives 2 - 1 = 1, while 1000 ms and 900 ms left give 1 - 1 = 0.
        prim.m_part[0].age = int((now + status->remainingMs) / 1000 - now / 1000);
    }
}

// Shared by kinds 0 and 2. m_pos is reset to the anchor on each step and the drift is kept apart
// in m_offset, so a moving master does not disturb the path already travelled.
bool StepScreenQuad(CEffectPrim& prim)
{
    if (IsStatusIcon(prim)) {
        UpdateStatusAge(prim);
    }
    // The hand-over comes before the accelerations are added, so the rates it leaves behind
    // already grow by one acceleration in this same step.
    if (prim.m_counter == prim.m_keyFrame) {
        ApplyPending(prim.m_widthSpeed, prim.m_pendingWidthSpeed);
        ApplyPending(prim.m_heightSpeed, prim.m_pendingHeightSpeed);
        ApplyPending(prim.m_speed, prim.m_pendingSpeed);
        ApplyPending(prim.m_widthAccel, prim.m_pendingWidthAccel);
        ApplyPending(prim.m_heightAccel, prim.m_pendingHeightAccel);
        ApplyPending(prim.m_accel, prim.m_pendingAccel);
    }
    const auto anchor = (prim.m_flags & kScreenAbsolute)
        ? std::array<float, 2> { prim.m_baseOffset[0], prim.m_baseOffset[1] }
        : ScreenAnchorOf(prim);
    prim.m_pos[0] = anchor[0];
    prim.m_pos[1] = anchor[1];
    prim.m_speed += prim.m_accel;
    prim.m_rollSpeed += prim.m_rollAccel;
    prim.m_widthSpeed += prim.m_widthAccel;
    prim.m_heightSpeed += prim.m_heightAccel;
    // Sits between the speed update and the size update, so step m_stepParam itself adds no
    // growth. Testing with >= also cancels growth that a later key frame brings in.
    if ((prim.m_flags & kScreenGrowthStop) && prim.m_counter >= prim.m_stepParam) {
        prim.m_widthSpeed = prim.m_heightSpeed = 0;
        prim.m_widthAccel = prim.m_heightAccel = 0;
    }
    if (prim.m_flags & kScreenPingPong) {
        prim.PingPongAlpha();
    }
    prim.m_roll += prim.m_rollSpeed;
    prim.m_width += prim.m_widthSpeed;
    prim.m_height += prim.m_heightSpeed;
    // Heading 0 points up the screen and 90 to the right: at speed 2 and heading 90, m_offset[0]
    // gains 2 and m_offset[1] stays put.
    const int heading = WholeDegrees(prim.m_angle);
    prim.m_offset[0] += GetSin(heading) * prim.m_speed;
    prim.m_offset[1] -= GetCos(heading) * prim.m_speed;
    prim.m_pos[0] += prim.m_offset[0];
    prim.m_pos[1] += prim.m_offset[1];
    StepWrappingRedColor(prim);
    // The offset has already moved, so the new heading shows from the next step. The interval is
    // drawn afresh each time, which keeps the jitter from falling into a fixed rhythm.
    if ((prim.m_flags & kScreenWobble) && IsDue(prim.m_counter, prim.m_stepParam)) {
        prim.m_angle += float(EffectRand(16) - 8);
        prim.m_stepParam = EffectRand(10) + 10;
    }
    prim.UpdateAlpha();
    return prim.AdvanceTextureFrame();
}

// m_base holds the centre and m_pos the point on the orbit. The rates grow before they are
// applied, so an acceleration acts in the step that adds it.
bool StepScreenOrbitQuad(CEffectPrim& prim)
{
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_radiusSpeed += prim.m_radiusAccel;
    prim.m_widthSpeed += prim.m_widthAccel;
    prim.m_heightSpeed += prim.m_heightAccel;
    prim.m_rollSpeed += prim.m_rollAccel;
    const auto anchor = ScreenAnchorOf(prim);
    prim.m_base[0] = anchor[0];
    prim.m_base[1] = anchor[1];
    prim.m_radius += prim.m_radiusSpeed;
    prim.m_angle += prim.m_angleSpeed;
    prim.m_width += prim.m_widthSpeed;
    prim.m_roll += prim.m_rollSpeed;
    prim.m_height += prim.m_heightSpeed;
    const int angle = WholeDegrees(prim.m_angle);
    // Angle 0 lies above the centre and growing angles run clockwise: radius 50 at angle 90 puts
    // the quad 50 pixels to the right.
    prim.m_pos[0] = prim.m_base[0] + GetSin(angle) * prim.m_radius;
    prim.m_pos[1] = prim.m_base[1] - GetCos(angle) * prim.m_radius;
    prim.UpdateAlpha();
    return prim.AdvanceTextureFrame();
}

// Fills the next record with three screen corners and the texture of `textureSlot` (untextured
// when the slot holds none) and queues it; false (nothing queued) once the records are used up
// or for a slot beyond the primitive's count.
bool QueueScreenTriangle(
    CEffectPrim& prim, const std::array<SScreenCorner, 3>& corners, int textureSlot, std::uint32_t renderFlags)
{
    // The slot is tested first, so a bad slot does not use up a triangle record.
    SPrimTriangle* triangle = prim.HasTextureSlot(textureSlot) ? prim.Triangles().Next() : nullptr;
    if (!triangle) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        auto& vertex = triangle->vertex[i];
        // Clears the whole vertex so that fields not set below hold no leftovers from earlier use
        // of the record.
        vertex = {};
        vertex.x = corners[i].x;
        vertex.y = corners[i].y;
        vertex.z = kScreenDepth;
        vertex.rhw = kScreenRhw;
        vertex.diffuse = prim.m_color;
        vertex.specular = 0xFF000000;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
    }
    triangle->texture = prim.TextureAt(textureSlot);
    triangle->srcBlend = 5;
    triangle->destBlend = 6;
    prim.Queue(*triangle, renderFlags);
    return true;
}

// A corner (x, y) turned by m_roll and moved to m_pos plus a shift.
SScreenCorner TurnedScreenCorner(const CEffectPrim& prim, float x, float y, float shift, float u, float v)
{
    // The turn is about the local origin and the shift is added afterwards, so it does not rotate.
    // With y pointing down, a positive roll is clockwise: at 90 degrees the corner (-10, -20)
    // becomes (20, -10), top left moving to top right.
    const int roll = WholeDegrees(prim.m_roll);
    const float c = GetCos(roll);
    const float s = GetSin(roll);
    return { x * c - y * s + prim.m_pos[0] + shift, x * s + y * c + prim.m_pos[1] + shift, u, v };
}

template <std::size_t N> bool AllScreenCornersFinite(const std::array<SScreenCorner, N>& corners)
{
    // One infinite or NaN coordinate is enough to reject the whole set, which keeps half-valid
    // shapes out of the queue.
    return std::all_of(corners.begin(), corners.end(),
        [](const SScreenCorner& c) { return std::isfinite(c.x) && std::isfinite(c.y); });
}

// Status-icon mode after the icon: the gauge over it, then the registry's queued world gauges
// (dropped undrawn while the player is blind).
void PlaceIconGauge(const CEffectPrim& prim)
{
    // The flush runs even when this icon's own status has no time limit, since the queue may hold
    // other gauges. The icon's gauge must be placed before it.
    IPrimEnv& env = PrimEnv();
    if (TimedStatus(prim)) {
        env.PlaceStatusGauge(StatusIdOf(prim), WholeDegrees(prim.m_pos[0]), WholeDegrees(prim.m_pos[1]));
    }
    env.FlushStatusGauges(env.IsPlayerBlind());
}

void DrawScreenQuad(CEffectPrim& prim, const CMatrix&)
{
    const bool statusIcon = IsStatusIcon(prim);
    if (statusIcon) {
        // The step keeps advancing the texture frame; an icon is pinned to its first texture here.
        prim.m_curMotion = 0;
    }
    // These are half sizes: a width of 16 draws 32 pixels across. A standing quad keeps its full
    // height but runs from -2h to 0, so its bottom edge rests on m_pos and a roll swings it about
    // that edge's middle.
    const float w = prim.m_width;
    const float h = prim.m_height;
    const bool standing = (prim.m_flags & kScreenStandOnAnchor) != 0;
    const float top = standing ? -2 * h : -h;
    const float bottom = standing ? 0 : h;
    const std::array<SScreenCorner, 4> c = {
        TurnedScreenCorner(prim, -w, top, -0.5f, 0, 0), // top left
        TurnedScreenCorner(prim, w, top, -0.5f, 1, 0), // top right
        TurnedScreenCorner(prim, w, bottom, -0.5f, 1, 1), // bottom right
        TurnedScreenCorner(prim, -w, bottom, -0.5f, 0, 1), // bottom left
    };
    if (AllScreenCornersFinite(c)) {
        const auto flags = prim.m_useRenderFlags ? std::uint32_t(prim.m_renderFlags) : 1u;
        // The second half is tried only if the first was queued. Both use the same slot, so a
        // missing slot fails at once.
        if (QueueScreenTriangle(prim, { c[3], c[0], c[2] }, prim.m_curMotion, flags)) {
            QueueScreenTriangle(prim, { c[2], c[0], c[1] }, prim.m_curMotion, flags);
        }
    }
    // Outside the finite test on purpose of order: the gauges are handled even when the quad
    // itself was skipped.
    if (statusIcon) {
        PlaceIconGauge(prim);
    }
}

void DrawScreenDiamond(CEffectPrim& prim, const CMatrix&)
{
    // Unlike the quad, width and height are full sizes here. The side corners sit a sixth of the
    // half height off centre, which gives the slant: height 24 makes hh 12, so A lies at 10 - 12 =
    // -2 and D at +2.
    const float hw = prim.m_width * 0.5f;
    const float hh = prim.m_height * 0.5f;
    const std::array<SScreenCorner, 4> c = {
        TurnedScreenCorner(prim, -hw, hh / 1.2f - hh, 0, 0, 0.5f), // A
        TurnedScreenCorner(prim, 0, hh, 0, 0.5f, 1), // B
        TurnedScreenCorner(prim, 0, -hh, 0, 0.5f, 0), // C
        TurnedScreenCorner(prim, hw, hh - hh / 1.2f, 0, 1, 0.5f), // D
    };
    if (!AllScreenCornersFinite(c)) {
        return;
    }
    if (QueueScreenTriangle(prim, { c[0], c[1], c[2] }, prim.m_curMotion, 1)) {
        QueueScreenTriangle(prim, { c[3], c[1], c[2] }, prim.m_curMotion, 1);
    }
}

bool StepScreenWedge(CEffectPrim& prim)
{
    const auto anchor = ScreenAnchorOf(prim);
    prim.m_pos[0] = anchor[0];
    prim.m_pos[1] = anchor[1];
    // With the flag set, an overshoot settles at exactly zero: at height -3 the speed and
    // acceleration are cleared, and the branch below then sets the height to 0 - 0.
    if ((prim.m_flags & kWedgeStopAtZero) && prim.m_height <= 0) {
        prim.m_heightSpeed = 0;
        prim.m_heightAccel = 0;
    }
    // Pending values are copied as they are, zeros included. The rotation takes the general
    // pending speed and acceleration, while m_heightAccel is left alone.
    if (prim.m_counter == prim.m_keyFrame) {
        prim.m_heightSpeed = prim.m_pendingHeightSpeed;
        prim.m_angleSpeed = prim.m_pendingSpeed;
        prim.m_angleAccel = prim.m_pendingAccel;
    }
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_angle += prim.m_angleSpeed;
    // Past zero length the wedge restarts from zero with its speed reversed.
    if (prim.m_height < 0) {
        // With speed -5 and acceleration 1 the new speed is 1 + 5 = 6, and the length becomes 6
        // whatever the overshoot was.
        prim.m_heightSpeed = prim.m_heightAccel - prim.m_heightSpeed;
        prim.m_height = prim.m_heightSpeed;
    } else {
        prim.m_heightSpeed += prim.m_heightAccel;
        prim.m_height += prim.m_heightSpeed;
    }
    // For the wedge, m_widthSpeed is the rate at which the opening angle changes, in degrees per
    // step.
    prim.m_segmentAngle += prim.m_widthSpeed;
    prim.UpdateAlpha();
    return true;
}

// The point at a whole-degree angle and distance from m_pos (screen y points down).
SScreenCorner ScreenPolarCorner(const CEffectPrim& prim, float degrees, float distance, float u, float v)
{
    // Angle 0 points right and 90 up, unlike the quads' headings, which start at the top.
    const int angle = WholeDegrees(degrees);
    return { prim.m_pos[0] + GetCos(angle) * distance, prim.m_pos[1] - GetSin(angle) * distance, u, v };
}

void DrawScreenWedge(CEffectPrim& prim, const CMatrix&)
{
    // The tip is m_pos and m_segmentAngle is half the opening: 15 gives a wedge 30 degrees wide.
    const std::array<SScreenCorner, 3> c = {
        SScreenCorner { prim.m_pos[0], prim.m_pos[1], 0.5f, 0 },
        ScreenPolarCorner(prim, prim.m_angle - prim.m_segmentAngle, prim.m_height, 1, 1),
        ScreenPolarCorner(prim, prim.m_angle + prim.m_segmentAngle, prim.m_height, 0, 1),
    };
    if (AllScreenCornersFinite(c)) {
        QueueScreenTriangle(prim, c, 0, 1);
    }
}

bool StepScreenRing(CEffectPrim& prim)
{
    const auto anchor = ScreenAnchorOf(prim);
    prim.m_pos[0] = anchor[0];
    prim.m_pos[1] = anchor[1];
    prim.m_radiusSpeed += prim.m_radiusAccel;
    prim.m_radius += prim.m_radiusSpeed;
    // m_scale is the band's thickness. Capping it at the radius stops the inner edge from crossing
    // the centre: thickness 8 at radius 5 becomes 5, leaving an inner radius of 0.
    prim.m_scale = (prim.m_flags & kRingFullDisc) ? prim.m_radius : std::min(prim.m_valueB, prim.m_radius);
    prim.UpdateAlpha();
    return true;
}

void DrawScreenRing(CEffectPrim& prim, const CMatrix&)
{
    const float step = prim.m_segmentAngle;
    // Written as a negated >= so that a NaN step is turned away too.
    if (!(step >= kSmallestSegment)) {
        return;
    }
    const float outer = prim.m_radius;
    const float inner = prim.m_radius - prim.m_scale;
    float u = 0;
    // Whole segments only: a step of 30 gives 12 and closes the circle, while 50 gives 7 and
    // leaves the last 10 degrees open.
    for (float a = 0; a <= 360.0f - step; a += step) {
        const float b = a + step;
        const float next = u + 0.25f;
        const std::array<SScreenCorner, 3> first = { ScreenPolarCorner(prim, a, inner, u, 1),
            ScreenPolarCorner(prim, b, outer, next, 0), ScreenPolarCorner(prim, a, outer, u, 0) };
        const std::array<SScreenCorner, 3> second = { ScreenPolarCorner(prim, a, inner, u, 1),
            ScreenPolarCorner(prim, b, inner, next, 1), ScreenPolarCorner(prim, b, outer, next, 0) };
        // A segment with a non-finite corner is skipped and the walk goes on; a triangle that
        // cannot be queued ends it, as later ones would fail as well.
        if (AllScreenCornersFinite(first) && AllScreenCornersFinite(second)
            && !(QueueScreenTriangle(prim, first, 0, 1) && QueueScreenTriangle(prim, second, 0, 1))) {
            return;
        }
        u = next >= 1.0f ? 0.0f : next;
    }
}
}

// Steps and draws are mixed freely: kind 1 borrows the drawing of kind 0, and kind 2 its stepping.
// A change to either shared function therefore reaches two kinds.
void RegisterScreenKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 0, &StepScreenQuad, &DrawScreenQuad);
    FillPrimKind(rows, 1, &StepScreenOrbitQuad, &DrawScreenQuad);
    FillPrimKind(rows, 2, &StepScreenQuad, &DrawScreenDiamond);
    FillPrimKind(rows, 3, &StepScreenWedge, &DrawScreenWedge);
    FillPrimKind(rows, 19, &StepScreenWedge, &DrawScreenWedge);
    FillPrimKind(rows, 4, &StepScreenRing, &DrawScreenRing);
}
