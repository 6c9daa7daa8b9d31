#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "actor/gameactor.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"
#include "effect/primitives/spriteclipquads.h"

// Sprite kinds that show the primitive's own animated sprite with glowing outlines: the free
// flier drawn once per part at the part's drifting offset with a larger additive outline (167),
// the sprite standing on the ground under the master (168), three copies wandering on the
// screen, each with a green glow (152), and the sprite with a one-pixel outline tinted by the
// master's colour override (153).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace glowsprites {
constexpr std::uint32_t kAdditiveFlags = 5;
constexpr std::uint32_t kBlendedFlags = 257;
constexpr std::uint32_t kClipColorLook = 0x200;
constexpr double kSpriteBias = 0.0001;
constexpr double kOutlineBias = 0.0002;
constexpr int kScaledOwnerEffect = 1240;

std::uint32_t ClipColor(const CSprClip& clip)
{
    return PackArgb(int(clip.alpha), clip.red, clip.green, clip.blue);
}

// The quad grown by `pixels` on every side (a mirrored quad keeps its swapped x edges) and laid
// `extraBias` further back.
SSpriteQuad Grown(SSpriteQuad quad, float pixels, double extraBias)
{
    quad.top -= pixels;
    quad.bottom += pixels;
    const float outward = quad.left <= quad.right ? pixels : -pixels;
    quad.left -= outward;
    quad.right += outward;
    quad.wTop = float(double(quad.wTop) + extraBias);
    quad.wBottom = float(double(quad.wBottom) + extraBias);
    return quad;
}

SSpriteQuad Shifted(SSpriteQuad quad, float x, float y)
{
    quad.left += x;
    quad.right += x;
    quad.top += y;
    quad.bottom += y;
    return quad;
}

// Visits every clip quad of every used instance record, placed at the record's position plus
// `offset`, turned by the clip's angle and m_roll.
template <class Visit>
void ForEachInstanceClip(const CEffectPrim& prim, const CMatrix& view, const std::array<float, 3>& offset,
    double depthBias, Visit&& visit)
{
    const int count = prim.ClampedInstanceCount();
    for (int i = 0; i < count; ++i) {
        SPrimInstance instance = prim.m_instances[std::size_t(i)];
        instance.pos = VecSum(instance.pos, offset);
        const std::uint32_t color = instance.color;
        ForEachSpriteClipQuad(
            prim, instance, view,
            [&prim, &visit, color](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t* palette) {
                quad.angle = float(clip.angle) + prim.m_roll;
                visit(quad, clip, palette, color);
            },
            depthBias);
    }
}

bool StepDriftingSprite(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state == 1) {
            MoveAlongHeading(part.quad.p[0], part.index, part.params[0]);
        }
    }
    return StepSpriteFlight(prim);
}

// Every part draws every instance at its own offset, whatever its state. With the clip-colour
// look the part's mode 1 is a blue silhouette; mode 0, and every mode the recipes give no
// colour of its own, keeps the clip's colours.
void DrawDriftingSprite(CEffectPrim& prim, const CMatrix& view)
{
    const bool clipLook = (prim.m_flags & kClipColorLook) != 0;
    for (const SPrimPart& part : prim.m_part) {
        const bool blue = part.bytes[0] == 1;
        ForEachInstanceClip(prim, view, part.quad.p[0], kSpriteBias,
            [&](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t* palette, std::uint32_t color) {
                const int inner = int(0.85 * clip.alpha);
                const int outer = int(0.5 * clip.alpha);
                SSpriteQuad outline = Grown(quad, 4, kOutlineBias - kSpriteBias);
                quad.color = color;
                outline.color = color;
                if (clipLook) {
                    quad.color = blue ? PackArgb(inner, 55, 55, 255) : PackArgb(inner, clip.red, clip.green, clip.blue);
                    outline.color = blue ? PackArgb(outer, 55, 55, 255) : PackArgb(outer, clip.red, 55, 55);
                }
                prim.DrawSpriteQuad(quad, palette, kAdditiveFlags, 0, 0);
                prim.DrawSpriteQuad(outline, palette, kAdditiveFlags, 0, 0);
            });
    }
}

