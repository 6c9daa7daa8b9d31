/*
 * Draws a sprite-based world object: first its ground shadow, then its body, clip by clip. The
 * world position is projected to a screen anchor, and clip offsets, zooms and depths are worked
 * out relative to it. For the body, RenderBody places a clip, RenderClipEffects adds the copies
 * and changes that come before it, QueueClip submits the clip itself, and RenderAfterClipEffects
 * adds the flashes that follow. These paths end in DrawSpriteQuad, which turns a quad into a
 * renderer primitive. Without a renderer nothing is drawn.
 */
#include "actor/actorhost.h"
#include "actor/actorrandom.h"
#include "actor/drawflags.h"
#include "actor/eventspriteflag.h"
#include "actor/heldresource.h"
#include "actor/renderobject.h"

#include "3dlib/actres.h"
#include "3dlib/matrix.h"
#include "3dlib/paletteres.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/spritequadprim.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "3dlib/trigtables.h"
#include "3dlib/zbuffervalue.h"
#include "gamedata/championmonstermgr.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

// DrawBody swaps in the event sprites when this is 1 and its caller allows it; Render passes
// false, so that path ignores the flag.
int g_eventSpriteFlag = 0;

namespace {

// Compared with the first palette entry in DrawSpriteQuad to decide whether the right texture edge
// is trimmed.
constexpr std::uint32_t kPalette55163 = 55163;

// Where truncation gives no integer, a positive value saturates to 255 and anything else, NaN
// included, becomes 0.
std::uint32_t ClampByte(double value)
{
    return std::uint32_t(std::clamp(TruncToInt32(value).value_or(value > 0 ? 255 : 0), 0, 255));
}

// Both reciprocal depths must be non-zero, and their z-buffer values must be finite too, because
// the slant term can bring a depth to zero.
bool IsFiniteQuad(const SSpriteQuad& q)
{
    return std::isfinite(q.left) && std::isfinite(q.right) && std::isfinite(q.top) && std::isfinite(q.bottom)
        && std::isfinite(q.wTop) && std::isfinite(q.wBottom) && q.wTop != 0 && q.wBottom != 0
        && std::isfinite(GetZBufferValue(q.wTop)) && std::isfinite(GetZBufferValue(q.wBottom));
}

// The event monster of the day: its job by the day of the month.
int EventJob()
{
    static constexpr int kJobs[3] = { 1312, 1389, 1272 };
    // The lower bound keeps the index from going negative. Day 14 gives 14 % 3 = 2 and so job
    // 1272; day 3 gives index 0 and job 1312.
    const int day = std::max(plat::LocalNow().day, 0);
    return kJobs[day % 3];
}

} // namespace

void CRenderObject::Render(const CMatrix& viewMatrix)
{
    if (!m_visible) {
        return;
    }
    DrawShadow(viewMatrix, m_scale);
    DrawBody(viewMatrix, false);
}

// Refreshes the screen offset without drawing, through the same projection that DrawBody uses when
// no clip was visible.
void CRenderObject::UpdateScreenPos(const CMatrix& viewMatrix)
{
    if (!g_Renderer) {
        return;
    }
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, x, y, rhw);
    SetOffset(x, y);
}

void CRenderObject::ExtendBox(SScreenBox& box, const SSpriteQuad& quad)
{
    // A mirrored quad has its left edge to the right of its right edge, so both x values are
    // tested against both sides of the box.
    box.left = std::min({ box.left, quad.left, quad.right });
    box.right = std::max({ box.right, quad.left, quad.right });
    box.top = std::min(box.top, quad.top);
    box.bottom = std::max(box.bottom, quad.bottom);
}

