#pragma once

#include "3dlib/actres.h"
#include "3dlib/matrix.h"
#include "3dlib/motion.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/sprres.h"
#include "actor/renderobject.h"
#include "effect/primitives/effectprim.h"

// Visits the screen quads of the sprite primitive's current frame placed at one instance record:
// for each clip with an image, the edges (x edges swapped for a mirrored clip), the reciprocal
// depths and the image, skipped when the clip lies wholly off the screen (an edge exactly on the
// screen's border counts as off). The visitor gets the quad, the clip and the sprite's palette and
// fills the colour and rotation itself. Nothing without a renderer, a sprite or an action.
// `depthBias` is added to both reciprocal depths (the glowing kinds lay outlines behind).
template <class Visit>
void ForEachSpriteClipQuad(const CEffectPrim& prim, const SPrimInstance& instance, const CMatrix& view, Visit&& visit,
    double depthBias = 0.0001)
{
    const CSprRes* sprite = prim.GetSprRes();
    const CActRes* act = prim.GetActRes();
    if (!g_Renderer || !sprite || !act) {
        return;
    }
    const float depth = view.Apply(instance.pos.data())[2];
    float sx = 0;
    float sy = 0;
    float rhw = 0;
    g_Renderer->ProjectPoint(instance.pos.data(), view, sx, sy, rhw);
    const double screenScale = g_Renderer->GetScreenScale(rhw);
    const double width = g_Renderer->Width();
    const double height = g_Renderer->Height();
    const double slope = g_screenScales.spriteScale[0];
    const CMotion& motion = act->GetMotion(prim.m_curAction, prim.m_curMotion);
    for (const CSprClip& clip : motion.clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : sprite->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        const double scaleX = double(instance.scale) * clip.zoomX * screenScale;
        const double scaleY = double(instance.scale) * clip.zoomY * screenScale;
        const double nearX = sx + clip.x * scaleX;
        const double farX = sx + (clip.x + image->FullWidth()) * scaleX;
        const double top = sy + clip.y * scaleY;
        const double bottom = sy + (clip.y + image->FullHeight()) * scaleY;
        if (nearX >= width || farX <= 0 || top >= height || bottom <= 0) {
            continue;
        }
        const bool mirrored = (clip.mirror & 1) != 0;
        SSpriteQuad quad;
        quad.top = float(top);
        quad.bottom = float(bottom);
        quad.left = float(mirrored ? farX : nearX);
        quad.right = float(mirrored ? nearX : farX);
        quad.wBottom = float(1.0 / (depth + slope * (bottom - sy)) + depthBias);
        quad.wTop = float(1.0 / (depth + slope * (top - sy)) + depthBias);
        quad.image = image;
        visit(quad, clip, sprite->Palette().data());
    }
}
