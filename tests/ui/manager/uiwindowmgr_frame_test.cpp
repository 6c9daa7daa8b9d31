/*
 * Drives the window manager through single frames and checks what its windows are asked to do and
 * what reaches the screen. The first fixture uses windows that write each call into a shared log,
 * so a test sets up windows, clears the log, runs one manager call and compares the entries in
 * order. The second uses windows that really paint, on a recording device, and counts the queued
 * screen entries while watching when surfaces are packed. Packing depends on how many frames pass
 * without a redraw, so the number and order of the frame calls are part of each of those tests.
 */
#include "appbase/crashcontext.h"
#include "platform/devicetexture.h"
#include "state/clientstate.h"
#include "support/itemtablescope.h"
#include "ui/window/uiframewnd.h"
#include "uitestsupport.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

// The class hooks below are lambdas that capture nothing, so they reach the running fixture's log
// through this pointer. It is valid only while a WmFrameTest exists: the constructor sets it and
// the destructor clears it.
std::vector<std::string>* g_wmDrawLog = nullptr;

class WmFrameTest : public WmFixture {
protected:
    WmFrameTest()
    {
        g_wmDrawLog = &log;
        SWindowMgrHooks hooks;
        // Logging the gauge flush makes its place between a window's other drawing steps visible
        // in the expected list.
        hooks.flushCooltimeGauges = [this] { log.push_back("gauges"); };
        mgr.SetHooks(hooks);
    }
    ~WmFrameTest() override { g_wmDrawLog = nullptr; }
};

TEST_F(WmFrameTest, DrawingStepsPerShownWindow)
{
    // All three ids get the same three hooks, yet the expected log has one hook per window: the
    // window with a box runs drawAfterBackdrop, the one with an overlay runs drawAfterGauges, and
    // the one with neither runs drawInstead.
    SWindowClass hooked;
    hooked.drawAfterBackdrop = [](UIWindow&) { g_wmDrawLog->push_back("world map extra"); };
    hooked.drawAfterGauges = [](UIWindow&) { g_wmDrawLog->push_back("roulette layer"); };
    hooked.drawInstead = [](UIWindow&) { g_wmDrawLog->push_back("buttons drawn instead"); };
    mgr.RegisterWindowClass(140, hooked);
    mgr.RegisterWindowClass(269, hooked);
    mgr.RegisterWindowClass(182, hooked);

    WmTestWindow* boxed = Add("boxed");
    boxed->hasBox = true;
    boxed->SetId(140);
    WmTestWindow* overlaid = Add("overlaid");
    overlaid->hasOverlay = true;
    overlaid->SetId(269);
    WmTestWindow* hidden = Add("hidden");
    // A window that is not shown must leave no entry at all, not even DoDraw.
    hidden->SetShow(0);
    WmTestWindow* buttons = Add("buttons");
    buttons->SetId(182);
    log.clear();

    mgr.RenderWallpaper();

    EXPECT_EQ(log,
        (std::vector<std::string> {
            "boxed:DoDraw(0)",
            "boxed:GetBackdropBox",
            "world map extra",
            "gauges",
            "boxed:OnPostDraw",
            "overlaid:DoDraw(0)",
            "overlaid:GetBackdropBox",
            "overlaid:HasBackdrop",
            "overlaid:DrawBackdrop",
            "gauges",
            "roulette layer",
            "overlaid:OnPostDraw",
            "buttons:DoDraw(0)",
            "buttons:GetBackdropBox",
            "buttons:HasBackdrop",
            "buttons drawn instead",
            "gauges",
            "buttons:OnPostDraw",
        }));
    // The draw pass leaves its last position in the global crash context, so this value has to
    // change together with the breadcrumb set in the manager.
    EXPECT_EQ(g_crashContext.BreadcrumbLine(), 3095);
    EXPECT_STREQ(g_crashContext.BreadcrumbFile(), "uiwindowmgr");
}

TEST_F(WmFrameTest, ShopTitleIsInvalidatedBeforeItIsDrawn)
{
    WmTestWindow* title = Add("title");
    title->SetId(189);
    // Invalidate calls are logged only on request, which keeps them out of the other tests'
    // expected lists.
    title->logInvalidate = true;
    log.clear();
    mgr.RenderWallpaper();
    // Stops the test before the two indexed reads if the frame logged too little.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "title:Invalidate");
    EXPECT_EQ(log[1], "title:DoDraw(0)");

    mgr.ShowShopTitles(false);
    EXPECT_EQ(title->IsShown(), 0);
}

