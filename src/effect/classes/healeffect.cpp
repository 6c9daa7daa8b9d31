/*
 * Builds rings of light and batches of sparkles whose make-up depends on m_effectId. Init only
 * sets the life time; particles appear during Update, which calls Spawn first and then recomputes
 * the corners of every band and sparkle, so new ones are shaped before they are drawn. Bands keep
 * their height, start angle and radius in general particle fields, and their order in the vectors
 * matters because each quad joins on to the edge before it. The three vectors own the particles
 * until Release.
 */
#include "effect/classes/healeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effecthost.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "world/view.h"

#include <algorithm>

namespace {

constexpr int kHealLife = 100;
constexpr int kHealBandSegments = 21;
constexpr int kHealBandSpan = 360;
constexpr int kHealUprightTilt = 90;
constexpr std::size_t kHealTilt = 1;
constexpr std::size_t kHealSpan = 2;
// Shares m_iWork slot 2 with kHealSpan: bands keep their span there and sparkles their spin, and
// no particle is both.
constexpr std::size_t kHealSpin = 2;
constexpr std::size_t kHealRise = 0;

struct SBandLook {
    const char* texture;
    std::array<int, 3> colour;
    // Age at which a band starts to lose alpha; a negative value means no fade.
    int fadeStart;
};

// Returns null when no particle can be had; the callers then leave that part out and go on.
CParticle* HealPart(const std::array<float, 3>& at)
{
    CParticle* part = AllocParticle<CParticle>(at, 5);
    if (part) {
        CParticle::ResetCorners(part->m_corners);
    }
    return part;
}

void Look(CParticle& part, const SBandLook& look)
{
    part.SetTexture(look.texture);
    part.SetColor(look.colour[0], look.colour[1], look.colour[2]);
}

// The sparkle batches of a step: (kind, period, first counter, last counter).
struct SSparkleSchedule {
    int kind;
    int period;
    int phase;
    int last;
};

} // namespace

CHealEffect::~CHealEffect()
{
    CHealEffect::Release();
}

void CHealEffect::Init()
{
    m_lifeTime = kHealLife;
}

void CHealEffect::InitSound()
{
    // Ids 1113, 1143 and 1144 get bands and sparkles from Spawn but no sound here.
    if (m_effectId == 253) {
        AddTimedEvent(0, "effect\\흡기.wav", 0, 0);
    } else if (m_effectId == 312 || m_effectId == 313 || m_effectId == 320 || m_effectId == 325) {
        AddTimedEvent(0, "_heal_effect.wav", 0, 0);
    }
}

// Runs once per Update, with m_spawnCounter as its clock. A kind of -1 means no bands this step,
// so an id outside the switch makes nothing.
void CHealEffect::Spawn()
{
    const int c = m_spawnCounter;
    int uprightKind = -1;
    int slantedKind = -1;
    std::vector<SSparkleSchedule> sparkles;
    switch (m_effectId) {
    case 253: uprightKind = slantedKind = c == 0 ? 5 : -1; break;
    case 312: uprightKind = c == 0 ? 4 : -1; sparkles = { { 4, 6, 0, 50 } }; break;
    case 313: uprightKind = slantedKind = c == 0 ? 0 : -1; sparkles = { { 0, 6, 0, 50 } }; break;
    case 320: uprightKind = c == 0 ? 3 : -1; sparkles = { { 3, 6, 0, 25 } }; break;
    case 325:
        uprightKind = slantedKind = c == 0 ? 1 : (c == 1 ? 2 : -1);
        // A batch fires when the counter modulo the period equals the phase. The second entry
        // fires at 2, 11, 20, 29, 38 and 47, six batches of four sparkles.
        sparkles = { { 1, 6, 0, 50 }, { 2, 9, 2, 50 } };
        break;
    case 1113: uprightKind = c == 0 ? 6 : -1; sparkles = { { 6, 6, 0, 50 } }; break;
    case 1143: uprightKind = c == 0 ? 7 : -1; sparkles = { { 7, 6, 0, 50 } }; break;
    case 1144: uprightKind = c == 0 ? 8 : -1; sparkles = { { 8, 6, 0, 50 } }; break;
    default: break;
    }
    if (uprightKind >= 0) {
        MakeUprightBands(uprightKind);
    }
    if (slantedKind >= 0) {
        MakeSlantedBands(slantedKind);
    }
    for (const SSparkleSchedule& batch : sparkles) {
        if (c <= batch.last && c % batch.period == batch.phase) {
            MakeSparkles(batch.kind);
        }
    }
    ++m_spawnCounter;
}

