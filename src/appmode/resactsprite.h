#pragma once

#include "appmode/actsprite.h"

class CActRes;
class CSprRes;

// IActSprite over an action resource and its sprite resource: palette images are drawn from
// the renderer's sprite texture cache with the sprite's own palette, 32-bit images with their
// own textures. Borrows both resources, so it is bound anew each frame from CResMgr::Get (the
// sweeps may free them between frames). Main thread only.
class CResActSprite final : public IActSprite {
public:
    void Bind(const CActRes* act, const CSprRes* sprite);

    int FrameCount(int action) const override;
    int ClipCount(int action, int frame) const override;
    // False also when no texture can be had for the image (no renderer, no page texture).
    bool GetClip(int action, int frame, int index, SActSpriteClip& out) override;

private:
    const CActRes* m_act = nullptr;
    const CSprRes* m_sprite = nullptr;
};

// The mode base's cursor: "cursors.act" with "cursors.spr" from the process's resource manager,
// bound for this frame; null when either cannot be had (and from then on). Start-up sets it as
// the cursorSprite mode hook.
IActSprite* CursorActSprite();
// The score board's digits: "이팩트\RankFont.act" with "이팩트\RankFont.spr", bound and
// given up on as the cursor is.
IActSprite* RankFontActSprite();
