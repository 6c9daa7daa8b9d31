/*
 * Animates bands of ring segments and flat pulsing rings around a moving position. Init builds the
 * corners once, and after that Update changes only matrices, alpha and the work values that drive
 * them. The effect id picks the colours during Init, so it must be set before. Render chooses the
 * bubble picture from each segment's age, and SetColor and SetBlendMode reach only parts that
 * already exist.
 */
#include "effect/classes/level150effect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"
#include "world/view.h"

#include <cstdio>

namespace level150 {

constexpr std::int32_t kRenderFlags = 13;
constexpr int kCrownSpan = 360;
constexpr float kBandStartWidth = 3.5f;
constexpr int kBandStartTilt = 80;
constexpr float kBandGrowth = 0.07f;
constexpr float kBandRestartWidth = 2.87f;
constexpr int kBandRestartTilt = 74;
constexpr int kBandLowestTilt = 10;
// The band's feet stand this far below the effect's position (y points down).
constexpr float kBandFootDepth = 5;
constexpr int kBubbleImages = 27;
constexpr int kSegmentsDrawn = CLevel150Effect::kSegmentsPerRing - 1;
constexpr float kFlatTurn = 1.570796f;
// 160 degrees, the shock rings' fixed turn against the camera.
constexpr float kShockRingTurn = 2.7925262f;

// The work values: a band's tilt and span and its nominal height; a shock ring's phase and
// base scale.
constexpr std::size_t kTilt = 1;
// Index 0 serves three purposes without a clash: height and base scale are float work values of
// different parts, and the phase is an integer one.
constexpr std::size_t kSpan = 2;
constexpr std::size_t kHeight = 0;
constexpr std::size_t kPhase = 0;
constexpr std::size_t kBaseScale = 0;

struct SRgb {
    int red;
    int green;
    int blue;
};

struct SColours {
    int effectId;
    SRgb bubbles;
    SRgb empShock;
    SRgb circleShock;
};

constexpr SColours kColours[] = {
    { 978, { 100, 100, 255 }, { 105, 105, 255 }, { 35, 35, 255 } },
    { 1022, { 255, 255, 100 }, { 255, 255, 105 }, { 255, 255, 35 } },
    { 1226, { 255, 155, 155 }, { 255, 155, 155 }, { 255, 55, 55 } },
};

// The colours of the id; null for any other id, whose parts stay white.
const SColours* ColoursOf(int effectId)
{
    for (const SColours& colours : kColours) {
        if (colours.effectId == effectId) {
            return &colours;
        }
    }
    return nullptr;
}

void Paint(CParticle& part, const SRgb& rgb)
{
    part.SetColor(rgb.red, rgb.green, rgb.blue);
}

// The number is padded to two digits, so 3 gives effect\W_bubble03.tga.
std::string BubbleImage(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", number);
    return name;
}

// The band length along the ring: longer or shorter by up to 15 % of the nominal height.
float BandLength(int segment, float height)
{
    // With a height of 30, segment 0 is 30 long and segment 10, at 90 degrees, is 34.5. StepBubble
    // divides by this length, so the height must not be zero.
    return GetSin(9 * segment) * height * 0.15f + height;
}

} // namespace level150

int EffectViewLongitude()
{
    const CView* view = EffectView();
    return view ? WholeDegrees(view->Yaw()) : 0;
}

CLevel150Effect::CLevel150Effect()
    : CEffect(-1)
{
}

CLevel150Effect::~CLevel150Effect()
{
    CLevel150Effect::Release();
}

void CLevel150Effect::Init()
{
    // The alpha bases give the rings 180, 135, 90 and 45 in this crown and 160, 115, 70 and 25 in
    // the next.
    BuildBubbleCrown(45);
    BuildBubbleCrown(25);
    BuildShockRings(2);
    BuildShockRings(3);
}