void CRenderObject::DrawShadow(const CMatrix& viewMatrix, float scale)
{
    // Job 565 has no shadow, and a zero scale would collapse the quad to nothing.
    if (m_spriteJob == 565 || !m_shadowVisible || m_shadowScale == 0 || scale == 0 || !g_Renderer) {
        return;
    }
    // The shadow stays at ground height under the object even when the object itself is above it.
    const float ground[3] = { m_pos[0], ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]), m_pos[2] };
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(ground, viewMatrix, x, y, rhw);
    const float v = g_Renderer->GetScreenScale(rhw);
    // Loaded on first use and then held by the object. If either one is missing, both are
    // requested again.
    if (!m_shadowSpr || !m_shadowAct) {
        ReplaceHeldResource(m_shadowSpr, "shadow.spr");
        ReplaceHeldResource(m_shadowAct, "shadow.act");
    }
    const CActRes* act = m_shadowAct;
    const CSprRes* spr = m_shadowSpr;
    if (!act || !spr) {
        return;
    }
    const CSprClip& clip = act->GetMotion(0, 0).GetClip(0);
    const CSprImg* image = spr->GetImage(clip.kind, clip.imageIndex);
    if (!image) {
        return;
    }
    const float g = scale * m_shadowScale;
    SSpriteQuad quad;
    // Clip offsets are in sprite pixels relative to the projected ground point, so they are scaled
    // before y is added. The far edges get one extra pixel.
    quad.top = float(clip.y) * v * clip.zoomY * g + y;
    quad.bottom = float(clip.y + image->FullHeight()) * v * clip.zoomY * g + y + 1;
    quad.left = float(clip.x) * v * clip.zoomX * g + x;
    quad.right = float(clip.x + image->FullWidth()) * v * clip.zoomX * g + x + 1;
    const float width = float(g_Renderer->Width());
    const float height = float(g_Renderer->Height());
    if (quad.top >= height || quad.bottom <= 0 || quad.left >= width || quad.right <= 0) {
        return;
    }
    quad.left += float(m_spriteShiftX);
    quad.right += float(m_spriteShiftX);
    quad.color = std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16 | std::uint32_t(clip.green) << 8
        | clip.blue;
    // The shadow lies on the ground, so its lower edge must be nearer than its upper one. With z =
    // 100, s = 0.5 and edges 10 pixels below and above the anchor, the depths are 95 and 105
    // before the reciprocal is taken.
    const float z = viewMatrix.Apply(ground)[2];
    const float s = g_screenScales.spriteScale[0];
    quad.wBottom = 1.0f / (z - (quad.bottom - y) * s) + 1e-5f;
    quad.wTop = 1.0f / (z - (quad.top - y) * s) + 1e-5f;
    quad.angle = float(clip.angle);
    quad.image = image;
    QueueClip(quad, spr->Palette().data(), kOpaqueFlags, SBodyAnchor { x, y, rhw, z, 0 });
}

// In special server mode the clip is drawn turned half way round about the anchor; otherwise it
// goes out as placed.
void CRenderObject::QueueClip(
    SSpriteQuad& quad, const std::uint32_t* palette, std::uint32_t renderFlags, const SBodyAnchor& anchor) const
{
    if (CClientState::IsSpecialServerMode()) {
        DrawSpriteQuadTurned(quad, palette, renderFlags, anchor.sx, anchor.sy);
    } else {
        DrawSpriteQuad(quad, palette, renderFlags, 0, 0);
    }
}

// Falls back to the sprite's own colours when the custom palette is switched off, unnamed or
// cannot be fetched. The pointer refers to data inside the resource, so the caller must not free
// it.
const std::uint32_t* CRenderObject::BodyPalette(const CSprRes& sprite) const
{
    if (m_usePalette && !m_paletteName.empty()) {
        if (const auto* palette = InstanceCResMgr().GetAs<CPaletteRes>(m_paletteName)) {
            return palette->Palette().data();
        }
    }
    return sprite.Palette().data();
}