bool StepGroundSprite(CEffectPrim& prim)
{
    FollowMaster(prim);
    prim.AdvanceSpriteFrame();
    return true;
}

// The screen scale of the sprite on the ground: the owner's size scale applies for the one
// effect that is drawn as large as its owner.
double GroundSpriteScale(const CEffectPrim& prim, float rhw)
{
    float scale = g_Renderer->GetScreenScale(rhw);
    const IPrimMaster* master = prim.Master();
    CGameObject* owner = master && master->EffectId() == kScaledOwnerEffect ? master->Owner() : nullptr;
    if (owner && owner->IsGameActor()) {
        static_cast<const CGameActor*>(owner)->ApplySizeScale(&scale);
    }
    return scale;
}

// One sprite standing on the ground under the master, clips unmirrored and unscaled by any
// instance; the drawing stops at the first clip without an image or off the screen.
void DrawGroundSprite(CEffectPrim& prim, const CMatrix& view)
{
    const CSprRes* sprite = prim.GetSprRes();
    const CActRes* act = prim.GetActRes();
    if (!g_Renderer || !sprite || !act) {
        return;
    }
    FollowMaster(prim);
    const float ground[3] = { prim.m_pos[0], PrimEnv().GroundHeight(prim.m_pos[0], prim.m_pos[2]), prim.m_pos[2] };
    const double depth = view.Apply(ground)[2];
    float sx = 0;
    float sy = 0;
    float rhw = 0;
    g_Renderer->ProjectPoint(ground, view, sx, sy, rhw);
    const double s = GroundSpriteScale(prim, rhw);
    const double slope = g_screenScales.spriteScale[1];
    const double shiftX = prim.m_spriteShiftX;
    for (const CSprClip& clip : act->GetMotion(prim.m_curAction, prim.m_curMotion).clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : sprite->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            return;
        }
        const double top = sy + clip.y * s * clip.zoomY;
        const double bottom = sy + (clip.y + image->FullHeight()) * s * clip.zoomY + 1;
        const double left = sx + clip.x * s * clip.zoomX;
        const double right = sx + (clip.x + image->FullWidth()) * s * clip.zoomX + 1;
        if (left >= g_Renderer->Width() || right <= 0 || top >= g_Renderer->Height() || bottom <= 0) {
            return;
        }
        SSpriteQuad quad;
        quad.top = float(top);
        quad.bottom = float(bottom);
        quad.left = float(left + shiftX);
        quad.right = float(right + shiftX);
        quad.wTop = float(1.0 / (depth - slope * (top - sy)) + 0.00001);
        quad.wBottom = float(1.0 / (depth - slope * (bottom - sy)) + 0.00001);
        quad.image = image;
        quad.color = ClipColor(clip);
        quad.angle = float(clip.angle);
        prim.DrawSpriteQuad(quad, sprite->Palette().data(), std::uint32_t(prim.m_renderFlags), 0, 0);
    }
}

// Raises m_alpha by `by` up to `cap` (an alpha already above stays), once per live part.
void RaiseAlpha(CEffectPrim& prim, float by, float cap)
{
    if (prim.m_alpha < cap) {
        prim.m_alpha = std::min(prim.m_alpha + by, cap);
    }
}

void LowerAlpha(CEffectPrim& prim, float by)
{
    prim.m_alpha = std::max(prim.m_alpha - by, 0.0f);
}

// Six wander angles chase their targets by 2 per step and draw a new target on reaching it.
void WanderCopyAngles(SPrimPart& part)
{
    for (std::size_t j = 0; j < 6; ++j) {
        float& angle = part.params[j];
        float& target = part.params[j + 6];
        const bool rising = angle < target;
        angle += rising ? 2.0f : -2.0f;
        if (rising ? angle >= target : angle <= target) {
            target = float(EffectRand(360));
        }
        if (angle >= 360) {
            angle -= 360;
        } else if (angle < 0) {
            angle += 360;
        }
    }
}

float SinOf(float degrees)
{
    return GetSin(WholeDegrees(degrees));
}

float CosOf(float degrees)
{
    return GetCos(WholeDegrees(degrees));
}