TEST_F(WmFrameTest, ItemRefreshRunsOncePerFrame)
{
    WmTestWindow* items = Add("items");
    // This flag is what singles the window out: "plain" logs its invalidations too but lacks the
    // flag, and must stay silent.
    items->fullRedraw = true;
    items->logInvalidate = true;
    Add("plain")->logInvalidate = true;
    log.clear();
    mgr.RefreshItemWnds();
    mgr.RefreshItemWnds();
    EXPECT_EQ(log, (std::vector<std::string> { "items:OnInvalidate" })) << "the whole window, once";
    // Centering the wallpaper arms the refresh again. The log therefore grows from one entry to
    // two, although RefreshItemWnds has run three times.
    mgr.CenterWallpaper();
    mgr.RefreshItemWnds();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WmFrameTest, RedrawListInvalidatesEachOnceAndForgetsFreedWindows)
{
    WmTestWindow* a = Add("a");
    WmTestWindow* b = Add("b");
    a->logInvalidate = true;
    b->logInvalidate = true;
    mgr.RequestRedraw(a);
    mgr.RequestRedraw(a);
    mgr.RequestRedraw(b);
    // The window is freed while its request is still queued. Disposal has to take it off the list,
    // or the flush would call into freed memory.
    mgr.DisposeWindow(b);
    log.clear();
    mgr.FlushRedrawList();
    EXPECT_EQ(log, (std::vector<std::string> { "a:Invalidate" }));
    // The first flush emptied the list, so the log stays at the one entry for "a".
    mgr.FlushRedrawList();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WmFrameTest, AWindowShowingAnUnknownCraftersNameIsRedrawnAtTheNextFlush)
{
    const ItemTableScope data;
    auto* shop = new UIFrameWnd;
    shop->Create(200, 100);
    ASSERT_TRUE(mgr.AddWindow(shop));
    // Building the name parts is what queues the window for a redraw, as the crafter's name is not
    // known yet.
    shop->MakeItemNameParts(ItemTableScope::Item(ItemTableScope::kSword, 4, { 255, 3, 9, 0 }), false, true);
    // Drawing clears the dirty mark first, so only the flush can be what sets it again.
    shop->DrawIfDirty();
    ASSERT_FALSE(shop->IsDirty());
    mgr.FlushRedrawList();
    EXPECT_TRUE(shop->IsDirty()) << "drawn again once the name may have arrived";
}

TEST_F(WmFrameTest, ProcessWindowsVisitsTheListAsItWasAtTheStart)
{
    WmTestWindow* a = Add("a");
    // The callback changes the list in two ways during the pass, by adding a window and by
    // reordering the existing ones. Neither may make the pass skip "b", visit "a" twice or reach
    // the new window.
    a->onProcess = [this] {
        Add("late");
        mgr.BringToFront(mgr.Windows().front());
    };
    Add("b");
    log.clear();
    mgr.ProcessWindows();
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "a:OnProcess", "b:OnProcess" }));
    mgr.ProcessWindows();
    // The second pass runs the callback again and adds another "late", which has to wait in its
    // turn. The single entry comes from the window added in the first pass.
    EXPECT_EQ(Entries("late:").size(), 1u) << "a window added during the pass works from the next frame";
}

TEST_F(WmFrameTest, AnimatedAndFocusedWindowsAreInvalidatedEveryFrame)
{
    Register({ 10, 37 });
    // Both made windows log under the name "made0", so the checks below tell them apart only by
    // count: two entries mean both, one means the skill window dropped out.
    auto* equip = static_cast<WmTestWindow*>(mgr.MakeWindow(10));
    auto* skills = static_cast<WmTestWindow*>(mgr.MakeWindow(37));
    equip->logInvalidate = true;
    skills->logInvalidate = true;
    WmTestWindow* frame = Add("frame", 500, 500, 50, 50);
    WmTestWindow* edit = AddChild(frame, "edit", 1, 1, 5, 5);
    frame->logInvalidate = true;
    edit->logInvalidate = true;
    mgr.SetFocusEdit(edit);
    log.clear();
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(Entries("made0:Invalidate").size(), 2u) << "the equipment and the skill list";
    EXPECT_EQ(Entries("edit:Invalidate").size(), 1u);
    EXPECT_EQ(Entries("frame:Invalidate").size(), 1u);

    g_clientState.m_isSimpleSkillWnd = 1;
    log.clear();
    mgr.OnProcess(SMouseFrame {});
    // The flag is global state, so it is put back as soon as the frame has run.
    g_clientState.m_isSimpleSkillWnd = 0;
    EXPECT_EQ(Entries("made0:Invalidate").size(), 1u) << "the skill window rests in its list view";

    mgr.SetCapture(frame);
    log.clear();
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Entries("made0:Invalidate").empty()) << "no animation while a window holds the capture";
}