void CRenderObject::DrawBody(const CMatrix& viewMatrix, bool allowEventSprites)
{
    if (!g_Renderer) {
        return;
    }
    const CActRes* act = m_actRes;
    const CSprRes* spr = m_sprRes;
    // Only the local pointers change, so the object's own resources are untouched. If the event
    // files give no resource, the loop is skipped and just the offset is updated.
    if (allowEventSprites && g_eventSpriteFlag == 1) {
        const std::string name = "몬스터\\" + g_clientState.GetJobName(EventJob(), 0);
        act = InstanceCResMgr().GetAs<CActRes>(name + ".act");
        spr = InstanceCResMgr().GetAs<CSprRes>(name + ".spr");
    }
    SBodyAnchor anchor;
    anchor.cameraZ = viewMatrix.Apply(m_pos.data())[2];
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, anchor.sx, anchor.sy, anchor.rhw);
    float sc = g_Renderer->GetScreenScale(anchor.rhw);
    // The champion scale goes in before m_screenScale is stored, so it also affects the horizontal
    // shift and the depth bias.
    if (g_ChampionMonsterMgr && g_ChampionMonsterMgr->HasMonster(m_spriteJob)) {
        sc *= float(g_ChampionMonsterMgr->GetScale(m_spriteJob));
    }
    m_screenScale = g_screenScales.textScale != 0 ? sc / g_screenScales.textScale : sc;
    anchor.shiftX = float(m_spriteShiftX) * m_scale * g_Renderer->GetScaleX() * m_screenScale;
    // Runs after m_screenScale and the shift are set, so shrinking or growing changes the clip
    // size but leaves those two alone.
    ApplySizeEffects(sc);

    // Starts inside out, with left and top at the far screen edges and right and bottom at 0, so
    // that the first quad pulls the sides into place.
    SScreenBox box { float(g_Renderer->Width()), float(g_Renderer->Height()), 0, 0, anchor.rhw };
    bool drawn = false;
    if (act && spr) {
        const CMotion& motion = act->GetMotion(m_curAction, m_curMotion);
        for (std::size_t i = 0; i < motion.clips.size(); ++i) {
            const CSprClip& clip = motion.clips[i];
            // The clip names an image of a separate sprite file: an index it lacks draws
            // nothing.
            const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
            SSpriteQuad quad;
            SClipRect rect;
            // RenderBody must succeed before quad and rect are used; it returns false for a clip
            // that is off the screen.
            if (!image || !RenderBody(int(i), sc, clip, *image, anchor, 0, 0, false, quad, rect)) {
                continue;
            }
            drawn = true;
            // The box grows before the effects run, so their enlarged or shaken quads do not widen
            // the area that can be picked.
            if (m_pickable) {
                ExtendBox(box, quad);
            }
            const std::uint32_t* palette = BodyPalette(*spr);
            std::uint32_t flags = kOpaqueFlags;
            RenderClipEffects(quad, clip, rect, anchor.shiftX, palette, flags);
            // Lowers the reciprocal depth a little, which puts this job slightly farther away than
            // its position alone would.
            if (m_spriteJob == 565) {
                quad.wBottom -= 3e-7f;
                quad.wTop -= 3e-7f;
            }
            QueueClip(quad, palette, flags, anchor);
            // Has to follow QueueClip, because the flash effects overwrite the colour of the quad.
            RenderAfterClipEffects(quad, palette);
        }
    }
    // With no visible clip there is no usable box, but the projected position is still recorded.
    if (drawn) {
        RegisterPickBox(box, anchor.sx, anchor.sy);
    } else {
        SetOffset(anchor.sx, anchor.sy);
    }
    m_drawnOnce = 1;
}

