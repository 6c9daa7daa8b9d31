/*
 * Advances the frame and alpha of an effect primitive, records its trail, and turns its quads into
 * queued triangles. UpdateAlpha settles m_alpha first and then derives m_color from it; PushTrail
 * reads the settled alpha, so calling it earlier would record the previous step's value. For
 * drawing, EmitQuad and EmitPresetQuad both reduce their input to one SQuadFill, and
 * FillQuadTriangles projects the corners, applies the depth mode and queues two triangles taken
 * from m_cursor. A master, when present, can replace colour channels and the destination blend,
 * and can start a fade early.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/trigtables.h"
#include "3dlib/zbuffervalue.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primtrianglecull.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {
// Blend factor numbers of the triangle records.
constexpr std::uint32_t kBlendZero = 1;
constexpr std::uint32_t kBlendOne = 2;
constexpr std::uint32_t kBlendSrcAlpha = 5;
constexpr std::uint32_t kBlendInvSrcAlpha = 6;

// Cleared as soon as a fade starts, so that the fade's negative speed is not turned round at the
// minimum.
constexpr std::uint32_t kFlagAlphaPingPong = 0x80;
constexpr std::uint32_t kFlagHoldLastFrame = 0x800;

// The look chosen by a preset number; destBlend applies unless the master supplies its own.
struct SColorPreset {
    int preset;
    int red, green, blue;
    std::uint32_t destBlend;
};

// The numbers have gaps (5, 31 to 39 and others) and rows may stand in any order, since lookups go
// through kPresetRows. A number must stay within 0..kLastPreset, because it is used as an index
// there.
constexpr SColorPreset kColorPresets[] = {
    { 0, 255, 255, 255, kBlendInvSrcAlpha },
    { 1, 255, 175, 175, kBlendOne },
    { 2, 195, 195, 255, kBlendInvSrcAlpha },
    { 3, 255, 255, 255, kBlendInvSrcAlpha },
    { 4, 100, 100, 255, kBlendOne },
    { 6, 255, 100, 100, kBlendOne },
    { 7, 100, 255, 100, kBlendOne },
    { 8, 255, 255, 170, kBlendOne },
    { 9, 140, 210, 140, kBlendOne },
    { 10, 255, 89, 182, kBlendOne },
    { 11, 170, 170, 255, kBlendOne },
    { 12, 50, 50, 50, kBlendInvSrcAlpha },
    { 13, 255, 50, 255, kBlendInvSrcAlpha },
    { 14, 120, 120, 255, kBlendInvSrcAlpha },
    { 15, 10, 255, 10, kBlendOne },
    { 16, 20, 255, 20, kBlendOne },
    { 17, 0, 0, 255, kBlendOne },
    { 18, 255, 0, 0, kBlendOne },
    { 19, 0, 255, 0, kBlendOne },
    { 20, 255, 255, 0, kBlendOne },
    { 21, 255, 0, 255, kBlendOne },
    { 22, 0, 255, 255, kBlendOne },
    { 23, 41, 94, 188, kBlendInvSrcAlpha },
    { 24, 10, 66, 114, kBlendOne },
    { 25, 35, 146, 185, kBlendOne },
    { 26, 164, 205, 254, kBlendOne },
    { 27, 84, 169, 205, kBlendOne },
    { 28, 108, 26, 255, kBlendOne },
    { 29, 177, 255, 58, kBlendOne },
    { 30, 85, 30, 185, kBlendOne },
    { 40, 70, 70, 255, kBlendOne },
    { 41, 30, 30, 255, kBlendOne },
    { 100, 250, 250, 255, kBlendInvSrcAlpha },
};
// Where each preset number's row is (-1: none), so that a band's every quad finds its look
// without a search.
constexpr int kLastPreset = 100;
// Built at compile time. Preset 6, for example, stands in row 5, so entry 6 holds 5, while entry 5
// keeps -1 because no row has that number.
constexpr auto kPresetRows = [] {
    std::array<int, kLastPreset + 1> rows {};
    rows.fill(-1);
    for (std::size_t i = 0; i < std::size(kColorPresets); ++i) {
        rows[std::size_t(kColorPresets[i].preset)] = int(i);
    }
    return rows;
}();

// This preset ignores the alpha its caller passes and uses kFaintAlpha.
constexpr int kFaintPreset = 3;
constexpr int kFaintAlpha = 80;
constexpr int kShortPreset = 100;

// A key read is valid only where every list it reads has the index.
bool HasKey(std::size_t index, const std::vector<float>& a, const std::vector<float>& b)
{
    return index < a.size() && index < b.size();
}

std::array<float, 3> Moved(const std::array<float, 3>& point, const std::array<float, 3>& by)
{
    return { point[0] + by[0], point[1] + by[1], point[2] + by[2] };
}
}

// Returns false when a run that does not loop has passed its last frame; m_curMotion then equals
// m_frameCount, one past the end. Steps that are not due return true and change nothing.
bool CEffectPrim::AdvanceTextureFrame()
{
    if (!IsDue(m_counter, m_frameDelay)) {
        return true;
    }
    ++m_curMotion;
    if (m_loopFrames) {
        m_curMotion = PosMod(m_curMotion, m_frameCount);
    } else if (m_curMotion >= m_frameCount) {
        return false;
    }
    return true;
}

bool CEffectPrim::AdvanceSpriteFrame()
{
    if (!IsDue(m_counter, m_frameDelay)) {
        return true;
    }
    // Without an act resource the sprite counts as having one motion, so a looping one stays at
    // motion 0.
    const int count = GetActRes() ? GetActRes()->GetMotionCount(m_curAction) : 1;
    ++m_curMotion;
    if (m_loopFrames) {
        m_curMotion = PosMod(m_curMotion, count);
    } else if (m_curMotion >= count) {
        // With 8 motions, stepping on from motion 7 gives 8. The hold flag puts it back to 7 and
        // reports true, so the last picture stays up; without the flag the result is false.
        if ((m_flags & kFlagHoldLastFrame) == 0) {
            return false;
        }
        m_curMotion = count - 1;
    }
    return true;
}

// The arguments go in holding the primitive's own colour, and a channel whose override is -1 keeps
// it. An override of (-1, 0, -1) therefore removes just the green.
void CEffectPrim::GetMasterColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const
{
    if (!m_master) {
        return;
    }
    const auto color = m_master->ColorOverride();
    if (color.red != -1) {
        red = std::uint8_t(color.red);
    }
    if (color.green != -1) {
        green = std::uint8_t(color.green);
    }
    if (color.blue != -1) {
        blue = std::uint8_t(color.blue);
    }
}

// A missing master and a master without an override both give -1, so callers need a single test.
int CEffectPrim::MasterDestBlend() const
{
    return m_master ? m_master->ColorOverride().destBlend : -1;
}

// Steps `side` across the heading and `dist` along it, the latter tilted by the elevation. At yaw
// 0 and elevation 0 the result is origin + (side, 0, dist); at elevation 90 the whole of dist goes
// into y.
std::array<float, 3> CEffectPrim::PolarOffset(int side, int dist, float sinE, float cosE, float sinY, float cosY,
    const std::array<float, 3>& origin)
{
    const float s = float(side);
    const float d = float(dist);
    return { origin[0] + s * cosY - d * cosE * sinY, origin[1] + d * sinE, origin[2] + s * sinY + d * cosE * cosY };
}

// The order matters: keys set the alpha or speed, ping-pong may reverse it, a starting fade
// overrules both, and the speed is added and clamped last.
void CEffectPrim::UpdateAlpha()
{
    // A negative index counts as outside the lists.
    const auto key = m_keyIndex < 0 ? SIZE_MAX : std::size_t(m_keyIndex);
    if (m_alphaValueKeys) {
        // An index past the end of any list returns to 0, so after the last key the first is
        // awaited again.
        if (!HasKey(key, m_keyFrames, m_keyValues) || key >= m_keyValues2.size()) {
            m_keyIndex = 0;
        }
        const auto at = std::size_t(m_keyIndex);
        // Tested again because index 0 is out of range too when a list is empty. A key fires on
        // exact equality with the counter, so a key frame that is fractional or already passed
        // holds up the keys after it.
        if (HasKey(at, m_keyFrames, m_keyValues) && at < m_keyValues2.size() && float(m_counter) == m_keyFrames[at]) {
            // The current speed is still added to this value at the end of the same step.
            m_alpha = m_keyValues[at];
            m_alphaMax = m_keyValues2[at];
            ++m_keyIndex;
        }
    } else if (m_alphaSpeedKeys) {
        if (!HasKey(key, m_keyFrames, m_keyValues)) {
            m_keyIndex = 0;
        }
        const auto at = std::size_t(m_keyIndex);
        if (HasKey(at, m_keyFrames, m_keyValues) && float(m_counter) == m_keyFrames[at]) {
            m_alphaSpeed = m_keyValues[at];
            ++m_keyIndex;
        }
    }
    if (m_flags & kFlagAlphaPingPong) {
        PingPongAlpha();
    }
    // A fade divisor of 0 or less (the end already reached) drops to the minimum at once; the
    // literal division would give an infinite or NaN speed, or brighten.
    const auto startFade = [this](int divisor, float factor) {
        m_flags &= ~kFlagAlphaPingPong;
        if (divisor <= 0) {
            m_alpha = m_alphaMin;
            m_alphaSpeed = 0;
        } else {
            // Alpha 200 with divisor 20 and factor 1 gives -10 a step; factor 2 gives -20 and
            // reaches the minimum in half the steps.
            m_alphaSpeed = -(m_alpha / float(divisor)) * factor;
        }
    };
    if (!m_fadingOut && m_master) {
        const int masterRemaining = m_master->Duration() - m_master->FrameCounter();
        // Fades early if the primitive would outlast its master by more than one step. With 60
        // steps left here and 30 on the master, 60 > 31 starts a fade over 30 steps. m_fadingOut
        // makes this happen once.
        if (m_duration - m_counter > masterRemaining + 1) {
            m_fadingOut = 1;
            startFade(masterRemaining, 1.0f);
        }
    }
    // The primitive's own fade comes second, so it replaces the speed of a master fade begun
    // earlier or in this same step.
    if (m_counter == m_fadeOutFrame) {
        startFade(m_duration - m_counter, m_fadeOutFactor);
    }
    m_alpha = std::min(m_alphaMax, std::max(m_alphaMin, m_alpha + m_alphaSpeed));
    m_color = ChannelColor(m_alpha);
}

void CEffectPrim::PingPongAlpha()
{
    // The direction is tested along with the limit, so an alpha resting on a limit but already
    // moving away from it is not turned back.
    if ((m_alphaSpeed < 0 && m_alpha <= m_alphaMin) || (m_alphaSpeed >= 0 && m_alpha >= m_alphaMax)) {
        m_alphaSpeed = -m_alphaSpeed;
    }
}

void CEffectPrim::PushTrail()
{
    const int n = ClampedInstanceCount();
    // Runs from the oldest slot down, so each slot is copied before it is overwritten. Alpha and
    // scale are not copied but tapered from the current values: with 5 instances, alpha 200 and
    // scale 1, slot 4 gets alpha 200 - 40 * 4 = 40 and scale 1 - 0.2 * 4 * 0.5 = 0.6.
    for (int i = n - 1; i >= 1; --i) {
        auto& to = m_instances[std::size_t(i)];
        const auto& from = m_instances[std::size_t(i - 1)];
        to.pos = from.pos;
        to.quad = from.quad;
        to.radius = from.radius;
        to.angle = from.angle;
        to.matrix = from.matrix;
        to.alpha = m_alpha - m_alpha / float(n) * float(i);
        to.color = ChannelColor(to.alpha);
        to.scale = m_scale - m_scale / float(n) * float(i) * 0.5f;
    }
    auto& first = m_instances[0];
    first.pos = m_pos;
    first.quad = m_quad;
    first.radius = m_radius;
    first.scale = m_scale;
    first.angle = m_angle;
    first.matrix = m_matrix;
    first.alpha = m_alpha;
    first.color = ChannelColor(m_alpha);
}

// Without a renderer the vertex stays at zero apart from its specular value. Colour and texture
// coordinates are left to the caller.
D3DTLVERTEX CEffectPrim::MakeVertex(const CMatrix& view, const std::array<float, 3>& point)
{
    D3DTLVERTEX vertex {};
    vertex.specular = 0xFF000000;
    if (g_Renderer) {
        g_Renderer->ProjectVertex(point.data(), view, vertex);
    }
    return vertex;
}

void CEffectPrim::Queue(SPrimTriangle& triangle)
{
    Queue(triangle, std::uint32_t(m_renderFlags));
}

// The cull works on screen positions, so the vertices must be final before this call.
void CEffectPrim::Queue(SPrimTriangle& triangle, std::uint32_t renderFlags)
{
    if (g_Renderer && !IsTriangleUnseen(triangle, float(g_Renderer->Width()), float(g_Renderer->Height()))) {
        g_Renderer->AddTriangle(&triangle, renderFlags);
    }
}

// Works on projected vertices. Mode 1 replaces the depth, mode 2 pulls the triangle slightly
// nearer, mode 3 reshapes it and then takes mode 1's depth; other modes leave it as projected.
void CEffectPrim::ApplyDepthMode(
    SPrimTriangle& triangle, int depthMode, const CMatrix& view, const std::array<bool, 3>& outerVertex) const
{
    if (depthMode == 2) {
        for (auto& vertex : triangle.vertex) {
            // A larger rhw is nearer to the viewer; z is recomputed from it so that the two stay
            // in agreement.
            vertex.rhw += 0.000045f;
            vertex.z = GetZBufferValue(vertex.rhw);
        }
        return;
    }
    if (depthMode == 3 && g_Renderer) {
        // An upright card: the x extent centred on the projected position, lifted 30 pixels
        // at 480 lines (proportionally at other heights) and scaled by the on-top card scale.
        float cx = 0;
        float cy = 0;
        float rhw = 0;
        g_Renderer->ProjectPoint(m_pos.data(), view, cx, cy, rhw);
        // Vertices 0 and 1 are p0 p1 in one triangle and p3 p2 in the other, so both measure from
        // the u0 side to the u1 side. The sign is kept: x of 100 and 60 gives 20, x of 60 and 100
        // gives -20, and the picture is not mirrored.
        const float half = (triangle.vertex[0].x - triangle.vertex[1].x) * 0.5f;
        // Screen y grows downwards, so the negative value lifts: at a height of 960 it is -60
        // before the scale.
        const float lift = float(WholeDegrees(-30.0f * float(g_Renderer->Height()) / 480.0f)) * CRenderObject::m_scale;
        for (std::size_t i = 0; i < 3; ++i) {
            triangle.vertex[i].x = outerVertex[i] ? cx + half : cx - half;
            triangle.vertex[i].y += lift;
        }
    }
    if (depthMode == 1 || depthMode == 3) {
        for (auto& vertex : triangle.vertex) {
            vertex.z = 1e-9f;
            vertex.rhw = 1.0f;
        }
    }
}

// Uses both triangles without a null check, so callers must first make sure that m_cursor.Used()
// is below kPrimQuadLimit.
void CEffectPrim::FillQuadTriangles(const SPrimQuad& corners, const CMatrix& view, const SQuadFill& fill)
{
    SPrimTriangle* first = m_cursor.Next();
    SPrimTriangle* second = m_cursor.Next();
    // Triangles p0 p1 p2 and p3 p2 p0; p0 and p3 lie on the u0 side.
    constexpr int kOrder[2][3] = { { 0, 1, 2 }, { 3, 2, 0 } };
    const std::array<float, 2> uv[4] = { { fill.u0, fill.vB }, { fill.u1, fill.vB }, { fill.u1, fill.vA },
        { fill.u0, fill.vA } };
    // Each corner is projected once; the two triangles share p0 and p2.
    std::array<D3DTLVERTEX, 4> projected;
    for (std::size_t corner = 0; corner < projected.size(); ++corner) {
        projected[corner] = MakeVertex(view, corners.p[corner]);
        projected[corner].diffuse = fill.color;
        projected[corner].u = uv[corner][0];
        projected[corner].v = uv[corner][1];
    }
    SPrimTriangle* triangles[2] = { first, second };
    for (int t = 0; t < 2; ++t) {
        SPrimTriangle& triangle = *triangles[t];
        std::array<bool, 3> outer {};
        for (int v = 0; v < 3; ++v) {
            const int corner = kOrder[t][v];
            // A copy, because ApplyDepthMode changes vertices in place; sharing p0 and p2 would
            // shift them twice.
            triangle.vertex[v] = projected[std::size_t(corner)];
            outer[std::size_t(v)] = corner == 0 || corner == 3;
        }
        triangle.texture = fill.texture;
        triangle.srcBlend = fill.srcBlend;
        triangle.destBlend = fill.destBlend;
        ApplyDepthMode(triangle, fill.depthMode, view, outer);
        Queue(triangle);
    }
}

// A quad is dropped silently when the limit is reached or its texture slot is absent. Points are
// offsets from m_pos unless look.absolute is set.
void CEffectPrim::EmitQuad(const SPrimQuad& points, const CMatrix& view, const SQuadLook& look)
{
    if (m_cursor.Used() >= kPrimQuadLimit || !HasTextureSlot(look.textureSlot)) {
        return;
    }
    CTexture* texture = TextureAt(look.textureSlot);
    auto red = std::uint8_t(look.red);
    auto green = std::uint8_t(look.green);
    auto blue = std::uint8_t(look.blue);
    GetMasterColor(red, green, blue);
    SQuadFill fill;
    fill.texture = texture;
    fill.color = PackArgb(look.alpha, red, green, blue);
    fill.u0 = look.u0;
    fill.u1 = look.u1;
    fill.vA = look.vA;
    fill.vB = look.vB;
    fill.depthMode = look.depthMode;
    // Mode 10 overwrites what lies behind and mode 99 forces ordinary alpha blending; neither
    // heeds the master's blend. Otherwise the master's blend wins, and without one mode 0 is
    // additive and other modes blend by alpha.
    if (look.blendMode == 10) {
        fill.srcBlend = kBlendOne;
        fill.destBlend = kBlendZero;
    } else {
        fill.srcBlend = kBlendSrcAlpha;
        const int overrideBlend = MasterDestBlend();
        if (look.blendMode == 99) {
            fill.destBlend = kBlendInvSrcAlpha;
        } else if (overrideBlend != -1) {
            fill.destBlend = std::uint32_t(overrideBlend);
        } else {
            fill.destBlend = look.blendMode != 0 ? kBlendInvSrcAlpha : kBlendOne;
        }
    }
    SPrimQuad corners = points;
    if (!look.absolute) {
        for (auto& p : corners.p) {
            p = Moved(p, m_pos);
        }
    }
    FillQuadTriangles(corners, view, fill);
}

// Here m_scale selects the colour preset and is not a size. The offsets are relative to m_pos in
// every case.
void CEffectPrim::EmitPresetQuad(int column, int alpha, const SPrimQuad& offsets, const CMatrix& view, int textureSlot)
{
    if (m_cursor.Used() >= kPrimQuadLimit || !HasTextureSlot(textureSlot)) {
        return;
    }
    CTexture* texture = TextureAt(textureSlot);
    const int preset = WholeDegrees(m_scale);
    // A number without a row keeps this default, white and additive.
    SColorPreset look { preset, 255, 255, 255, kBlendOne };
    if (preset >= 0 && preset <= kLastPreset && kPresetRows[std::size_t(preset)] >= 0) {
        look = kColorPresets[std::size_t(kPresetRows[std::size_t(preset)])];
    }
    if (preset == kFaintPreset) {
        alpha = kFaintAlpha;
    }
    auto red = std::uint8_t(look.red);
    auto green = std::uint8_t(look.green);
    auto blue = std::uint8_t(look.blue);
    GetMasterColor(red, green, blue);
    SQuadFill fill;
    fill.texture = texture;
    fill.color = PackArgb(alpha, red, green, blue);
    fill.srcBlend = kBlendSrcAlpha;
    const int overrideBlend = MasterDestBlend();
    fill.destBlend = overrideBlend != -1 ? std::uint32_t(overrideBlend) : look.destBlend;
    // The texture is split into 21 columns, so column 4 spans u 4/21 to 5/21. From 100 on, the
    // number picks one of three fixed slices a tenth wide, and anything above 101 shares the last.
    if (column < 100) {
        fill.u0 = float(column) / 21.0f;
        fill.u1 = float(column + 1) / 21.0f;
    } else if (column == 100) {
        fill.u0 = 0.35f;
        fill.u1 = 0.45f;
    } else if (column == 101) {
        fill.u0 = 0.45f;
        fill.u1 = 0.55f;
    } else {
        fill.u0 = 0.55f;
        fill.u1 = 0.65f;
    }
    fill.vA = 0;
    fill.vB = preset == kShortPreset ? 0.9f : 1.0f;
    SPrimQuad corners = offsets;
    for (auto& p : corners.p) {
        p = Moved(p, m_pos);
    }
    FillQuadTriangles(corners, view, fill);
}

// Pitch about x comes first, then yaw about z-x; swapping them gives another orientation. With
// pitch 90 and yaw 0, (0, 0, 1) becomes (0, 1, 0).
void CEffectPrim::RotateQuad(SPrimQuad& quad, int yaw, int pitch)
{
    const float sinP = GetSin(pitch);
    const float cosP = GetCos(pitch);
    const float sinY = GetSin(yaw);
    const float cosY = GetCos(yaw);
    for (auto& p : quad.p) {
        const float y = p[1] * cosP + p[2] * sinP;
        const float z = p[2] * cosP - p[1] * sinP;
        const float x = p[0];
        p[0] = x * cosY - z * sinY;
        p[1] = y;
        p[2] = z * cosY + x * sinY;
    }
}

// Keeps the angles that face the camera in the yaw fields of parts 0 and 1, overwriting what they
// held. Camera yaw 30 and pitch 50 give 330 and 450 - 50 = 400, folded to 40; a camera yaw of 0 is
// stored as 360.
void CEffectPrim::StoreCameraAngles()
{
    float yaw = 0;
    float pitch = 0;
    PrimEnv().CameraAngles(yaw, pitch);
    m_part[0].yaw = std::int16_t(360 - WholeDegrees(yaw));
    int facingPitch = 450 - WholeDegrees(pitch);
    if (facingPitch >= 360) {
        facingPitch -= 360;
    }
    m_part[1].yaw = std::int16_t(facingPitch);
}

// Moves value towards target within 0..359 and draws a new target once it has been passed. After
// rising to 100 the next target is 0..99; after falling to 100 it is 260..359. A whole value of 0
// is handled apart, so EffectRand is not asked for an empty range.
void CEffectPrim::StepWobble(float& value, float& target, float up, float down)
{
    if (target > value) {
        value = std::min(value + up, 359.0f);
        if (value > target) {
            const int whole = WholeDegrees(value);
            target = whole == 0 ? 0.0f : float(EffectRand(whole));
        }
    } else {
        value = std::max(value - down, 0.0f);
        // Equality counts here, otherwise a value and target both at 0 would never move again.
        if (target >= value) {
            const int whole = WholeDegrees(value);
            target = whole == 0 ? 359.0f : float(359 - EffectRand(whole));
        }
    }
}
