/*
 * Tests a window that shows a character together with an effect, from its creation to its
 * destruction. Creating the window makes the effect through replaceable hooks, and the effect then
 * hands its primitives to a static callback that has to find the window through the UI host.
 * Primitives wait in the window until it draws them or newer frames displace them. The fixture
 * replaces the hooks with recorders, and each test sets up its own host before making a window.
 */
#include "ui/manager/uirendertargetwnd.h"

#include "3dlib/characterrender.h"
#include "3dlib/renderer.h"
#include "support/characterlayerfixture.h"
#include "ui/uihost.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A window manager stand-in that finds top-level windows by id and keeps the mouse capture.
class WindowsByIdHost final : public UIHost {
public:
    // Installs itself as the UI host for as long as it lives, so a test declares it before making
    // its window.
    WindowsByIdHost() { SetUIHost(this); }
    ~WindowsByIdHost() override { SetUIHost(nullptr); }
    UIWindow* GetWindow(int windowId) override
    {
        const auto it = windows.find(windowId);
        return it != windows.end() ? it->second : nullptr;
    }
    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    // Holds plain pointers without owning them; a test must take its window out before destroying
    // it.
    std::map<int, UIWindow*> windows;
    UIWindow* capture = nullptr;
};

// The effect manager's part, recorded: one effect a creation, its callback kept.
struct SEffectLog {
    std::vector<int> created;
    std::vector<std::uint64_t> removed;
    void (*callback)(const SQuadPrim&) = nullptr;
};
// At namespace scope, so the hook lambdas reach it without a capture. SetUp empties it, as it
// would otherwise carry entries from one test to the next.
SEffectLog s_effectLog;
constexpr std::uint64_t kEffectSerial = 42;

class RenderTargetWndTest : public CharacterLayerFixture {
protected:
    // The hooks have to be in place before MakeWindow, because the window asks for its effect
    // while it is being made.
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        s_effectLog = {};
        UIRenderTargetWnd::SEffectHooks hooks;
        hooks.create = [](int effectId, const std::array<float, 3>&) {
            s_effectLog.created.push_back(effectId);
            return kEffectSerial;
        };
        hooks.setDrawCallback = [](std::uint64_t, void (*callback)(const SQuadPrim&)) { s_effectLog.callback = callback; };
        hooks.remove = [](std::uint64_t effect) { s_effectLog.removed.push_back(effect); };
        UIRenderTargetWnd::SetEffectHooks(hooks);
    }
    void TearDown() override
    {
        UIRenderTargetWnd::SetEffectHooks({});
        CharacterLayerFixture::TearDown();
    }

    // The window as the window manager makes it for id 293 (the program's own path is tested
    // with the application's set-up).
    static UIRenderTargetWnd* MakeWindow()
    {
        auto* window = new UIRenderTargetWnd();
        window->SetId(UIRenderTargetWnd::kWindowId);
        window->Create(kScreenWidth / 4, kScreenHeight / 4);
        return window;
    }
};

// One window means one effect: a single create with the expected id, and on destruction a single
// remove with the serial that create returned.
TEST_F(RenderTargetWndTest, ItsCharacterAndItsEffectUntilDestroyed)
{
    WindowsByIdHost host;
    UIRenderTargetWnd* window = MakeWindow();
    ASSERT_NE(window->Composer(), nullptr);
    EXPECT_EQ(window->Composer()->m_job, 4073);
    EXPECT_EQ(window->Composer()->m_robe, 17);
    EXPECT_EQ(s_effectLog.created, (std::vector<int> { UIRenderTargetWnd::kEffectId }));
    EXPECT_EQ(s_effectLog.callback, &UIRenderTargetWnd::CollectEffectPrimitive);

    UIWindow::Destroy(window);
    EXPECT_EQ(s_effectLog.removed, (std::vector<std::uint64_t> { kEffectSerial }));
}

// The window moves by the distance from the press to the pointer: from (5, 5) to (25, 35) is 20
// across and 30 down. The capture taken on the press has to be released with the button.
TEST_F(RenderTargetWndTest, ThePlayerDragsTheWindowByAPress)
{
    WindowsByIdHost host;
    UIRenderTargetWnd* window = MakeWindow();
    window->OnLBtnDown(5, 5);
    EXPECT_EQ(host.capture, window);
    window->OnMouseMove(25, 35);
    window->OnLBtnUp(25, 35);
    EXPECT_EQ(host.capture, nullptr);
    EXPECT_EQ(window->GetX(), 20);
    EXPECT_EQ(window->GetY(), 30);
    UIWindow::Destroy(window);
}

TEST_F(RenderTargetWndTest, EffectPrimitivesStayBoundedAndAreDrawnByValue)
{
    WindowsByIdHost host;
    UIRenderTargetWnd* window = MakeWindow();
    // CollectEffectPrimitive is static and is given no window, so the host must know this one
    // under kWindowId.
    host.windows[UIRenderTargetWnd::kWindowId] = window;
    SQuadPrim prim;
    prim.quad[0].x = 7;
    // Hidden, the window is not drawn while the effect goes on handing over primitives.
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 3; ++i) {
            UIRenderTargetWnd::CollectEffectPrimitive(prim);
        }
        m_renderer->Flip(false);
    }
    // 300 primitives were handed over in 100 frames without a draw. No more than one frame's three
    // may be waiting, or a hidden window would gather them without end.
    EXPECT_LE(window->PendingEffectPrimitives(), 3u);

    UIRenderTargetWnd::CollectEffectPrimitive(prim);
    window->OnDraw();
    // The black backdrop first, then the effect's primitives, copied.
    ASSERT_GE(window->Quads().size(), 2u);
    EXPECT_EQ(window->Quads().front().vertex[0].diffuse, 0xFF000000u);
    // The x of 7 marks the test's primitive, which has to come last, on top of the backdrop.
    // Drawing also empties the waiting list.
    EXPECT_EQ(window->Quads().back().vertex[0].x, 7.0f);
    EXPECT_EQ(window->PendingEffectPrimitives(), 0u);
    // Taken out before the destruction, so the host can't return a window that no longer exists.
    host.windows.clear();
    UIWindow::Destroy(window);
}

} // namespace