bool StepWanderingCopies(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        if (part.age < 30) {
            if (part.bytes[0] == 2) {
                RaiseAlpha(prim, 3, 100);
            } else {
                RaiseAlpha(prim, 1, 10);
            }
        } else if (part.age > prim.m_duration - 30) {
            LowerAlpha(prim, 3);
        }
        WanderCopyAngles(part);
        const float v = part.param;
        const auto& a = part.params;
        part.quad.p[2][0] += CosOf(a[0]) * v;
        part.quad.p[2][1] += SinOf(a[1]) * v;
        part.quad.p[0][0] -= CosOf(a[2]) * v;
        part.quad.p[0][1] += SinOf(a[3]) * v;
        part.quad.p[3][0] -= CosOf(a[4]) * v;
        part.quad.p[3][1] -= SinOf(a[5]) * v;
    }
    EndSpriteStep(prim);
    return true;
}

// Three copies at the parts' screen offsets; the second is the faint one, its glow as bright
// as the others'.
void DrawWanderingCopies(CEffectPrim& prim, const CMatrix& view)
{
    if (prim.m_alpha <= 0) {
        return;
    }
    const int a = WholeDegrees(prim.m_alpha);
    for (const SPrimPart& part : prim.m_part) {
        if (part.state == 0) {
            continue;
        }
        const std::uint32_t glow = part.bytes[0] == 2 ? PackArgb(a, 10, 255, 10) : PackArgb(a, 100, 255, 100);
        ForEachInstanceClip(prim, view, {}, kSpriteBias,
            [&](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t* palette, std::uint32_t) {
                const std::size_t copyPoints[] = { 2, 0, 3 };
                for (std::size_t copy = 0; copy < 3; ++copy) {
                    const auto& offset = part.quad.p[copyPoints[copy]];
                    SSpriteQuad sprite = Shifted(quad, offset[0], offset[1]);
                    sprite.color = PackArgb(copy == 1 ? a / 2 : a, clip.red, clip.green, clip.blue);
                    SSpriteQuad outline = Grown(sprite, 2, kOutlineBias - kSpriteBias);
                    outline.color = glow;
                    prim.DrawSpriteQuad(sprite, palette, kBlendedFlags, 0, 0);
                    prim.DrawSpriteQuad(outline, palette, kAdditiveFlags, 0, 0);
                }
            });
    }
}

bool StepTintedSprite(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        if (part.age < 50) {
            RaiseAlpha(prim, 5, 150);
        } else if (part.age > prim.m_duration - 50) {
            LowerAlpha(prim, 5);
        }
    }
    EndSpriteStep(prim);
    return true;
}

void DrawTintedSprite(CEffectPrim& prim, const CMatrix& view)
{
    if (prim.m_alpha <= 0) {
        return;
    }
    const int a = WholeDegrees(prim.m_alpha);
    for (const SPrimPart& part : prim.m_part) {
        if (part.state == 0) {
            continue;
        }
        const std::uint32_t flags = part.bytes[2] == 1 ? kAdditiveFlags : kBlendedFlags;
        ForEachInstanceClip(prim, view, {}, 0,
            [&](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t* palette, std::uint32_t) {
                std::uint8_t red = clip.red;
                std::uint8_t green = clip.green;
                std::uint8_t blue = clip.blue;
                prim.GetMasterColor(red, green, blue);
                quad.color = PackArgb(a, red, green, blue);
                SSpriteQuad outline = Grown(quad, 1, kSpriteBias);
                prim.DrawSpriteQuad(quad, palette, flags, 0, 0);
                prim.DrawSpriteQuad(outline, palette, kAdditiveFlags, 0, 0);
            });
    }
}
} // namespace glowsprites
} // namespace

void RegisterGlowSpriteKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 152, &glowsprites::StepWanderingCopies, &glowsprites::DrawWanderingCopies);
    FillPrimKind(rows, 153, &glowsprites::StepTintedSprite, &glowsprites::DrawTintedSprite);
    FillPrimKind(rows, 167, &glowsprites::StepDriftingSprite, &glowsprites::DrawDriftingSprite);
    FillPrimKind(rows, 168, &glowsprites::StepGroundSprite, &glowsprites::DrawGroundSprite);
}
