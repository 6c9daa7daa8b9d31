/*
 * Builds, moves and draws six short effects out of pooled particles. Init allocates the particles
 * and stores per-particle settings in their work fields, Update derives position, size and alpha
 * from those settings and the particle's age, and Render only draws what Update left. Most
 * positions are worked out afresh from the effect's own m_pos, so the figures follow it when it
 * moves. Rings go through AddBand, ShapeBands and RenderBands, which need the list kept in whole
 * runs of one segment count. Lists beyond the base class's m_quads are freed by the class that
 * adds them.
 */
#include "effect/classes/unlistedbursteffects.h"

#include "3dlib/renderer.h"
#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "actor/renderobject.h"
#include "effect/classes/bandparticles.h"
#include "effect/classes/spriteparticle.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/particlelist.h"
#include "world/view.h"

#include <algorithm>

namespace unlistedburst {

// Scales a quad and stands it up, turned about the vertical axis by `degrees`.
void Stand(CParticle& quad, float width, float height, float degrees)
{
    // Scaling comes first so that width and height apply along the quad's own axes before it is
    // turned. The matrix is rebuilt rather than added to, so a call in each step does not
    // accumulate.
    CMatrix scale;
    scale.MakeScale(width, height, 1);
    CMatrix turn;
    turn.MakeYRotation(degrees * kDegreesToRadians);
    quad.m_matrix.Multiply(scale, turn);
}

// A sprite particle of the effect playing the sparkle pair of the number.
CSpriteParticle* NewSparkle(const CEffect& effect, int index, const char* sprite, const char* action)
{
    // The result is null when no particle could be had; callers test it and carry on with fewer
    // sparkles.
    auto* sparkle = AllocParticle<CSpriteParticle>(effect.m_pos, 1);
    if (sparkle) {
        sparkle->m_effectId = effect.m_effectId;
        sparkle->m_index = index;
        sparkle->m_type = 1;
        sparkle->SetSprite(sprite);
        sparkle->SetAction(action);
    }
    return sparkle;
}

void RenderAll(const std::vector<CParticle*>& quads)
{
    // The leading 0 leaves the camera turn to the drawing, so the matrices used here hold only
    // scale and turn, and the place comes from the particle's m_pos.
    for (CParticle* quad : quads) {
        quad->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void RenderAll(const std::vector<CSpriteParticle*>& sprites)
{
    for (CSpriteParticle* sprite : sprites) {
        sprite->Render();
    }
}

// Draws a quad flat on the screen at a projected point: centred the quad's reach (m_fWork[0], in
// world units, as many pixels as they span there) out along the heading, its height along the
// heading, at the point's depth.
void DrawOnScreen(CParticle& quad, const D3DTLVERTEX& centre, float pixels, int heading, float halfWidth,
    float halfHeight)
{
    // The heading gives the outward unit vector (outX, outY), and (-outY, outX) is the direction
    // across it. At heading 0 the quad's height runs along screen x and its width along screen y.
    const float outX = GetCos(heading);
    const float outY = GetSin(heading);
    const float x = centre.x + outX * quad.m_fWork[0] * pixels;
    const float y = centre.y + outY * quad.m_fWork[0] * pixels;
    const float across = halfWidth * pixels;
    const float along = halfHeight * pixels;
    // Corners 0 and 1 on the outer edge, 2 and 3 on the inner one.
    constexpr float kSides[4] = { -1, 1, -1, 1 };
    constexpr float kEnds[4] = { 1, 1, -1, -1 };
    // This has to come before the loop, which copies each corner with its colour and texture
    // coordinates and then replaces only the position and depth.
    quad.SetQuadColorUV(quad.m_corners, 0, 1, 0, 1);
    for (std::size_t i = 0; i < 4; ++i) {
        D3DTLVERTEX& vertex = quad.m_prim.quad[i];
        vertex = quad.m_corners[i];
        vertex.x = x - outY * across * kSides[i] + outX * along * kEnds[i];
        vertex.y = y + outX * across * kSides[i] + outY * along * kEnds[i];
        // One depth for the four corners keeps the quad parallel to the screen.
        vertex.z = centre.z;
        vertex.rhw = centre.rhw;
    }
    quad.m_prim.texture = quad.Texture();
    quad.m_prim.srcBlend = std::uint32_t(quad.m_srcBlend);
    quad.m_prim.destBlend = std::uint32_t(quad.m_destBlend);
    quad.m_prim.stageMode = 0;
    g_Renderer->AddPrimitive(&quad.m_prim, std::uint32_t(quad.m_renderFlags));
}

} // namespace unlistedburst

void CBash::Init()
{
    m_lifeTime = 40;
    for (int k = 0; k < 10; ++k) {
        // Wedges keep row 0 and sparks get row 1; Update and Render tell the two kinds apart by
        // that alone. m_iWork[0] is the heading in degrees, 36 apart for the wedges so that ten
        // fill the circle.
        if (CParticle* wedge = NewEffectQuad(*this, 5, "effect\\alpha_down.tga", k)) {
            wedge->m_iWork[0] = 36 * k;
            m_quads.push_back(wedge);
        }
    }
    for (int k = 0; k < 10; ++k) {
        if (CParticle* spark = NewEffectQuad(*this, 5, "EFFECT\\alpha_center.tga", 10 + k)) {
            spark->m_row = 1;
            spark->m_iWork[0] = EffectRand(360);
            // Gives 0.5 to 1.4 units a step, so the sparks spread out instead of forming a second
            // ring.
            spark->m_speed = float(EffectRand(10) + 5) * 0.1f;
            m_quads.push_back(spark);
        }
    }
}

void CBash::Update()
{
    for (CParticle* quad : m_quads) {
        // The wedges stand on a widening ring; the sparks fly out along their heading.
        quad->m_fWork[0] = quad->m_row == 0 ? 3.0f + float(quad->m_age) * 0.2f : float(quad->m_age) * quad->m_speed;
        // The age is raised last, so the reach and the alpha of one step are both taken from the
        // same age.
        quad->m_alpha = LinearFade(255, quad->m_age, m_lifeTime);
        ++quad->m_age;
    }
}

void CBash::Render()
{
    const CView* view = EffectView();
    if (!view || !g_Renderer) {
        return;
    }
    D3DTLVERTEX centre;
    g_Renderer->ProjectVertex(m_pos.data(), view->ViewMatrix(), centre);
    // At or behind the eye there is no screen position to flash at.
    if (!(centre.rhw > 0)) {
        return;
    }
    // The scale at the projected depth turns world units into pixels, so the flash shrinks with
    // distance like an object in the world.
    const float pixels = g_Renderer->GetScreenScale(centre.rhw);
    for (CParticle* quad : m_quads) {
        const bool wedge = quad->m_row == 0;
        // These are half sizes: a wedge is 4 units wide and 8 high. At age 0 its middle is 3 units
        // out, so it reaches from 1 unit behind the centre to 7 units in front.
        unlistedburst::DrawOnScreen(*quad, centre, pixels, quad->m_iWork[0], wedge ? 2.0f : 0.8f, wedge ? 4.0f : 0.8f);
    }
}

void CGlassWall::Init()
{
    m_lifeTime = 9999;
    for (int k = 0; k < 4; ++k) {
        if (CParticle* wall = NewEffectQuad(*this, 5, "effect\\ring_blue.tga", k)) {
            m_quads.push_back(wall);
        }
    }
}

void CGlassWall::Update()
{
    const auto* owner = dynamic_cast<const CRenderObject*>(GetActorById(m_ownerId));
    // If the owner is gone or is no render object, the walls fall back to facing 0 and stay up
    // until the life time ends.
    const float facing = owner ? owner->m_dirAngle : 0.0f;
    for (CParticle* wall : m_quads) {
        const float degrees = facing + 90.0f * float(wall->m_index);
        const int heading = WholeDegrees(degrees);
        // The y axis points down, so subtracting 8 raises the wall's middle above the position.
        wall->m_pos = { m_pos[0] + GetCos(heading) * 8, m_pos[1] - 8, m_pos[2] + GetSin(heading) * 8 };
        // Headings count from the x axis toward z, while an unturned quad faces along z, hence 90
        // minus the heading. With facing 0, wall 1 has degrees 90: it stands 8 units along z and
        // needs no turn.
        unlistedburst::Stand(*wall, 8, 8, 90.0f - degrees);
        // Upright in the world: the walls turn with the owner, not with the camera.
        wall->m_matrix.AppendTranslation(wall->m_pos.data());
        ++wall->m_age;
    }
}

void CGlassWall::Render()
{
    for (CParticle* wall : m_quads) {
        // The leading 1 goes with the translation already put into the matrix by Update; the
        // camera-facing quads pass 0 instead.
        wall->RenderQuad(1, 0, 1, 0, 1, 0, 1);
    }
}

CHealSp::~CHealSp()
{
    // While the base destructor runs, a virtual call no longer reaches this class, so m_sparkles
    // has to be released here.
    CHealSp::Release();
}

void CHealSp::Init()
{
    m_lifeTime = 100;
    const float radii[3] = { 15, 25, 35 };
    for (int r = 0; r < 3; ++r) {
        SBandLook look;
        look.texture = "effect\\alpha_down.tga";
        // Eleven segments 36 degrees apart run from 0 to 360, so the last stands where the first
        // does and closes the ring. Render has to pass the same 11.
        look.segments = 11;
        look.radius = radii[r];
        look.height = 10;
        look.turnDegrees = 36;
        look.red = 32;
        look.green = 176;
        look.blue = 232;
        look.row = r;
        AddBand(*this, m_quads, look);
    }
    for (int k = 0; k < 10; ++k) {
        CSpriteParticle* sparkle
            = unlistedburst::NewSparkle(*this, k, "이팩트\\particle2.spr", "이팩트\\particle2.act");
        if (sparkle) {
            sparkle->m_iWork[0] = EffectRand(360);
            // Despite the field's name this is a fixed distance from the centre, 5 to 34 units;
            // Update never adds it up.
            sparkle->m_speed = float(EffectRand(30)) + 5.0f;
            m_sparkles.push_back(sparkle);
        }
    }
}

void CHealSp::Update()
{
    for (CParticle* band : m_quads) {
        band->m_alpha = LinearFade(255, band->m_age, m_lifeTime);
        ++band->m_age;
    }
    // Shaping follows the loop so that it works on this step's values.
    ShapeBands(*this, m_quads);
    for (CSpriteParticle* sparkle : m_sparkles) {
        const int heading = sparkle->m_iWork[0];
        // The sparkle climbs straight up by half a unit a step, which makes 49.5 units at age 99.
        sparkle->m_pos = { m_pos[0] + GetCos(heading) * sparkle->m_speed, m_pos[1] - float(sparkle->m_age) * 0.5f,
            m_pos[2] + GetSin(heading) * sparkle->m_speed };
        sparkle->m_alpha = LinearFade(255, sparkle->m_age, m_lifeTime);
        ++sparkle->m_age;
    }
}

void CHealSp::Render()
{
    RenderBands(m_quads, 11);
    unlistedburst::RenderAll(m_sparkles);
}

void CHealSp::Release()
{
    CQuadListEffect::Release();
    FreeParticles(m_sparkles);
}

CMagnumBreak::~CMagnumBreak()
{
    CMagnumBreak::Release();
}

void CMagnumBreak::Init()
{
    m_lifeTime = 30;
    for (int r = 0; r < 2; ++r) {
        SBandLook look;
        look.texture = "effect\\ring_yellow.tga";
        // The starting radii are 2 and 4. Both rings widen at the same rate in Update, so they
        // stay 2 units apart.
        look.radius = 2.0f + 2.0f * float(r);
        look.height = 4;
        look.tilt = 10;
        look.row = r;
        AddBand(*this, m_quads, look);
    }
    for (int latitude = 0; latitude < 5; ++latitude) {
        for (int around = 0; around < 10; ++around) {
            if (CParticle* blast = NewEffectQuad(*this, 5, "effect\\대폭발.tga", around)) {
                blast->m_row = latitude;
                // The blast quads need a list of their own: ShapeBands and RenderBands treat the
                // contents of m_quads as ring segments.
                m_burst.push_back(blast);
            }
        }
    }
}

void CMagnumBreak::Update()
{
    for (CParticle* ring : m_quads) {
        // m_size is the ring's radius here, so 30 steps add 45 units to it.
        ring->m_size += 1.5f;
        ring->m_alpha = LinearFade(255, ring->m_age, m_lifeTime);
        ++ring->m_age;
    }
    ShapeBands(*this, m_quads);
    for (CParticle* blast : m_burst) {
        // Rows 0 to 4 become latitudes -60, -30, 0, 30 and 60. The poles are left out, where the
        // ten quads of a row would fall on one point. Row 0 is the top one, because a negative
        // sine means up on the downward y axis.
        const int latitude = 30 * blast->m_row - 60;
        const int longitude = 36 * blast->m_index;
        // The sphere's radius grows from 2 at age 0 to 25.2 at age 29.
        const float reach = 2.0f + float(blast->m_age) * 0.8f;
        blast->m_pos = { m_pos[0] + GetCos(latitude) * GetCos(longitude) * reach,
            m_pos[1] - 5 + GetSin(latitude) * reach, m_pos[2] + GetCos(latitude) * GetSin(longitude) * reach };
        blast->m_alpha = LinearFade(255, blast->m_age, m_lifeTime);
        unlistedburst::Stand(*blast, 3, 3, 0);
        ++blast->m_age;
    }
}

void CMagnumBreak::Render()
{
    RenderBands(m_quads, 21);
    unlistedburst::RenderAll(m_burst);
}

void CMagnumBreak::Release()
{
    CQuadListEffect::Release();
    FreeParticles(m_burst);
}

void CMappillarEffect::Init()
{
    for (int r = 0; r < 4; ++r) {
        SBandLook look;
        look.texture = "effect\\ring_blue.tga";
        // Twenty turns of 18 degrees make the circle, so the last two segments fall on the first
        // two. Render must be given the same 22.
        look.segments = 22;
        look.radius = 6.0f + 2.0f * float(r);
        look.height = 120;
        look.turnDegrees = 18;
        look.red = 100;
        look.green = 100;
        look.blue = 255;
        look.alpha = 70;
        look.row = r;
        AddBand(*this, m_quads, look);
    }
}

void CMappillarEffect::Update()
{
    // Nothing about the bands changes with age; they are shaped again in each step so that they
    // follow the effect's position.
    ShapeBands(*this, m_quads);
    for (CParticle* band : m_quads) {
        ++band->m_age;
    }
}

void CMappillarEffect::Render()
{
    RenderBands(m_quads, 22);
}

CSteal::~CSteal()
{
    CSteal::Release();
}

void CSteal::Init()
{
    m_lifeTime = 50;
    for (int k = 0; k < 10; ++k) {
        CSpriteParticle* sparkle
            = unlistedburst::NewSparkle(*this, k, "이팩트\\particle7.spr", "이팩트\\particle7.act");
        if (!sparkle) {
            continue;
        }
        const int heading = EffectRand(360);
        const float speed = float(EffectRand(10) + 5) * 0.1f;
        // Sideways speed is 0.5 to 1.4 and upward speed 1.0 to 1.9 units a step, negative because
        // y points down.
        sparkle->m_vel = { GetCos(heading) * speed, -float(EffectRand(10) + 10) * 0.1f, GetSin(heading) * speed };
        sparkle->m_offset = {};
        m_sprites.push_back(sparkle);
    }
}

void CSteal::Update()
{
    // The ground is sampled once, at the effect's position, and serves for the whole set of
    // sparkles wherever they fly.
    const float ground = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
    for (CSpriteParticle* sparkle : m_sprites) {
        // Thrown up and out, then falling until it lies on the ground (y grows downwards).
        sparkle->m_vel[1] += 0.1f;
        for (int axis = 0; axis < 3; ++axis) {
            // A sparkle launched at -1.0 rises 4.5 units by the tenth step and is back at its
            // starting height after 19; one launched at -1.9 takes 37, still within the 50 steps.
            sparkle->m_offset[axis] += sparkle->m_vel[axis];
        }
        // The larger y is the lower one, so the minimum stops the sparkle at the ground. Only the
        // height is held: the sideways offset goes on growing.
        sparkle->m_offset[1] = std::min(sparkle->m_offset[1], ground - m_pos[1]);
        for (int axis = 0; axis < 3; ++axis) {
            sparkle->m_pos[axis] = m_pos[axis] + sparkle->m_offset[axis];
        }
        ++sparkle->m_age;
    }
}

void CSteal::Render()
{
    unlistedburst::RenderAll(m_sprites);
}

void CSteal::Release()
{
    FreeParticles(m_sprites);
}
