/*
 * Draws rings, ribbons, stars and ice shards that turn, widen or flicker around a position. Init
 * lays the quads out once and Update changes their angle, size, alpha or picture by a small amount
 * per step. For the band effects the changes are made on the segments first and ShapeBands then
 * turns them into geometry, so it has to come last. The segment count given to RenderBands must be
 * the one the bands were added with. Effects without a life time end with their owner or, in one
 * case, when their quads have faded out.
 */
#include "effect/classes/unlistedswirleffects.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bandparticles.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace unlistedswirl {

constexpr std::array<const char*, 5> kSaintRings = { "effect\\ring_yellow.tga", "effect\\ring_white.tga",
    "effect\\ring_red.tga", "effect\\ring_blue.tga", "effect\\ring_black.tga" };
constexpr std::array<const char*, 7> kVolcanoRings = { "effect\\ring_white.tga", "effect\\ring_red.tga",
    "effect\\ring_blue.tga", "effect\\ring_yellow.tga", "effect\\ring_purple.tga", "effect\\ring_brown.tga",
    "effect\\magic_green.tga" };
constexpr int kStars = 260;
constexpr int kStarPictures = 5;
constexpr int kStarPictureSteps = 4;

// The variant the creation parameter chooses among `count`; the first one when out of range.
int Variant(int param, std::size_t count)
{
    // A parameter of 5 with a count of 5, or any negative one, gives 0, so the result can index a
    // table directly.
    return param >= 0 && std::size_t(param) < count ? param : 0;
}

// Five rounds of four ribbons that climb while they turn around the position.
void AddTwistingRibbons(const CEffect& effect, std::vector<CParticle*>& ribbons, const char* texture, int red,
    int green, int blue, int alpha)
{
    for (int round = 0; round < 5; ++round) {
        for (int k = 0; k < 4; ++k) {
            SBandLook look;
            look.texture = texture;
            look.radius = 8.0f + 2.0f * float(round);
            look.height = 3;
            look.tilt = 30;
            // The rounds fill the gaps between the four quarter turns: starts fall at 0, 18, 36,
            // 54 and 72, then 90 and so on up to 342, which spaces the 20 ribbons evenly around
            // the circle.
            look.startDegrees = 90 * k + 18 * round;
            look.turnDegrees = 12;
            // Over 21 segments a ribbon climbs 30 units while turning through 240 degrees.
            look.climb = 1.5f;
            look.red = red;
            look.green = green;
            look.blue = blue;
            look.alpha = alpha;
            // Gives each ribbon its own row, 0 to 19.
            look.row = 4 * round + k;
            AddBand(effect, ribbons, look);
        }
    }
}

// The ribbons turn 3 degrees a step.
void TurnRibbons(const CEffect& effect, const std::vector<CParticle*>& ribbons)
{
    for (CParticle* segment : ribbons) {
        // Rounding to whole degrees and wrapping keeps the angle below 360: 357 plus 3 becomes 0.
        segment->m_angle = float(WholeDegrees(segment->m_angle + 3) % 360);
        ++segment->m_age;
    }
    ShapeBands(effect, ribbons);
}

} // namespace unlistedswirl

void CSaintCastingEffect::Init()
{
    m_lifeTime = 60;
    // The 5 has to match the number of entries in kSaintRings, since the result is used as an
    // index without another check.
    const char* texture = unlistedswirl::kSaintRings[std::size_t(unlistedswirl::Variant(m_param, 5))];
    for (int set = 0; set < 2; ++set) {
        for (int level = 0; level < 4; ++level) {
            SBandLook look;
            look.texture = texture;
            look.radius = 5.0f + 3.0f * float(set);
            look.footHeight = 4.0f * float(level);
            look.height = 3;
            // Rows 0 to 7 are unique across both sets; Update uses them to shift the phase of each
            // ring.
            look.row = 4 * set + level;
            AddBand(*this, m_quads, look);
        }
    }
}

