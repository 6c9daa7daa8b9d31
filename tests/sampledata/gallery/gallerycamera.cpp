/*
 * Draws one top-level window by itself over a checkerboard and copies the back buffer into a
 * picture. Two scope guards change state shared with the program, the shown flags of the top-level
 * windows and the renderer's fill saving, and put it back when their block ends. A shot finishes
 * the window's fade, draws under both guards while a recorder collects the texts, then lists the
 * children and reads the pixels. The reading comes last because it takes whatever the back buffer
 * holds at that moment.
 */
#include "gallerycamera.h"
#include "galleryreport.h"

#include "3dlib/renderer.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <cstring>
#include <utility>

namespace {

// Every other top-level window out of the drawing, through the window base's own flag (a
// window's own show step may do more than show it), and back as it was.
class CShownAlone {
public:
    explicit CShownAlone(UIWindow& window)
    {
        // The target is saved along with the others, so a window that was hidden is shown for the
        // drawing and hidden again afterwards.
        for (UIWindow* other : g_WindowMgr->Windows()) {
            m_shown.emplace_back(other, other->IsShown());
            other->UIWindow::SetShow(other == &window ? 1 : 0);
        }
    }
    ~CShownAlone()
    {
        for (auto& [window, shown] : m_shown) {
            window->UIWindow::SetShow(shown);
        }
    }
    CShownAlone(const CShownAlone&) = delete;
    CShownAlone& operator=(const CShownAlone&) = delete;

private:
    std::vector<std::pair<UIWindow*, int>> m_shown;
};

// The backdrop's thousands of little boxes would each be planned against the others by the
// screen list's fill saving, which only leaves out what is hidden and changes no pixel: off for
// the gallery's drawings, and back as it was.
class CFillSavingOff {
public:
    CFillSavingOff()
        : m_was(g_Renderer->IsScreenFillSavingOn())
    {
        g_Renderer->SetScreenFillSaving(false);
    }
    ~CFillSavingOff() { g_Renderer->SetScreenFillSaving(m_was); }
    CFillSavingOff(const CFillSavingOff&) = delete;
    CFillSavingOff& operator=(const CFillSavingOff&) = delete;

private:
    bool m_was;
};

// Depth first: a child is added before the call for its own children, so the flat list keeps the
// tree's order and depth tells the levels apart.
void ListChildren(const UIWindow& window, int depth, std::vector<SGalleryChild>& children)
{
    for (const UIWindow* child : window.Children()) {
        int x = 0, y = 0;
        child->GetGlobalCoor(x, y);
        children.push_back({ depth, ClassNameOf(*child), child->GetId(), child->GetX(), child->GetY(),
            { x, y, child->GetWidth(), child->GetHeight() }, child->IsShown() != 0 });
        ListChildren(*child, depth + 1, children);
    }
}

} // namespace

void CGalleryCamera::DrawBackdrop()
{
    const int width = g_Renderer->BackBufferWidth();
    const int height = g_Renderer->BackBufferHeight();
    g_Renderer->Clear(true);
    g_Renderer->DrawBox(0, 0, width, height, kBackdropDark);
    for (int y = 0; y < height; y += kBackdropSquare) {
        // Odd rows start one square further right: y = 8 gives x = 8, y = 16 gives x = 0. The step
        // of two squares leaves the dark box showing between the light ones.
        for (int x = (y / kBackdropSquare) % 2 * kBackdropSquare; x < width; x += 2 * kBackdropSquare) {
            g_Renderer->DrawBox(x, y, kBackdropSquare, kBackdropSquare, kBackdropLight);
        }
    }
}

SGalleryPicture CGalleryCamera::ReadScreen()
{
    SGalleryPicture picture;
    // A failed lock gives a picture of 0 x 0 with no pixels, so callers must allow for an empty
    // one.
    if (!g_Renderer->LockBackBuffer()) {
        return picture;
    }
    picture.width = g_Renderer->BackBufferWidth();
    picture.height = g_Renderer->BackBufferHeight();
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(g_Renderer->BackBufferPixels());
    for (int y = 0; y < picture.height; ++y) {
        // Copied row by row because the pitch counts bytes and may be larger than the width times
        // four.
        std::memcpy(&picture.pixels[std::size_t(y) * std::size_t(picture.width)],
            bytes + std::size_t(y) * std::size_t(g_Renderer->BackBufferPitch()),
            std::size_t(picture.width) * sizeof(std::uint32_t));
    }
    g_Renderer->UnlockBackBuffer();
    return picture;
}

SGalleryPicture CGalleryCamera::Backdrop()
{
    const CFillSavingOff unplanned;
    DrawBackdrop();
    g_Renderer->DrawScene();
    return ReadScreen();
}

SGalleryShot CGalleryCamera::Shoot(UIWindow& window)
{
    SGalleryShot shot;
    // Both flags are read before anything is changed. The completed fade stays completed after the
    // shot, unlike the shown flags.
    shot.wasHidden = window.IsShown() == 0;
    shot.fadeCompleted = window.CurrentAlpha() != window.TargetAlpha();
    if (shot.fadeCompleted) {
        window.SetAlpha(window.TargetAlpha());
    }
    int x = 0, y = 0;
    UIWindowMgr::SumParentOffsets(&window, x, y);
    shot.rect = { x, y, window.GetWidth(), window.GetHeight() };
    {
        const CShownAlone alone(window);
        const CFillSavingOff unplanned;
        const CGalleryTextRecorder texts;
        window.InvalidateAll();
        DrawBackdrop();
        g_WindowMgr->RenderWallpaper();
        g_Renderer->DrawScene();
        // The texts are taken while the recorder still lives; it ends with this block, before the
        // two guards restore their state.
        shot.texts = PlaceTexts(texts.Texts(), window);
    }
    ListChildren(window, 1, shot.children);
    shot.screen = ReadScreen();
    return shot;
}