// Adds two rings of 21 edges each. The kind indexes the look table unchecked, so it must lie
// within 0 to 8.
void CHealEffect::MakeUprightBands(int kind)
{
    static const SBandLook kLooks[] = { { "effect\\ring_white.tga", { 140, 210, 140 }, 60 },
        { "effect\\ring_white.tga", { 140, 210, 140 }, 40 }, { "effect\\alpha_down.tga", { 140, 210, 140 }, 40 },
        { "effect\\alpha_down.tga", { 255, 255, 255 }, 30 }, { "effect\\alpha_down.tga", { 140, 210, 140 }, 60 },
        { "effect\\ring_blue.tga", { 100, 100, 255 }, 40 }, { "effect\\ring_white.tga", { 115, 25, 115 }, 60 },
        { "effect\\alpha_down.tga", { 0, 255, 255 }, 60 }, { "effect\\alpha_down.tga", { 255, 255, 0 }, 60 } };
    const SBandLook& look = kLooks[std::size_t(kind)];
    const float randomHeight = float(40 + EffectRand(20));
    for (int k = 0; k < 2; ++k) {
        const float ringAngle = float(180 * k);
        // Drawn once per ring, since the segments of a ring must share a start angle to stay
        // evenly spaced.
        const float randomStart = float(EffectRand(360));
        for (int j = 0; j < kHealBandSegments; ++j) {
            CParticle* band = HealPart(m_pos);
            if (!band) {
                continue;
            }
            band->m_index = j;
            band->m_row = k;
            band->m_iWork[kHealSpan] = kHealBandSpan;
            band->m_iWork[kHealTilt] = kHealUprightTilt;
            band->m_alpha = 0;
            Look(*band, look);
            float height = 60;
            float start = ringAngle;
            float radius = 4.6f + 0.4f * float(k);
            switch (kind) {
            case 2:
                height = 90;
                radius = 4.2f + 0.1f * float(k);
                break;
            case 3:
                height = randomHeight;
                start = randomStart;
                // The radius is drawn anew for each segment, which makes this ring uneven, while
                // height and start are shared.
                radius = 4.5f + 0.005f * float(EffectRand(100)) + 0.2f * float(k);
                break;
            case 4:
            case 7:
            case 8:
                // Ring 0 is exactly 40 high because k is 0; ring 1 draws a new height for each
                // segment.
                height = float(40 + k * EffectRand(20));
                start = randomStart;
                radius = 4.6f + 0.2f * float(k);
                break;
            default: break;
            }
            // m_speed, m_angle and m_size serve as full height, start angle and radius;
            // UpdateBands reads them back under those meanings.
            band->m_speed = height;
            band->m_angle = start;
            band->m_size = radius;
            m_uprightBands.push_back(band);
        }
    }
    m_uprightFadeStart = look.fadeStart;
}

void CHealEffect::MakeSlantedBands(int kind)
{
    struct SSlanted {
        SBandLook look;
        float height;
        float radius;
        float radiusStep;
        int tiltOffset;
    };
    static const SSlanted kLooks[] = {
        { { "effect\\ring_white.tga", { 140, 210, 140 }, 60 }, 12, 5.0f, 0.2f, 0 },
        { { "effect\\ring_white.tga", { 140, 210, 140 }, 40 }, 18, 5.0f, 0.2f, 0 },
        { { "effect\\alpha_down.tga", { 140, 210, 140 }, 30 }, 10, 5.3f, 0.1f, -4 },
        { { "effect\\ring_blue.tga", { 100, 100, 255 }, 40 }, 18, 5.0f, 0.2f, 0 },
    };
    // Kind 5 uses the fourth look and other kinds are clamped to the first three, so the index
    // stays inside the table.
    const SSlanted& look = kLooks[std::size_t(kind == 5 ? 3 : std::clamp(kind, 0, 2))];
    constexpr int kBaseTilts[] = { 50, 48 };
    for (int k = 0; k < 2; ++k) {
        const float start = float(EffectRand(360));
        for (int j = 0; j < kHealBandSegments; ++j) {
            CParticle* band = HealPart(m_pos);
            if (!band) {
                continue;
            }
            band->m_index = j;
            band->m_row = k;
            band->m_iWork[kHealSpan] = kHealBandSpan;
            // Ring 0 leans at 50 and ring 1 at 48; kind 2 lowers them to 46 and 44.
            band->m_iWork[kHealTilt] = kBaseTilts[k] + look.tiltOffset;
            band->m_alpha = 0;
            Look(*band, look.look);
            band->m_speed = look.height;
            band->m_angle = start;
            band->m_size = look.radius + look.radiusStep * float(k);
            m_slantedBands.push_back(band);
        }
    }
    // One value serves all slanted bands, so the latest call decides: id 325 sets 40, then 30 a
    // step later, and both sets fade from age 30.
    m_slantedFadeStart = look.look.fadeStart;
}