// Fills quad and rect for one clip. Size and position come first, then the screen test, then the
// lift and squash effects, depth, colour and rotation. When it returns false, quad is only partly
// filled and rect is not set.
bool CRenderObject::RenderBody(int layer, float scale, const CSprClip& clip, const CSprImg& image,
    const SBodyAnchor& anchor, int ox, int oy, bool lowSlant, SSpriteQuad& quad, SClipRect& rect)
{
    const float kx = clip.zoomX * scale * m_scale;
    const float ky = clip.zoomY * scale * m_scale;
    const float fullWidth = float(image.FullWidth());
    const float fullHeight = float(image.FullHeight());
    quad = SSpriteQuad {};
    // With clip.y = -50, a height of 40, ky = 2 and an anchor at 300, the top is 200 and the
    // bottom is (-10 * 2) + 300 + 1 = 281.
    quad.top = float(clip.y + oy) * ky + anchor.sy;
    quad.bottom = (float(clip.y + oy) + fullHeight) * ky + anchor.sy + 1;
    const float nearX = float(clip.x + ox) * kx + anchor.sx;
    const float farX = (float(clip.x + ox) + fullWidth) * kx + anchor.sx;
    // Mirroring swaps the x edges rather than the texture coordinates. Edges at 80 and 120 give
    // left 80 and right 121 normally, but left 120 and right 81 when mirrored.
    const bool mirrored = (clip.mirror & 1) != 0;
    quad.left = mirrored ? farX : nearX;
    quad.right = mirrored ? nearX + 1 : farX + 1;
    const float screenLeft = std::min(quad.left, quad.right);
    const float screenRight = std::max(quad.left, quad.right);
    // A position that projects to no finite point is off every screen.
    if (!g_Renderer || !std::isfinite(quad.top + quad.bottom + screenLeft + screenRight)
        || quad.top >= float(g_Renderer->Height()) || quad.bottom <= 0
        || screenLeft >= float(g_Renderer->Width()) || screenRight <= 0) {
        return false;
    }

    const int t = m_effectCounter;
    // Hop: the lift rises along a sine to 0.3 of the height at count 18, holds to 20, then drops
    // through 0.2 and 0.1 to zero at 23. Both edges move together, so the height is kept.
    if (m_renderFlags & 0x80) {
        float f = 0;
        if (t <= 18) {
            f = GetSin(5 * t) * 0.3f;
        } else if (t <= 20) {
            f = 0.3f;
        } else if (t <= 23) {
            f = float(23 - t) * 0.1f;
        }
        const float lift = (quad.bottom - quad.top) * f;
        quad.top -= lift;
        quad.bottom -= lift;
    }
    // Squash: the bottom stays put while the top comes down. The height falls from 100% at count 0
    // to 40% at count 3, jitters just below that up to 33, then returns to full. The random number
    // is drawn per clip, so layers jitter independently.
    if (m_renderFlags & 0x20) {
        float f = 1.0f;
        if (t <= 3) {
            f = float(100 - 20 * t) * 0.01f;
        } else if (t <= 33) {
            f = 0.4f - float(ActorRand() % 6) * 0.01f;
        }
        quad.top += (quad.bottom - quad.top) * (1.0f - f);
    }

    const float c = g_screenScales.layerDepthStep;
    const float k = g_screenScales.scaleDepthStep;
    const float s = g_screenScales.spriteScale[0];
    const float z = anchor.cameraZ;
    // A later layer gets a larger bias, which keeps it in front of earlier layers at the same
    // distance. With m_depthBias 0, layer 2 gives q = 5.
    const float q = float(m_depthBias + 3 + layer);
    const float bias = q * c + m_screenScale * k;
    // The depth here ignores the camera distance and depends on the layer and m_depthBias alone.
    if (m_screenDepth) {
        quad.wBottom = quad.wTop = float(layer) * c + 0.1f - 20 * c + float(m_depthBias) * c;
    } else if (m_lyingFlat) {
        quad.wBottom = 1.0f / (z - (quad.bottom - anchor.sy) * s) + bias;
        quad.wTop = 1.0f / (z - (quad.top - anchor.sy) * s) + bias;
    } else {
        const float slant = lowSlant ? 0.06f : s;
        quad.wBottom = 1.0f / (z + (quad.bottom - anchor.sy) * slant) + bias;
        quad.wTop = 1.0f / (z + (quad.top - anchor.sy) * slant) + bias;
    }

    quad.left += anchor.shiftX;
    quad.right += anchor.shiftX;
    // Whole-pixel copy of the placed edges, from which the effects build their copies. It is taken
    // after the hop, squash and shift, so it includes them.
    rect.left = TruncToInt32(quad.left).value_or(0);
    rect.top = TruncToInt32(quad.top).value_or(0);
    rect.right = TruncToInt32(quad.right).value_or(0);
    rect.bottom = TruncToInt32(quad.bottom).value_or(0);

    quad.color = ClipColor(clip);
    float rotation = float(clip.angle + m_spriteRotation);
    // Spin: replaces the clip's own angle with one full turn that is slow at both ends. Count 0
    // gives 0, count 18 gives 180, and count 36 reaches 360, which wraps to 0; later counts stay
    // at 0.
    if (m_renderFlags & 0x40) {
        rotation = 0;
        if (t <= 36) {
            rotation = 180.0f - GetCos(5 * t) * 180.0f;
            if (rotation >= 360.0f) {
                rotation -= 360.0f;
            }
        }
    }
    quad.angle = rotation;
    // The quad keeps a pointer, so the image must outlive its use.
    quad.image = &image;
    return true;
}