// A window that paints itself in one colour.
class CPaintedWindow : public UIWindow {
public:
    explicit CPaintedWindow(std::uint32_t paintColor)
        : colour(paintColor)
    {
    }
    // The colour is read at each draw, so changing the field shows nothing until the window is
    // invalidated.
    void OnDraw() override { ClearDC(colour); }

    std::uint32_t colour;
};

// The window manager's frames on the recording device: top-level windows of 100 x 80 unless
// said otherwise (too large for the atlas, so each has a texture of its own) with a 20 x 20
// child.
class WmSurfacePackingTest : public HeadlessUi {
protected:
    void SetUp() override
    {
        HeadlessUi::SetUp();
        SetUIHost(&mgr);
        mgr.SetScreenSize(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The windows are removed while the manager is still the host and the headless device is
        // still up; both go afterwards.
        mgr.RemoveAllWindows();
        SetUIHost(nullptr);
        HeadlessUi::TearDown();
    }

    // A window with its child, or, unlisted, the same pair put on the screen once by itself.
    CPaintedWindow* Add(std::uint32_t childColour, bool listed = true, int width = 100, int height = 80)
    {
        auto* window = new CPaintedWindow(0x00FF0000u);
        window->Create(width, height);
        auto* child = new CPaintedWindow(childColour);
        child->Create(20, 20);
        child->Move(10, 10);
        window->AddChild(child);
        if (listed) {
            EXPECT_TRUE(mgr.AddWindow(window));
        } else {
            // One unlisted pair is held at a time; a further call destroys the one before it.
            m_unlisted.reset(window);
            ComposeTopLevel(*window);
        }
        return window;
    }
    // The cast holds because Add gives each window one child, of this class.
    static CPaintedWindow* Child(UIWindow* window) { return static_cast<CPaintedWindow*>(window->Children().front()); }
    static std::vector<std::uint32_t> Picture(UIWindow& window)
    {
        const CDCBitmap& surface = *window.Surface();
        // Copies a fixed 100 * 80 = 8000 pixels, so it suits only windows of the default size
        // whose surface is unpacked.
        return { surface.Pixels(), surface.Pixels() + 100 * 80 };
    }
    // One frame of the manager's drawing; what it put on the screen list.
    std::size_t Frame()
    {
        // The lists are emptied first, so the count covers this frame alone.
        m_renderer->ResetLists();
        mgr.RenderWallpaper();
        return m_renderer->QueuedCount(RenderList::Screen);
    }

    UIWindowMgr mgr;

private:
    std::unique_ptr<UIWindow, void (*)(UIWindow*)> m_unlisted { nullptr, &UIWindow::Destroy };
};

TEST_F(WmSurfacePackingTest, AnIdleWindowPacksItsSurfacesAndGoesOnShowingItsPicture)
{
    CPaintedWindow* window = Add(0x000000FFu);
    ASSERT_EQ(Frame(), 1u);
    // The frame above drew the picture. Each of these idle frames must start unpacked, and the
    // last one packs.
    for (int frame = 0; frame < UIWindow::kShortestPackWait; ++frame) {
        EXPECT_FALSE(window->Surface()->IsPacked());
        EXPECT_EQ(Frame(), 1u);
    }
    EXPECT_TRUE(window->Surface()->IsPacked());
    EXPECT_TRUE(Child(window)->Surface()->IsPacked());
    const CTexture& texture = *window->Surface()->Textures().front();
    // Takes the pending changes and drops them, so a later HasChanges tells whether a frame wrote
    // to the texture again.
    texture.DeviceTexture()->TakeChanges([](std::uint32_t, const plat::TexRect&, const std::uint8_t*, int) { });
    EXPECT_EQ(Frame(), 1u) << "still drawn from its texture";
    EXPECT_FALSE(texture.DeviceTexture()->HasChanges());

    // A change in the child draws the picture anew, as the same windows draw it unpacked.
    Child(window)->colour = 0x0000FF00u;
    Child(window)->Invalidate();
    EXPECT_EQ(Frame(), 1u);
    EXPECT_FALSE(window->Surface()->IsPacked());
    EXPECT_TRUE(texture.DeviceTexture()->HasChanges());
    // The reference pair is composed once outside the manager and was never packed, so equal
    // pixels show that packing lost nothing.
    EXPECT_EQ(Picture(*window), Picture(*Add(0x0000FF00u, false)));
}

TEST_F(WmSurfacePackingTest, AWindowRedrawnEveryFewFramesStopsPackingUntilItRestsAgain)
{
    CPaintedWindow* window = Add(0x000000FFu);
    constexpr int kRedrawEvery = 12;
    int packedRounds = 0;
    int lastPackedRound = -1;
    for (int round = 0; round < 20; ++round) {
        window->Invalidate();
        bool packed = false;
        for (int frame = 0; frame < kRedrawEvery; ++frame) {
            Frame();
            // Sticky within a round, because the next redraw unpacks the surface again.
            packed = packed || window->Surface()->IsPacked();
        }
        if (packed) {
            ++packedRounds;
            lastPackedRound = round;
        }
    }
    // Without this check the next one would pass for a window that never packed, as
    // lastPackedRound would still be -1.
    EXPECT_GE(packedRounds, 1);
    EXPECT_LT(lastPackedRound, 5) << "a window drawn every " << kRedrawEvery << " frames no longer packs";

    // Left alone, it packs once its wait is over; drawn again after a long rest, it waits the
    // shortest time again.
    for (int frame = 0; frame < UIWindow::kLongestPackWait; ++frame) {
        Frame();
    }
    EXPECT_TRUE(window->Surface()->IsPacked());
    // These further idle frames are the long rest that brings the grown wait back to the shortest.
    for (int frame = 0; frame < UIWindow::kSettledDraws; ++frame) {
        Frame();
    }
    window->Invalidate();
    // One frame more than the wait: the first draws the invalidated picture, the rest are idle.
    for (int frame = 0; frame <= UIWindow::kShortestPackWait; ++frame) {
        Frame();
    }
    EXPECT_TRUE(window->Surface()->IsPacked());
}

// A server may keep hundreds of windows drawing anew in every frame: past the bound each packs
// as soon as its picture is in its textures, and every one is still drawn.
TEST_F(WmSurfacePackingTest, WindowsDrawingAnewEveryFrameKeepTheirUnpackedPixelsBounded)
{
    constexpr std::size_t kWindowBytes = 256 * 256 * 4;
    // The counter covers all bitmaps, so the test measures growth from here.
    const std::size_t before = CDCBitmap::UnpackedBytes();
    std::vector<CPaintedWindow*> windows;
    // Eight windows more than fit within the bound, which is why at least eight must be packed at
    // the end.
    for (std::size_t i = 0; i < UIWindowMgr::kUnpackedSurfaceBytes / kWindowBytes + 8; ++i) {
        windows.push_back(Add(0x000000FFu, true, 256, 256));
    }
    for (int frame = 0; frame < 3; ++frame) {
        for (CPaintedWindow* window : windows) {
            window->Invalidate();
        }
        EXPECT_EQ(Frame(), windows.size());
        // One window of slack is allowed, since a picture has to be unpacked while it is being
        // drawn.
        EXPECT_LE(CDCBitmap::UnpackedBytes() - before, UIWindowMgr::kUnpackedSurfaceBytes + kWindowBytes);
    }
    EXPECT_GE(std::ranges::count_if(windows, [](const UIWindow* window) { return window->Surface()->IsPacked(); }), 8);
}

TEST_F(WmSurfacePackingTest, AClosedWindowPacksAtOnceAndIsDrawnUntilTheFlush)
{
    CPaintedWindow* window = Add(0x000000FFu);
    ASSERT_EQ(Frame(), 1u);
    // The deletion is only posted: the window packs without any idle wait but stays in the list,
    // so the next frame still draws it.
    mgr.PostDelete(window);
    EXPECT_TRUE(window->Surface()->IsPacked());
    EXPECT_TRUE(Child(window)->Surface()->IsPacked());
    EXPECT_EQ(Frame(), 1u);
}

} // namespace