void CHealEffect::MakeSparkles(int kind)
{
    for (int i = 0; i < 4; ++i) {
        CParticle* sparkle = HealPart(m_pos);
        if (!sparkle) {
            continue;
        }
        sparkle->m_index = i;
        sparkle->SetTexture("effect\\pok1.tga");
        sparkle->m_alpha = 0;
        sparkle->m_iWork[kHealSpin] = 0;
        const float z = float(EffectRand(13) - 6);
        const float x = float(EffectRand(13) - 6);
        // m_vel is used as an offset from the particle's position, not as a speed; UpdateSparkle
        // changes its y part and adds it to the corners.
        sparkle->m_vel = { x, 0, z };
        sparkle->SetColor(220, 250, 220);
        const bool small = kind == 2;
        sparkle->m_size = small ? 0.4f + 0.1f * float(EffectRand(40)) : 2.0f + 0.1f * float(EffectRand(10));
        float rise = 0.4f;
        if (kind == 1) {
            rise = 0.6f;
        } else if (kind == 4) {
            rise = 0.3f;
        }
        sparkle->m_fWork[kHealRise] = rise + 0.01f * float(EffectRand(40));
        if (kind == 7) {
            sparkle->SetColor(0, 255, 255);
        } else if (kind == 8) {
            sparkle->SetColor(255, 255, 0);
        }
        m_sparkles.push_back(sparkle);
    }
}

void CHealEffect::Update()
{
    Spawn();
    UpdateBands(m_uprightBands, m_uprightFadeStart, true);
    UpdateBands(m_slantedBands, m_slantedFadeStart, false);
    const IEffectHost* host = EffectHost();
    const bool capAlpha = host && host->MapFileName() == "ecl_fild01.rsw";
    for (CParticle* sparkle : m_sparkles) {
        sparkle->m_pos = m_pos;
        UpdateSparkle(*sparkle, capAlpha);
    }
}

// Ages and reshapes the bands in stored order. That order must stay ring by ring with rising
// index, because the strip carries the previous edge into the next quad.
void CHealEffect::UpdateBands(std::vector<CParticle*>& bands, int fadeStart, bool upright)
{
    CRingBandStrip strip;
    for (CParticle* band : bands) {
        band->m_pos = m_pos;
        const int age = band->m_age;
        if (fadeStart >= 0 && age >= fadeStart) {
            // Sixteen steps of 5 bring alpha to 80, below the cap of 180. Losing 2 a step then
            // takes 40 steps, so a fade from age 60 ends at age 99, just within the life of 100.
            band->m_alpha = std::max(0, band->m_alpha - 2);
        } else if (age < 16) {
            band->m_alpha = std::min(180, band->m_alpha + 5);
        }
        const int j = band->m_index;
        const int k = band->m_row;
        // Neighbouring edges are 34 degrees apart in phase. Upright ring 0 advances 4 degrees a
        // step and ring 1 advances 3, so their waves drift apart; slanted rings both advance 2.
        const int wobble = upright ? ((4 - k) * age + 34 * j) % 360 : (2 * (age + 17 * j)) % 360;
        const float fullHeight = band->m_speed;
        // The wave moves between half and full height, 30 to 60 for a full height of 60; the sine
        // of the age then grows it from nothing over the first 90 steps.
        float height = 0.75f * fullHeight + 0.25f * fullHeight * GetSin(wobble);
        if (age <= 90) {
            height *= GetSin(age);
        }
        height = std::max(0.0f, height);
        const int theta
            = PosMod(WholeDegrees(float(WholeDegrees(float(band->m_iWork[kHealSpan]) / 20.0f) * j) + band->m_angle), 360);
        // Edge 0 only starts a ring; building a quad there would tie it to the last edge of the
        // ring before.
        strip.AddSegment(band->m_corners, CRingBandStrip::Edge(band->m_size, theta, height, band->m_iWork[kHealTilt]), j > 0);
        ++band->m_age;
    }
}