void CSaintCastingEffect::InitSound()
{
    // Kind 0 at frame 0 plays on the first frame processed within the cull distance.
    AddTimedEvent(0, "effect\\EF_BeginSpell.wav", 0, 0);
}

void CSaintCastingEffect::Update()
{
    for (CParticle* segment : m_quads) {
        // Wider by the step, wavering in height by a few units around its level.
        segment->m_size += 0.1f;
        // The height swings between 2 and 4 around the 3 given in Init, one wave in 36 steps. Row
        // 0 peaks at age 9, and each further row runs 40 degrees ahead, so the rings do not move
        // as one.
        segment->m_vec[0] = 3.0f + GetSin(10 * segment->m_age + 40 * segment->m_row);
        segment->m_alpha = LinearFade(255, segment->m_age, m_lifeTime);
        ++segment->m_age;
    }
    ShapeBands(*this, m_quads);
}

void CSaintCastingEffect::Render()
{
    RenderBands(m_quads, 21);
}

void CSphereWind2Effect::Init()
{
    m_lifeTime = 200;
    unlistedswirl::AddTwistingRibbons(*this, m_quads, "effect\\fire_ivy.bmp", 255, 89, 182, 255);
}

void CSphereWind2Effect::InitSound()
{
    AddTimedEvent(0, "effect\\EF_Blessing.wav", 0, 0);
}

void CSphereWind2Effect::Update()
{
    unlistedswirl::TurnRibbons(*this, m_quads);
}

void CSphereWind2Effect::Render()
{
    RenderBands(m_quads, 21);
}

void CSphereWindEffect::Init()
{
    // Variant 0, which out-of-range parameters also get, is the blue look.
    if (unlistedswirl::Variant(m_param, 2) == 1) {
        unlistedswirl::AddTwistingRibbons(*this, m_quads, "effect\\fire_ivy.bmp", 255, 100, 100, 100);
    } else {
        unlistedswirl::AddTwistingRibbons(*this, m_quads, "effect\\blue_ivy.bmp", 100, 100, 255, 100);
    }
}

void CSphereWindEffect::Update()
{
    unlistedswirl::TurnRibbons(*this, m_quads);
}

void CSphereWindEffect::Render()
{
    RenderBands(m_quads, 21);
}

void CStarEffect::Init()
{
    for (int i = 0; i < unlistedswirl::kStars; ++i) {
        CParticle* star = NewEffectQuad(*this, 5, "effect\\star01.bmp", i);
        if (!star) {
            continue;
        }
        const int heading = EffectRand(360);
        const float reach = float(EffectRand(30));
        // m_vel holds a fixed offset from the effect's position, up to 29 units out and 29 up;
        // Update adds it to the position without accumulating it.
        star->m_vel = { GetCos(heading) * reach, -float(EffectRand(30)), GetSin(heading) * reach };
        // A random start within the 20-step picture cycle keeps the stars from changing picture
        // together.
        star->m_age = EffectRand(unlistedswirl::kStarPictures * unlistedswirl::kStarPictureSteps);
        star->m_size = 0.5f;
        m_quads.push_back(star);
    }
}

void CStarEffect::Update()
{
    using namespace unlistedswirl;
    CMatrix tilt;
    // The drawing supplies the camera's turn but not its pitch, so the stars are tilted by it
    // here. One matrix serves them all.
    tilt.MakeXRotation(EffectViewPitch() * kDegreesToRadians);
    for (CParticle* star : m_quads) {
        for (int axis = 0; axis < 3; ++axis) {
            star->m_pos[axis] = m_pos[axis] + star->m_vel[axis];
        }
        CMatrix scale;
        scale.MakeScale(star->m_size, star->m_size, 1);
        star->m_matrix.Multiply(scale, tilt);
        // A new picture every few steps, not a texture look-up in every step.
        if (star->m_age % kStarPictureSteps == 0) {
            char name[32];
            // Age 16 gives star05 and age 20 wraps to star01. A star that starts between two
            // changes keeps the star01 from Init until its age reaches a multiple of 4.
            std::snprintf(name, sizeof name, "effect\\star%02d.bmp", star->m_age / kStarPictureSteps % kStarPictures + 1);
            star->SetTexture(name);
        }
        ++star->m_age;
    }
}