void CLevel150Effect::BuildBubbleCrown(int alphaBase)
{
    const level150::SColours* colours = level150::ColoursOf(m_effectId);
    CRingBandStrip strip;
    for (int r = 0; r < kRingsPerCrown; ++r) {
        // The rings start at 180, 270, 0 and 90 degrees, so their seams do not line up.
        const int start = (180 + 90 * r) % 360;
        const float height = float(30 - r);
        for (int j = 0; j < kSegmentsPerRing; ++j) {
            CParticle* segment = AllocParticle<CParticle>(m_pos, level150::kRenderFlags);
            if (!segment) {
                continue;
            }
            segment->m_index = j;
            segment->m_row = r;
            // Only a first picture; Render replaces it before each draw.
            segment->SetTexture(level150::BubbleImage(j + 1));
            segment->m_alpha = alphaBase + 135 - 45 * r;
            if (colours) {
                level150::Paint(*segment, colours->bubbles);
            }
            segment->m_angle = float(start);
            segment->m_iWork[level150::kSpan] = level150::kCrownSpan;
            segment->m_fWork[level150::kHeight] = height;
            segment->m_size = level150::kBandStartWidth;
            segment->m_iWork[level150::kTilt] = level150::kBandStartTilt;
            segment->m_age = 0;
            // Segments are 18 degrees apart, so segment 20 is back at the start angle and segment
            // 21 overlaps the beginning by one step.
            const int theta = ((level150::kCrownSpan / 20) * j + start) % 360;
            CRingBandStrip::SEdge edge = CRingBandStrip::Edge(
                segment->m_size, theta, level150::BandLength(j, height), segment->m_iWork[level150::kTilt]);
            edge.inner[1] += level150::kBandFootDepth;
            edge.outer[1] += level150::kBandFootDepth;
            // The first segment of each ring is added with false, and Render leaves that one out.
            strip.AddSegment(segment->m_corners, edge, j > 0);
            m_bubbles.push_back(segment);
        }
    }
}

void CLevel150Effect::BuildShockRings(int kind)
{
    const level150::SColours* colours = level150::ColoursOf(m_effectId);
    for (int j = 0; j < 2; ++j) {
        CParticle* ring = AllocParticle<CParticle>(m_pos, level150::kRenderFlags);
        if (!ring) {
            continue;
        }
        CParticle::ResetCorners(ring->m_corners);
        ring->m_index = j;
        ring->SetTexture(kind == 2 ? "effect\\emp shock.tga" : "effect\\cir0002.tga");
        ring->m_fWork[level150::kBaseScale] = kind == 2 ? 11.0f : 18.0f;
        ring->m_alpha = 200;
        // Half a turn of phase apart, so one ring of the pair grows while the other shrinks.
        ring->m_iWork[level150::kPhase] = 180 * j;
        ring->m_age = 0;
        if (colours) {
            level150::Paint(*ring, kind == 2 ? colours->empShock : colours->circleShock);
        }
        m_shocks.push_back(ring);
    }
}

void CLevel150Effect::Update()
{
    // Read once, so all rings of a step are turned against the same camera angle.
    const int longitude = EffectViewLongitude();
    for (CParticle* bubble : m_bubbles) {
        bubble->m_pos = m_pos;
        StepBubble(*bubble);
    }
    for (CParticle* ring : m_shocks) {
        ring->m_pos = m_pos;
        StepShockRing(*ring, longitude);
    }
}

