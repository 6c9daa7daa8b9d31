/*
 * Answers questions about frames and clips from a borrowed pair of action and sprite resources,
 * and offers two ready-made sprites, the cursor and the rank digits. Bind has to come first: an
 * unbound object reports 0 frames, 0 clips and no clip data. The two accessors fetch their
 * resources again on each call until a fetch fails.
 */
#include "appmode/resactsprite.h"

#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

void CResActSprite::Bind(const CActRes* act, const CSprRes* sprite)
{
    m_act = act;
    m_sprite = sprite;
}

int CResActSprite::FrameCount(int action) const
{
    if (!m_act || action < 0 || action >= m_act->GetActionCount()) {
        return 0;
    }
    return m_act->GetMotionCount(action);
}

int CResActSprite::ClipCount(int action, int frame) const
{
    return m_act ? m_act->GetMotion(action, frame).declaredClipCount : 0;
}

bool CResActSprite::GetClip(int action, int frame, int index, SActSpriteClip& out)
{
    if (!m_act || !m_sprite) {
        return false;
    }
    const CSprClip& clip = m_act->GetMotion(action, frame).GetClip(index);
    // An image index of -1 marks a clip without an image, so the sprite is not asked for one.
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : m_sprite->GetImage(clip.kind, clip.imageIndex);
    if (!image) {
        return false;
    }
    if (clip.kind == CSprRes::kColorImages) {
        out.texture = image->texture.get();
        const STextureUse use = UsedTextureShare(out.texture);
        out.u0 = out.v0 = 0;
        // The right and lower edges stop at the share of the texture in use rather than at 1.
        out.u1 = use.u;
        out.v1 = use.v;
    } else {
        // Only palette images need the renderer, as their textures come from its cache; colour
        // images bring their own.
        if (!g_Renderer) {
            return false;
        }
        const std::uint32_t* palette = m_sprite->Palette().data();
        SSpriteTexCoords coords;
        out.texture = g_Renderer->SpriteTexture(&image->image, palette, coords);
        out.u0 = coords.left;
        out.v0 = coords.top;
        out.u1 = coords.right;
        out.v1 = coords.bottom;
    }
    // Texture and coordinates may already be written at this point, so a caller must not use `out`
    // after false.
    if (!out.texture) {
        return false;
    }
    out.width = image->FullWidth();
    out.height = image->FullHeight();
    out.offsetX = clip.x;
    out.offsetY = clip.y;
    out.zoomX = clip.zoomX;
    out.zoomY = clip.zoomY;
    // Only the lowest bit counts: 3 is mirrored, 2 is not.
    out.mirrored = (clip.mirror & 1) != 0;
    return true;
}

namespace {

// A sprite of the resource manager bound for this frame. Asked every frame: once its files
// failed to load, they are not looked for again, or each frame would show the loaders' error
// boxes anew.
struct SBoundActSprite {
    CResActSprite sprite;
    bool missing = false;

    IActSprite* Bind(const char* actName, const char* sprName)
    {
        if (missing) {
            return nullptr;
        }
        CResMgr& manager = InstanceCResMgr();
        const CActRes* act = manager.GetAs<CActRes>(actName);
        // The sprite file is not asked for when the action file failed, which spares a second load
        // attempt.
        const CSprRes* spr = act ? manager.GetAs<CSprRes>(sprName) : nullptr;
        if (!act || !spr) {
            missing = true;
            return nullptr;
        }
        sprite.Bind(act, spr);
        return &sprite;
    }
};

} // namespace

IActSprite* CursorActSprite()
{
    // Being static, the object keeps its `missing` flag for the rest of the run. The rank font has
    // its own, so one failing does not disable the other.
    static SBoundActSprite cursor;
    return cursor.Bind("cursors.act", "cursors.spr");
}

IActSprite* RankFontActSprite()
{
    static SBoundActSprite rankFont;
    return rankFont.Bind("이팩트\\RankFont.act", "이팩트\\RankFont.spr");
}
