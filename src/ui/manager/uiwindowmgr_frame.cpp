/*
 * Runs the interface for one frame: it routes the mouse to a window, gives the top-level windows
 * their process call and draws the shown ones. Input goes to the capturing window if there is one,
 * otherwise to the window under the pointer. Passes that call into windows walk a Snapshot instead
 * of the live list, because a handler may open or close windows. The wallpaper is one surface that
 * is reused while the picture keeps its size. Drawing it also re-arms RefreshItemWnds, which
 * otherwise does its pass once.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/surfacewallpaper.h"
#include "3dlib/texture.h"
#include "appbase/crashcontext.h"
#include "appbase/mouse.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char kBreadcrumbFile[] = "uiwindowmgr";
constexpr int kGuildPositionId = 62;
constexpr int kBasicButtonsId = 182;
constexpr int kRouletteId = 269;

// Leaves the latest drawing step in the crash context, so a crash can be tied to the step that was
// under way.
void Breadcrumb(int line)
{
    g_crashContext.SetBreadcrumb(kBreadcrumbFile, line);
}

// The window's picture at its place on the screen: a render-primitive window's texture, or the
// surface of any other window (uploaded where it changed).
void ComposeToScreen(UIWindow& window)
{
    if (window.IsRenderPrimitive()) {
        if (CTexture* texture = window.WindowTexture()) {
            texture->DrawRegion(window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
        }
    } else if (CDCBitmap* surface = window.Surface()) {
        surface->DrawToScreen(window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
    }
}

} // namespace

int UIWindowMgr::OnProcess()
{
    SMouseFrame mouse;
    mouse.x = g_mouse.GetX();
    mouse.y = g_mouse.GetY();
    mouse.wheel = g_mouse.GetWheel();
    mouse.left = g_mouse.GetLBtn();
    mouse.right = g_mouse.GetRBtn();
    return OnProcess(mouse);
}

// Takes the mouse state as an argument, so a step can run on input other than the live mouse. The
// result is 0 for no window, 1 for a window and 2 for a window that wants the action cursor.
int UIWindowMgr::OnProcess(const SMouseFrame& mouse)
{
    // Queued deletions and the pending mini-party call wait for as long as a modal window is up.
    if (!m_modal) {
        FlushDeleteList();
        // The pointer is cleared before the call, so a function that sets m_miniPartyDue again has
        // it queued for a later step instead of wiped on return.
        if (m_miniPartyDue) {
            (this->*std::exchange(m_miniPartyDue, nullptr))();
        }
    }
    CloseRequestedBrowsers();
    RemoveMiniPartyRequests();
    const UIDispatchScope dispatch;
    const bool moved = mouse.x != m_lastMouseX || mouse.y != m_lastMouseY;
    int result = m_capture ? RouteToCapture(mouse, moved) : RouteToWindowUnder(mouse, moved);
    // The focused window is marked for redraw in every step. Its root is marked too, unless the
    // focused window is the root itself or the root has id 62.
    if (m_focus) {
        m_focus->Invalidate();
        UIWindow* root = m_focus->GetRootWindow();
        if (root != m_focus && root->GetId() != kGuildPositionId) {
            root->Invalidate();
        }
    }
    m_lastMouseX = mouse.x;
    m_lastMouseY = mouse.y;
    // A modal window or an active browser claims the mouse: a 0 from empty ground and a 2 for the
    // action cursor both become 1.
    if (m_modal || IsBrowserActive()) {
        result = 1;
    }
    BroadcastMousePos(mouse.x, mouse.y);
    return result;
}

void UIWindowMgr::InvalidateAnimatedWindows()
{
    for (int slot : { 277, 127, 10, 139, 184 }) {
        if (UIWindow* window = m_slots[std::size_t(slot)]) {
            window->Invalidate();
        }
    }
    // Only the skill tree view draws an animated character; the list view rests.
    if (UIWindow* skills = m_slots[37]; skills && g_clientState.m_isSimpleSkillWnd == 0) {
        skills->Invalidate();
    }
}

// IsTopLevel is asked right before each call and not once up front, since the OnProcess of an
// earlier window may have changed which windows are listed.
void UIWindowMgr::ProcessWindows()
{
    const UIDispatchScope dispatch;
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window)) {
            window->OnProcess();
        }
    }
    ServiceBrowsers();
}

// Draws the shown windows in snapshot order, so a later window covers an earlier one. The
// wallpaper picture itself is drawn by CenterWallpaper.
void UIWindowMgr::RenderWallpaper()
{
    const UIDispatchScope dispatch;
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window) && window->IsShown()) {
            DrawWindow(*window);
        }
    }
    Breadcrumb(3095);
}

// Draws one window in layers: DoDraw refreshes its picture, the backdrop goes to the screen, the
// picture is laid over it, then come the gauges and OnPostDraw. The optional class callbacks sit
// at fixed points between these layers, so moving a call changes what covers what.
void UIWindowMgr::DrawWindow(UIWindow& window)
{
    Breadcrumb(2984);
    // The class of a window of that id, looked up only for the ids whose class draws more: a
    // crowd's thousands of windows skip the look-up.
    const auto classOf = [this, &window](int id) -> const SWindowClass* {
        if (window.GetId() != id) {
            return nullptr;
        }
        const auto found = m_classes.find(id);
        return found != m_classes.end() ? &found->second : nullptr;
    };
    if (window.GetId() == kShopTitleId) {
        window.Invalidate();
    }
    Breadcrumb(3012);
    window.DoDraw(false);
    Breadcrumb(3016);
    SBackdropBox box;
    // A backdrop box wins over DrawBackdrop. Without a renderer the box is dropped and
    // DrawBackdrop is still not tried.
    if (window.GetBackdropBox(box)) {
        if (g_Renderer) {
            g_Renderer->DrawBox(box.x, box.y, box.width, box.height, box.color);
        }
        Breadcrumb(3024);
    } else if (window.HasBackdrop(box)) {
        window.DrawBackdrop();
        Breadcrumb(3030);
    }
    if (const SWindowClass* worldMap = classOf(kWorldMapId); worldMap && worldMap->drawAfterBackdrop) {
        worldMap->drawAfterBackdrop(window);
    }
    Breadcrumb(3036);
    // With drawInstead set, the callback takes the place of composing, so the window's surface is
    // not put on the screen here.
    if (const SWindowClass* buttons = classOf(kBasicButtonsId); buttons && buttons->drawInstead) {
        buttons->drawInstead(window);
    } else {
        ComposeToScreen(window);
        Breadcrumb(window.IsRenderPrimitive() ? 3055 : 3061);
    }
    window.FlushTextures();
    Breadcrumb(3071);
    // Flushed per window and not once after the pass, so the gauges are out before the next window
    // is drawn over this one.
    if (m_hooks.flushCooltimeGauges) {
        m_hooks.flushCooltimeGauges();
    }
    Breadcrumb(3077);
    if (const SWindowClass* roulette = classOf(kRouletteId); roulette && roulette->drawAfterGauges) {
        roulette->drawAfterGauges(window);
    }
    Breadcrumb(3084);
    window.OnPostDraw();
    Breadcrumb(3088);
    // Past the bound a window packs as soon as its picture is in its textures, since it may draw
    // anew in every frame.
    if (CDCBitmap::UnpackedBytes() > kUnpackedSurfaceBytes) {
        window.PackSurfaces();
    } else {
        window.PackSurfacesWhenIdle();
    }
}

void UIWindowMgr::CenterWallpaper()
{
    // Reset ahead of the early return, so RefreshItemWnds gets its next pass even when no
    // wallpaper is set.
    m_itemRefreshDone = false;
    if (!m_wallpaper) {
        return;
    }
    // The device size is made signed before the subtraction. A device 1920 wide with a screen of
    // 1280 starts the picture at 320, and one 1024 wide starts it at -128 instead of at a huge
    // wrapped value.
    const int deviceWidth = int(g_3dDevice.Width());
    const int deviceHeight = int(g_3dDevice.Height());
    m_wallpaper->DrawRegion((deviceWidth - m_screenWidth) / 2, (deviceHeight - m_screenHeight) / 2, m_screenWidth,
        m_screenHeight, 0xFFFFFFFFu);
}

// Null removes the wallpaper, while a record without pixels or with an empty size leaves the
// present one as it is.
void UIWindowMgr::SetWallpaper(const SBitmapRecord* bitmap)
{
    if (!bitmap) {
        FreeWallpaper();
        return;
    }
    if (!bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0) {
        return;
    }
    // A surface made for another size is made again: the picture never runs past its end.
    if (m_wallpaper && (m_wallpaperWidth != bitmap->width || m_wallpaperHeight != bitmap->height)) {
        FreeWallpaper();
    }
    if (!m_wallpaper) {
        auto texture = std::make_unique<CTexture>(std::uint32_t(bitmap->width), std::uint32_t(bitmap->height), 0);
        // A texture can come out smaller than asked for. The picture would not fit it then, so a
        // CSurfaceWallpaper of the screen's size is used, at least 1 by 1.
        if (texture->Width() >= std::uint32_t(bitmap->width) && texture->Height() >= std::uint32_t(bitmap->height)) {
            m_wallpaper = std::move(texture);
        } else {
            m_wallpaper = std::make_unique<CSurfaceWallpaper>(
                std::uint32_t(std::max(m_screenWidth, 1)), std::uint32_t(std::max(m_screenHeight, 1)));
        }
        // The bitmap's size is stored and not the surface's, because the next call compares bitmap
        // with bitmap to decide on reuse.
        m_wallpaperWidth = bitmap->width;
        m_wallpaperHeight = bitmap->height;
    }
    m_wallpaper->Update(0, 0, std::uint32_t(bitmap->width), std::uint32_t(bitmap->height), bitmap->pixels, false, 0);
}

void UIWindowMgr::SetWallpaperPicture(const CBitmapRes* picture)
{
    if (!picture) {
        SetWallpaper(nullptr);
        return;
    }
    const SBitmapRecord record { picture->Width(), picture->Height(), picture->Pixels() };
    SetWallpaper(&record);
}

void UIWindowMgr::FreeWallpaper()
{
    m_wallpaper.reset();
    m_wallpaperWidth = 0;
    m_wallpaperHeight = 0;
}

// Builds a surface for this one draw and frees it on return, so each call pays for the creation
// and the upload again.
void UIWindowMgr::DrawBitmapRecord(int x, int y, const SBitmapRecord* bitmap)
{
    if (!bitmap || !bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0) {
        return;
    }
    const std::unique_ptr<CDCBitmap> surface = CreateDCBitmap(bitmap->width, bitmap->height);
    if (!surface) {
        return;
    }
    surface->DrawPixels(0, 0, bitmap->width, bitmap->height, bitmap->pixels, false);
    surface->DrawToScreen(x, y, bitmap->width, bitmap->height, 0xFFFFFFFFu);
}

// Null and repeated requests are dropped. The list holds plain pointers, so a window must still
// exist when FlushRedrawList reaches it.
void UIWindowMgr::RequestRedraw(UIWindow* window)
{
    if (window && std::find(m_redrawList.begin(), m_redrawList.end(), window) == m_redrawList.end()) {
        m_redrawList.push_back(window);
    }
}

void UIWindowMgr::FlushRedrawList()
{
    std::vector<UIWindow*> listed;
    // The list is swapped out first, so a request made during Invalidate lands in the emptied
    // member and waits for the next flush, without disturbing this loop.
    listed.swap(m_redrawList);
    for (UIWindow* window : listed) {
        window->Invalidate();
    }
}

void UIWindowMgr::RefreshItemWnds()
{
    if (m_itemRefreshDone) {
        return;
    }
    // Set before the pass, so a nested call made by a window returns at once. CenterWallpaper
    // clears it again.
    m_itemRefreshDone = true;
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window) && window->WantsFullRedraw()) {
            window->InvalidateAll();
        }
    }
}
