/*
 * Draws one clip of an action's first frame, and nothing while the surface, the action or the
 * sprite is absent.
 */
#include "ui/controls/uiheadsprbutton.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"

namespace {
constexpr int kHeadClip = 1;
}

void UIHeadsprButton::OnDraw()
{
    CActRes* act = Action();
    CSprRes* spr = Sprite();
    if (!Surface() || !act || !spr) {
        return;
    }
    const CSprClip& clip = act->GetMotion(m_action, 0).GetClip(kHeadClip);
    // An image index of -1 means the clip has no image to draw.
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (image) {
        DrawImage(*image, clip.kind, DrawPalette(*spr), (clip.mirror & 1) != 0, 0, 0);
    }
}