void CHealEffect::UpdateSparkle(CParticle& sparkle, bool capAlpha)
{
    int& spin = sparkle.m_iWork[kHealSpin];
    // The spin runs backwards and is wrapped to 0 to 359, so the first step goes from 0 to 355.
    spin -= 5;
    if (spin < 0) {
        spin += 360;
    }
    const int age = sparkle.m_age;
    if (age <= 10) {
        // With the loss of 3 below, the net gain is 12 a step: 132 after ages 0 to 10, then down
        // to 0 at age 54 unless capped.
        sparkle.m_alpha += 15;
    } else if (m_effectId != 312) {
        const int i = sparkle.m_index;
        // Each sparkle of a batch flashes for two steps at its own time: index 0 at ages 35 and
        // 36, index 3 at 14 and 15.
        const bool twinkle = age == 35 - 7 * i || age == 36 - 7 * i;
        sparkle.SetTexture(twinkle ? "effect\\pok3.tga" : "effect\\pok1.tga");
    }
    sparkle.m_alpha = std::max(0, sparkle.m_alpha - 3);
    sparkle.m_vel[1] -= sparkle.m_fWork[kHealRise];
    if (capAlpha && sparkle.m_alpha > 100) {
        sparkle.m_alpha = 100;
    }
    std::array<std::array<float, 3>, 4> points {};
    for (int m = 0; m < 4; ++m) {
        const int angle = (spin + 90 * m) % 360;
        // Four points a quarter turn apart form a flat square whose half diagonal is m_size.
        points[std::size_t(m)] = { sparkle.m_size * GetCos(angle), 0, sparkle.m_size * GetSin(angle) };
    }
    TurnToCamera(points);
    // The points run round the square, but the corners take them as two opposite sides, 3 to 0 and
    // 2 to 1.
    constexpr std::size_t kCornerPoint[4] = { 3, 0, 2, 1 };
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const auto& point = points[kCornerPoint[corner]];
        sparkle.m_corners[corner].x = sparkle.m_vel[0] + point[0];
        sparkle.m_corners[corner].y = sparkle.m_vel[1] + point[1];
        sparkle.m_corners[corner].z = sparkle.m_vel[2] + point[2];
    }
    ++sparkle.m_age;
}

// Turns the points about X by 90 degrees less the pitch, then about Y by the negated yaw. Angles
// are wrapped whole degrees: a pitch of 50 gives 400, hence 40. Without a view both angles count
// as 0 and the square stands upright.
void CHealEffect::TurnToCamera(std::array<std::array<float, 3>, 4>& points)
{
    const CView* view = EffectView();
    const int latitude = view ? WholeDegrees(view->Pitch()) : 0;
    const int longitude = view ? WholeDegrees(view->Yaw()) : 0;
    const int e = PosMod(450 - latitude, 360);
    const int g = PosMod(360 - longitude, 360);
    for (auto& point : points) {
        const float y = point[1] * GetCos(e) + point[2] * GetSin(e);
        const float z = point[2] * GetCos(e) - point[1] * GetSin(e);
        const float x = point[0] * GetCos(g) - z * GetSin(g);
        // The old point[0] is still needed for z, so all three values are worked out before the
        // point is overwritten.
        point = { x, y, z * GetCos(g) + point[0] * GetSin(g) };
    }
}

void CHealEffect::Render()
{
    for (const std::vector<CParticle*>* bands : { &m_uprightBands, &m_slantedBands }) {
        for (CParticle* band : *bands) {
            const int j = band->m_index;
            // Edge 0 has no quad of its own; edge j shows slice j - 1 of 21, so a ring draws 20
            // slices.
            if (j > 0) {
                band->RenderQuad(0, 0, 1, float(j - 1) / float(kHealBandSegments), float(j) / float(kHealBandSegments), 0, 1);
            }
        }
    }
    for (CParticle* sparkle : m_sparkles) {
        sparkle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CHealEffect::Release()
{
    for (std::vector<CParticle*>* parts : { &m_uprightBands, &m_slantedBands, &m_sparkles }) {
        for (CParticle* part : *parts) {
            FreeParticle(part);
        }
        // Emptying the lists keeps a second Release, such as the destructor's, from freeing a
        // particle twice.
        parts->clear();
    }
}