std::uint32_t CRenderObject::ClipColor(const CSprClip& clip) const
{
    // The highlight colour replaces clip colour, tint and light altogether, except for 0xFFFF0000,
    // which falls through to normal colouring.
    if (m_highlighted && m_highlightColor != 0xFFFF0000) {
        return m_highlightColor;
    }
    std::array<float, 3> light { 1.0f, 1.0f, 1.0f };
    if (m_groundLit == 1) {
        if (const IActorHost* host = ActorHost()) {
            std::int32_t cellX = 0, cellY = 0;
            host->WorldToCell(m_pos[0], m_pos[2], cellX, cellY);
            // Read into a separate array so that a failed lookup leaves the light at full white.
            std::array<float, 3> lit {};
            if (host->GroundLight(cellX, cellY, lit)) {
                light = lit;
            }
        }
    }
    const double tintA = double(m_tint >> 24);
    const double tintR = double((m_tint >> 16) & 0xFF);
    const double tintG = double((m_tint >> 8) & 0xFF);
    const double tintB = double(m_tint & 0xFF);
    // Alpha takes the tint but no ground light. Red 200 with tint 128 and light 1.0 gives 100
    // after truncation; light above 1 can push a channel past 255, hence the clamp.
    const std::uint32_t a = ClampByte(clip.alpha * tintA / 255.0);
    const std::uint32_t r = ClampByte(clip.red * tintR * double(light[0]) / 255.0);
    const std::uint32_t g = ClampByte(clip.green * tintG * double(light[1]) / 255.0);
    const std::uint32_t b = ClampByte(clip.blue * tintB * double(light[2]) / 255.0);
    return a << 24 | r << 16 | g << 8 | b;
}

// Submits one quad. The shift arguments take effect only when the angle has a non-zero
// whole-degree part, since they move the centre of rotation and not the plain corners.
void CRenderObject::DrawSpriteQuad(const SSpriteQuad& quad, const std::uint32_t* palette, std::uint32_t renderFlags,
    float shiftX, float shiftY) const
{
    // A projection that meets the slant term, or a position that is not finite, gives no
    // drawable quad.
    if (!g_Renderer || !quad.image || !IsFiniteQuad(quad)) {
        return;
    }
    const CSprImg& image = *quad.image;
    CTexture* texture = image.texture.get();
    SSpriteTexCoords uv;
    // An image with its own texture may fill just part of it: 48 pixels in a 64-pixel texture end
    // at 0.75. Otherwise the renderer supplies a texture for the palette and sets uv.
    if (texture) {
        uv.right = float(image.image.width) / float(std::max<std::uint32_t>(texture->Width(), 1));
        uv.bottom = float(image.image.height) / float(std::max<std::uint32_t>(texture->Height(), 1));
    } else {
        texture = g_Renderer->SpriteTexture(&image.image, palette, uv);
    }
    if (!texture) {
        return;
    }
    if (palette && palette[0] == kPalette55163) {
        uv.right -= 0.002f;
    }
    // Corner order is top left, top right, bottom left, bottom right; the rotated corners below
    // keep to it.
    std::array<float, 4> xs { quad.left, quad.right, quad.left, quad.right };
    std::array<float, 4> ys { quad.top, quad.top, quad.bottom, quad.bottom };
    const int degrees = TruncToInt32(quad.angle).value_or(0);
    // Rotates the corners about the quad's centre. With half sizes 10 and 20 at 90 degrees, the
    // top left corner moves from (-10, -20) to (20, -10), which is clockwise on a screen whose y
    // runs down.
    if (degrees != 0) {
        const float cosine = GetCos(degrees);
        const float sine = GetSin(degrees);
        const float hw = (quad.right - quad.left) / 2;
        const float hh = (quad.bottom - quad.top) / 2;
        const float cx = quad.left + hw + shiftX;
        const float cy = quad.top + hh + shiftY;
        xs = { cx - hw * cosine + hh * sine, cx + hw * cosine + hh * sine, cx - hw * cosine - hh * sine,
            cx + hw * cosine - hh * sine };
        ys = { cy - hh * cosine - hw * sine, cy - hh * cosine + hw * sine, cy + hh * cosine - hw * sine,
            cy + hh * cosine + hw * sine };
    }
    SQuadPrim* prim = g_Renderer->BorrowQuadPrimitive();
    // The additive test looks at the caller's flags alone, before the object's list flags are
    // merged in.
    FillSpriteQuad(*prim, xs, ys, uv, quad.wTop, quad.wBottom, quad.color, texture, renderFlags == kAdditiveFlags);
    g_Renderer->AddPrimitive(prim, renderFlags | m_renderListFlags);
}

// Takes the quad by value, so the caller's angle survives for later effects. The shift mirrors the
// centre through the anchor: with the anchor at 100 and edges 110 and 130, the shift is -40 and
// the centre goes from 120 to 80.
void CRenderObject::DrawSpriteQuadTurned(SSpriteQuad quad, const std::uint32_t* palette, std::uint32_t renderFlags,
    float anchorX, float anchorY) const
{
    quad.angle = 180;
    DrawSpriteQuad(quad, palette, renderFlags, 2 * anchorX - (quad.left + quad.right),
        2 * anchorY - (quad.top + quad.bottom));
}