void CStarEffect::Render()
{
    for (CParticle* star : m_quads) {
        star->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CStormGustEffect::Init()
{
    for (int i = 0; i < 2; ++i) {
        CParticle* shard = NewEffectQuad(*this, 5, "effect\\ice.tga", i);
        if (!shard) {
            continue;
        }
        shard->m_alpha = 250;
        const int heading = EffectRand(360);
        const float reach = float(3 + EffectRand(25));
        // This is the starting offset from the effect's position; Update lengthens it during the
        // slide.
        shard->m_vel = { GetCos(heading) * reach, 0, GetSin(heading) * reach };
        // The tilt, 20 to 59 degrees, sets both the lean of the quad and the direction of its
        // slide.
        shard->m_iWork[1] = 20 + EffectRand(40);
        shard->m_size = 4;
        m_quads.push_back(shard);
    }
}

void CStormGustEffect::Update()
{
    for (CParticle* shard : m_quads) {
        const int tilt = shard->m_iWork[1];
        // Sliding along the tilt, down into the ground, for the first three steps only.
        if (shard->m_age < 3) {
            // The slide covers 3 units in total: with a tilt of 30 it moves about 2.6 along x and
            // 1.5 down.
            shard->m_vel[0] += GetCos(tilt);
            shard->m_vel[1] += GetSin(tilt);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // The lift of 4 units is applied to the position and not to m_vel, so it does not add
            // up from step to step.
            shard->m_pos[axis] = m_pos[axis] + shard->m_vel[axis] - (axis == 1 ? 4.0f : 0.0f);
        }
        CMatrix scale;
        scale.MakeScale(shard->m_size, shard->m_size, 1);
        CMatrix lean;
        lean.MakeZRotation(float(tilt) * kDegreesToRadians);
        shard->m_matrix.Multiply(scale, lean);
        ++shard->m_age;
    }
}

void CStormGustEffect::Render()
{
    for (CParticle* shard : m_quads) {
        shard->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CVolcanoEffect::Init()
{
    const char* texture
        = unlistedswirl::kVolcanoRings[std::size_t(unlistedswirl::Variant(m_param, unlistedswirl::kVolcanoRings.size()))];
    for (int k = 0; k < 4; ++k) {
        SBandLook look;
        look.texture = texture;
        look.segments = 22;
        look.radius = 4.0f + float(k);
        look.height = 6;
        // The strands start a quarter turn apart and have radii 4 to 7. Each spans more than a
        // full turn, so they overlap into one band.
        look.startDegrees = 90 * k;
        look.turnDegrees = 18;
        look.row = k;
        AddBand(*this, m_quads, look);
    }
}

void CVolcanoEffect::Update()
{
    for (CParticle* segment : m_quads) {
        segment->m_angle = float(WholeDegrees(segment->m_angle + 2) % 360);
        segment->m_size += 0.15f;
        // The alpha stops at 0, which IsAlive waits for. Starting from 255 that takes 85 steps.
        segment->m_alpha = std::max(0, segment->m_alpha - 3);
        ++segment->m_age;
    }
    ShapeBands(*this, m_quads);
}

void CVolcanoEffect::Render()
{
    RenderBands(m_quads, 22);
}

bool CVolcanoEffect::IsAlive()
{
    // An empty list counts as finished, so the effect ends at once if no quad could be allocated.
    // Fading happens only in Update, which is skipped while culled, so a distant effect waits
    // instead of running out.
    return std::any_of(m_quads.begin(), m_quads.end(), [](const CParticle* segment) { return segment->m_alpha > 0; });
}
