/*
 * Draws one layer of a figure: it takes the motion from the action file, adds the offsets to the
 * position, chooses a palette and hands the clip's picture to the window. The body has to be drawn
 * before its head, which needs the motion the body call returned.
 */
#include "windows/charpreview.h"

#include "3dlib/actres.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/motion.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "ui/window/uiwindow.h"

void DrawCharPreviewLayer(UIWindow& window, int layer, const SCharPreviewLayer& files, const std::string& imfName,
    int action, int motion, int x, int y, const CMotion* bodyMotion, const CMotion** drawnMotion)
{
    CResMgr& resources = InstanceCResMgr();
    CActRes* act = resources.GetAs<CActRes>(files.actName);
    CSprRes* spr = resources.GetAs<CSprRes>(files.sprName);
    if (!act || !spr) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    // Without an imf file both offsets stay 0 and the layer is still drawn.
    if (const CImfRes* imf = resources.GetAs<CImfRes>(imfName)) {
        imf->GetPosition(offsetX, offsetY, layer, action, motion);
    }
    const CMotion& shown = act->GetMotion(action, motion);
    // Set before the picture is looked up, so a head can still be attached to a body whose clip
    // has no image.
    if (drawnMotion) {
        *drawnMotion = &shown;
    }
    int attachX = 0;
    int attachY = 0;
    if (bodyMotion && AttachOffset(*bodyMotion, shown, attachX, attachY)) {
        offsetX += attachX;
        offsetY += attachY;
    }
    const std::uint32_t* palette = spr->Palette().data();
    if (!files.paletteName.empty()) {
        if (const CPaletteRes* own = resources.GetAs<CPaletteRes>(files.paletteName)) {
            palette = own->Palette().data();
        }
    }
    // Each layer draws the clip of its own index: a head keeps its picture in the second clip.
    const CSprClip& clip = shown.GetClip(layer);
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (!image) {
        return;
    }
    window.DrawTexture(x + offsetX, y + offsetY, act, spr, image, &clip, 1.0f, 0, 0xFFFFFFFF, palette, 1.0f);
}
