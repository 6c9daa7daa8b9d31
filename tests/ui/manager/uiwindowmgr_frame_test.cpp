#include "appbase/crashcontext.h"
#include "state/clientstate.h"
#include "support/itemtablescope.h"
#include "ui/window/uiframewnd.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string>* g_wmDrawLog = nullptr;

class WmFrameTest : public WmFixture {
protected:
    WmFrameTest()
    {
        g_wmDrawLog = &log;
        SWindowMgrHooks hooks;
        hooks.flushCooltimeGauges = [this] { log.push_back("gauges"); };
        mgr.SetHooks(hooks);
    }
    ~WmFrameTest() override { g_wmDrawLog = nullptr; }
};

TEST_F(WmFrameTest, DrawingStepsPerShownWindow)
{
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
    EXPECT_EQ(g_crashContext.BreadcrumbLine(), 3095);
    EXPECT_STREQ(g_crashContext.BreadcrumbFile(), "uiwindowmgr");
}

TEST_F(WmFrameTest, ShopTitleIsInvalidatedBeforeItIsDrawn)
{
    WmTestWindow* title = Add("title");
    title->SetId(189);
    title->logInvalidate = true;
    log.clear();
    mgr.RenderWallpaper();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "title:Invalidate");
    EXPECT_EQ(log[1], "title:DoDraw(0)");

    mgr.ShowShopTitles(false);
    EXPECT_EQ(title->IsShown(), 0);
}

TEST_F(WmFrameTest, ItemRefreshRunsOncePerFrame)
{
    WmTestWindow* items = Add("items");
    items->fullRedraw = true;
    items->logInvalidate = true;
    Add("plain")->logInvalidate = true;
    log.clear();
    mgr.RefreshItemWnds();
    mgr.RefreshItemWnds();
    EXPECT_EQ(log, (std::vector<std::string> { "items:OnInvalidate" })) << "the whole window, once";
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
    mgr.DisposeWindow(b);
    log.clear();
    mgr.FlushRedrawList();
    EXPECT_EQ(log, (std::vector<std::string> { "a:Invalidate" }));
    mgr.FlushRedrawList();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WmFrameTest, AWindowShowingAnUnknownCraftersNameIsRedrawnAtTheNextFlush)
{
    const ItemTableScope data;
    auto* shop = new UIFrameWnd;
    shop->Create(200, 100);
    ASSERT_TRUE(mgr.AddWindow(shop));
    shop->MakeItemNameParts(ItemTableScope::Item(ItemTableScope::kSword, 4, { 255, 3, 9, 0 }), false, true);
    shop->DrawIfDirty();
    ASSERT_FALSE(shop->IsDirty());
    mgr.FlushRedrawList();
    EXPECT_TRUE(shop->IsDirty()) << "drawn again once the name may have arrived";
}

TEST_F(WmFrameTest, ProcessWindowsVisitsTheListAsItWasAtTheStart)
{
    WmTestWindow* a = Add("a");
    a->onProcess = [this] {
        Add("late");
        mgr.BringToFront(mgr.Windows().front());
    };
    Add("b");
    log.clear();
    mgr.ProcessWindows();
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "a:OnProcess", "b:OnProcess" }));
    mgr.ProcessWindows();
    EXPECT_EQ(Entries("late:").size(), 1u) << "a window added during the pass works from the next frame";
}

TEST_F(WmFrameTest, AnimatedAndFocusedWindowsAreInvalidatedEveryFrame)
{
    Register({ 10, 37 });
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
    g_clientState.m_isSimpleSkillWnd = 0;
    EXPECT_EQ(Entries("made0:Invalidate").size(), 1u) << "the skill window rests in its list view";

    mgr.SetCapture(frame);
    log.clear();
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Entries("made0:Invalidate").empty()) << "no animation while a window holds the capture";
}

} // namespace
