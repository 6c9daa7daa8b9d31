/*
 * Composes a button's face from the clips of one motion and can step through the motions of an
 * action. Resources are looked up by name on each use, and nothing is drawn unless both the action
 * and the sprite load. OnDraw places the clips, then lets Advance choose the frame for the next
 * draw. The mouse handlers pass their event on to the root window, most of them after the button's
 * own handling.
 */
#include "ui/controls/uispritebutton.h"

#include "3dlib/actres.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"
#include "ui/controls/uicontrolsupport.h"

namespace {
constexpr std::size_t kSuffixBytes = 3;
} // namespace

void UISpriteButton::SetSprName(std::string_view name)
{
    if (name.size() < kSuffixBytes) {
        return;
    }
    // The stem keeps the dot: "ok.spr" gives "ok.", and so "ok.spr" and "ok.act". SetActName must
    // therefore come after this call if the action has a different name.
    const std::string stem(name.substr(0, name.size() - kSuffixBytes));
    m_sprName = stem + "spr";
    m_actName = stem + "act";
}

CActRes* UISpriteButton::Action() const
{
    return m_actName.empty() ? nullptr : InstanceCResMgr().GetAs<CActRes>(m_actName);
}

CSprRes* UISpriteButton::Sprite() const
{
    return m_sprName.empty() ? nullptr : InstanceCResMgr().GetAs<CSprRes>(m_sprName);
}

const std::uint32_t* UISpriteButton::DrawPalette(const CSprRes& sprite) const
{
    if (!m_palName.empty()) {
        if (const CPaletteRes* palette = InstanceCResMgr().GetAs<CPaletteRes>(m_palName)) {
            return palette->Palette().data();
        }
    }
    return sprite.Palette().data();
}

const CSprImg* UISpriteButton::ClipZeroImage(int action, int frame)
{
    const CActRes* act = Action();
    const CSprRes* spr = Sprite();
    if (!act || !spr) {
        return nullptr;
    }
    const CSprClip& clip = act->GetMotion(action, frame).GetClip(0);
    // An image index of -1 marks a clip without a picture; the size getters then answer 0.
    return clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
}

int UISpriteButton::GetImageWidth(int action, int frame)
{
    const CSprImg* image = ClipZeroImage(action, frame);
    return image ? image->FullWidth() : 0;
}

int UISpriteButton::GetImageHeight(int action, int frame)
{
    const CSprImg* image = ClipZeroImage(action, frame);
    return image ? image->FullHeight() : 0;
}

void UISpriteButton::DrawImage(
    const CSprImg& image, int kind, const std::uint32_t* palette, bool mirrored, int left, int top)
{
    DrawSpriteImage(*this, image, kind, palette, mirrored, left, top);
}

void UISpriteButton::OnDraw()
{
    CActRes* act = Action();
    CSprRes* spr = Sprite();
    if (!act || !spr) {
        return;
    }
    const std::uint32_t* palette = DrawPalette(*spr);
    const CMotion& motion = act->GetMotion(m_action, m_frame);
    int anchorHalfWidth = 0;
    int anchorHalfHeight = 0;
    int anchorX = 0;
    int anchorY = 0;
    for (std::size_t i = 0; i < motion.clips.size(); ++i) {
        const CSprClip& clip = motion.clips[i];
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        const int width = image->FullWidth();
        const int height = image->FullHeight();
        int left = 0;
        int top = 0;
        // Clip 0 is centred and its position becomes the origin for the rest. In a button 100
        // wide, a first image 40 wide at x 5 starts at 30; a later clip at x 15 starts at 50 + 10
        // - 20 = 40, ten to the right of it, whatever its own width. If clip 0 has no image the
        // anchors stay 0, and the others are offset from the button's centre.
        if (i == 0) {
            left = m_width / 2 - width / 2;
            top = m_height / 2 - height / 2;
            anchorHalfWidth = width / 2;
            anchorHalfHeight = height / 2;
            anchorX = clip.x;
            anchorY = clip.y;
        } else {
            left = m_width / 2 + (clip.x - anchorX) - anchorHalfWidth;
            top = m_height / 2 + (clip.y - anchorY) - anchorHalfHeight;
        }
        DrawImage(*image, clip.kind, palette, (clip.mirror & 1) != 0, left, top);
    }
    // Advancing after the drawing lets the frame given to SetFrame appear first. The speed follows
    // the number of draws, not the clock.
    if (m_animate) {
        Advance(*act);
    }
}

void UISpriteButton::Advance(const CActRes& action)
{
    ++m_frame;
    // The action is checked before its motion count is asked for, so an action past the end falls
    // back to 0 first. With four motions the frames run 0, 1, 2, 3 and then 0 again.
    if (m_action >= action.GetActionCount()) {
        m_action = 0;
        m_frame = 0;
    }
    if (m_frame >= action.GetMotionCount(m_action)) {
        m_frame = 0;
    }
}

void UISpriteButton::ForwardToRoot(void (UIWindow::*operation)(int, int), int x, int y)
{
    UIWindow* root = GetRootWindow();
    // A button that is its own root passes null instead, since forwarding to itself would enter
    // the same handler again without end.
    ForwardMouse(root != this ? root : nullptr, *this, operation, x, y);
}

void UISpriteButton::OnLBtnDown(int x, int y)
{
    UIButton::OnLBtnDown(x, y);
    ForwardToRoot(&UIWindow::OnLBtnDown, x, y);
}

void UISpriteButton::OnLBtnDblClk(int x, int y)
{
    // The button takes a double click as another press, so quick clicking loses none; the root
    // still hears it as a double click.
    UIButton::OnLBtnDown(x, y);
    ForwardToRoot(&UIWindow::OnLBtnDblClk, x, y);
}

void UISpriteButton::OnMouseMove(int x, int y)
{
    ForwardToRoot(&UIWindow::OnMouseMove, x, y);
}

void UISpriteButton::OnMouseHover(int x, int y)
{
    UIButton::OnMouseHover(x, y);
    ForwardToRoot(&UIWindow::OnMouseHover, x, y);
}
