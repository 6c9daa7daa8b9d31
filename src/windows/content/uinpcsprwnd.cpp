/*
 * Shows the first frame of a character's sprite and starts a route request when it is clicked.
 * Setup loads the two resources and sizes the window, SetTarget stores the destination, and OnDraw
 * and OnLBtnUp then work from these. Without both resources the window keeps its default size and
 * draws only the key colour, but a click still works as long as a target map is set.
 */
#include "windows/content/uinpcsprwnd.h"

#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/motion.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"
#include "ui/uihost.h"
#include "world/navigationmgr.h"
#include "world/navirequest.h"

#include <vector>

namespace {

constexpr std::uint32_t kNpcKeyColor = 0xFFFF00FF;
constexpr int kNpcHandCursor = 2;
constexpr std::uint8_t kNpcQuestNaviOptions = 5;
constexpr std::int32_t kNpcQuestNaviNumber = 1002;

template <class Resource> Resource* LoadIfExists(const std::string& name)
{
    CResMgr& resources = InstanceCResMgr();
    // The existence test comes first, so a missing file gives null without a load being tried.
    return resources.IsExistFromString(name) ? resources.GetAs<Resource>(name) : nullptr;
}

} // namespace

void UINpcSprWnd::Setup(int defaultWidth, int defaultHeight, const std::string& name)
{
    m_action = LoadIfExists<CActRes>("npc\\" + name + ".act");
    m_sprite = LoadIfExists<CSprRes>("npc\\" + name + ".spr");
    int width = defaultWidth;
    int height = defaultHeight;
    if (HasSprite()) {
        for (const CSprClip& clip : m_action->GetMotion(0, 0).clips) {
            // Clips with index -1 carry no image. The first other clip decides the size and ends
            // the search, and if its image is missing the default size stays.
            if (clip.imageIndex == -1) {
                continue;
            }
            if (const CSprImg* image = m_sprite->GetImage(clip.kind, clip.imageIndex)) {
                width = image->image.width;
                height = image->image.height;
            }
            break;
        }
    }
    Create(width, height);
}

void UINpcSprWnd::SetTarget(const std::string& mapName, int x, int y)
{
    m_targetMap = mapName;
    m_targetX = x;
    m_targetY = y;
}

void UINpcSprWnd::OnDraw()
{
    ClearDC(kNpcKeyColor);
    // The parent is redrawn too, as this picture appears on top of it.
    if (m_parent) {
        m_parent->Invalidate();
    }
    if (!HasSprite()) {
        return;
    }
    for (const CSprClip& clip : m_action->GetMotion(0, 0).clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : m_sprite->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        // The window takes the size of the image about to be drawn, which keeps the half-width and
        // half-height centre below correct.
        if (image->image.width != m_width || image->image.height != m_height) {
            Resize(image->image.width, image->image.height);
        }
        // Tested after Resize so that the check applies to the surface as it is at the moment of
        // drawing.
        if (!m_surface) {
            continue;
        }
        // One clip centred in the window: the image's top left lands on the window's.
        SDCSpriteClip drawn;
        // Palette images are drawn from their indexed pixels with the sprite's palette, the others
        // from their own texture.
        if (clip.kind == CSprRes::kPaletteImages) {
            drawn.image = &image->image;
        } else {
            drawn.texture = image->texture.get();
        }
        // Packs the clip's tint as ARGB: alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000.
        drawn.argb = std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16 | std::uint32_t(clip.green) << 8
            | clip.blue;
        const std::vector<SDCSpriteClip> clips { drawn };
        m_surface->DrawSpriteFrameTextured(
            0, 0, m_width, m_height, clips, m_width / 2, m_height / 2, 1.0f, m_sprite->Palette().data());
    }
}

void UINpcSprWnd::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(kNpcHandCursor);
}

void UINpcSprWnd::OnLBtnUp(int, int)
{
    // An empty map name means no target was set, so the click sends no request.
    if (m_targetMap.empty()) {
        return;
    }
    NaviRequest request;
    request.mapName = m_targetMap;
    request.kind = 0;
    request.options = kNpcQuestNaviOptions;
    request.quiet = 0;
    request.x = m_targetX;
    request.y = m_targetY;
    request.monsterNumber = kNpcQuestNaviNumber;
    g_NavigationMgr.SetDestination(request);
}

std::intptr_t UINpcSprWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    return 0;
}