// Runs a band through fading in while narrow and fading out while wide. A start alpha of 180 falls
// by 3 a step and reaches zero after 60 steps, one of 45 after 15, so the rings restart at
// different times. A restart narrows the band to 2.87; alpha then climbs by 10 a step until the
// width is back at 3.5, and falls again. Later rounds therefore peak near 80 or 90, whatever the
// start alpha was.
void CLevel150Effect::StepBubble(CParticle& bubble)
{
    float width = bubble.m_size + level150::kBandGrowth;
    int& tilt = bubble.m_iWork[level150::kTilt];
    const bool tooLow = tilt - 1 < level150::kBandLowestTilt;
    int newTilt = tooLow ? level150::kBandLowestTilt : tilt - 1;
    // At the lowest tilt the old alpha is dropped, so a wide band goes below zero and restarts in
    // this same step.
    const int base = tooLow ? 0 : bubble.m_alpha;
    int alpha = 0;
    if (width < level150::kBandStartWidth) {
        alpha = base + 10;
    } else {
        alpha = base - 3;
        if (alpha <= 0) {
            alpha = 0;
            width = level150::kBandRestartWidth;
            newTilt = level150::kBandRestartTilt;
        }
    }
    bubble.m_alpha = alpha;
    bubble.m_size = width;
    tilt = newTilt;
    // The corners stay as built; the matrix stretches the crown to the band's width and height.
    const float height = bubble.m_fWork[level150::kHeight];
    // Dividing by the built length evens out the segments: at height 30 and tilt 80, segment 10
    // gets 29.5 / 34.5, about 0.86, and segment 0 about 0.98.
    bubble.m_matrix.MakeScale(
        width / 2, GetSin(tilt) * height / level150::BandLength(bubble.m_index, height), width / 2);
    ++bubble.m_age;
}

void CLevel150Effect::StepShockRing(CParticle& ring, int longitude)
{
    int& phase = ring.m_iWork[level150::kPhase];
    // Wraps at 360 without losing a step: 358 becomes 1. A full pulse takes 120 steps.
    phase = phase + 3 >= 360 ? phase - 357 : phase + 3;
    const float w = ring.m_fWork[level150::kBaseScale];
    // A base scale of 11 pulses between 8.7 and 10.9, and one of 18 between 13.6 and 17.2.
    const float k = w * 0.1f * GetSin(phase) + 1 + w * 0.8f;
    // Drawing turns the ring by the camera's yaw again, so its net turn stays 23j - 160 degrees.
    CMatrix turn;
    turn.MakeXRotation(level150::kFlatTurn);
    turn.AppendYRotation(
        float(23 * ring.m_index) * kDegreesToRadians - level150::kShockRingTurn - float(longitude) * kDegreesToRadians);
    CMatrix scale;
    scale.MakeScale(k, k, 1);
    // Scaling comes first, while the quad is still upright in x and y; the turn then lays it flat.
    ring.m_matrix.Multiply(scale, turn);
    ++ring.m_age;
}

void CLevel150Effect::Render()
{
    for (CParticle* bubble : m_bubbles) {
        const int j = bubble->m_index;
        if (j == 0) {
            continue;
        }
        // The remainder plus one keeps the number within 1 to 27. All segments start at age 0 and
        // step together, so they show the same picture.
        bubble->SetTexture(level150::BubbleImage(PosMod(bubble->m_age, level150::kBubbleImages) + 1));
        bubble->RenderQuad(
            0, 0, 1, float(j) / float(level150::kSegmentsDrawn), float(j + 1) / float(level150::kSegmentsDrawn), 0, 1);
    }
    for (CParticle* ring : m_shocks) {
        ring->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CLevel150Effect::Release()
{
    for (CParticle* part : m_bubbles) {
        FreeParticle(part);
    }
    for (CParticle* part : m_shocks) {
        FreeParticle(part);
    }
    // Clearing the lists makes a later call, such as the destructor's, find nothing to free.
    m_bubbles.clear();
    m_shocks.clear();
}

void CLevel150Effect::SetColor(int red, int green, int blue)
{
    for (CParticle* part : m_bubbles) {
        part->SetColor(red, green, blue);
    }
    for (CParticle* part : m_shocks) {
        part->SetColor(red, green, blue);
    }
}

void CLevel150Effect::SetBlendMode(int mode)
{
    if (mode == -1) {
        return;
    }
    for (CParticle* part : m_bubbles) {
        part->m_destBlend = mode;
    }
    for (CParticle* part : m_shocks) {
        part->m_destBlend = mode;
    }
}
