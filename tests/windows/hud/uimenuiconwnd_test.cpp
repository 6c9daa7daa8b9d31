// The menu icon bar (307): its icons and places, the clicks, the "new" marks, folding, the
// packets it sends, replay playback and hit tests.
#include "windows/hud/uimenuiconwnd.h"

#include "gamedata/mainlua.h"
#include "net/replaymgr.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "socialfixture.h"
#include "support/bmpwriter.h"
#include "support/mainluascope.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmgrhooks.h"
#include "windows/hud/uimenuicon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the bar inside the window manager, with small bitmaps on disk and recorder windows in place
// of those its icons open. Bar() makes and draws it, Press() hands it a button message and
// redraws, and a test then looks at icon states, open windows or the bytes in sent. The packet
// sender and g_clientState are global, so the destructor puts back what the constructor set.
class MenuIconBarTest : public SocialFixture {
protected:
    MenuIconBarTest()
    {
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        for (const char* name : { "bt_menu_normal", "bt_menu_new_normal", "bt_menu_close_normal", "bt_status",
                 "bt_status_doram", "bt_status_doram_new_press" }) {
            const std::vector<std::uint8_t> bytes = WriteBmp24(30, 20, std::vector<std::uint32_t>(600, 0x406080));
            root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/menu_icon") / (std::string(name) + ".bmp"),
                std::string(bytes.begin(), bytes.end()));
        }
        g_WindowMgr->RegisterWindowClass(
            UIMenuIconWnd::kWindowId, { [](int) -> UIWindow* { return new UIMenuIconWnd(); } });
        // The recorders stand for the windows behind the icons used below: 175 toggles 11, 177
        // opens 8, and 523 closes 328 when it is open.
        g_WindowMgr->RegisterWindowClass(11, { &MakeRecorderOf<11> });
        g_WindowMgr->RegisterWindowClass(8, { &MakeRecorderOf<8> });
        g_WindowMgr->RegisterWindowClass(328, { &MakeRecorderOf<328> });
        // The span is only a view, so its bytes are copied. The lambda holds this, which is why
        // the destructor must clear the sender before the fixture goes.
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        g_clientState.m_bShowMenuIcon = 1;
    }
    ~MenuIconBarTest() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.m_bShowMenuIcon = 0;
        g_clientState.m_job = 0;
        InstanceCResMgr().UnloadAll();
    }

    UIMenuIconWnd& Bar()
    {
        auto* bar = dynamic_cast<UIMenuIconWnd*>(g_WindowMgr->MakeWindow(UIMenuIconWnd::kWindowId));
        EXPECT_NE(bar, nullptr);
        bar->DoDraw(true);
        return *bar;
    }
    // Message 6 is a button press with the button id first. For kMarkerButtonId the second value
    // is the icon to mark and the third is 1 to mark it. The redraw comes last because the checks
    // read the buttons as they stand after drawing.
    static void Press(UIMenuIconWnd& bar, int id, std::intptr_t value2 = 0, std::intptr_t value3 = 0)
    {
        bar.SendMsg(nullptr, 6, id, value2, value3, 0);
        bar.DoDraw(true);
    }
    // Judges by the disabled flag, not by IsShown(). Null counts as not shown, so an icon without
    // a "new" variant may be passed, but a window that is not null must be a UIButton.
    static bool Shown(const UIWindow* window) { return window && !dynamic_cast<const UIButton*>(window)->IsDisabled(); }

    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(MenuIconBarTest, IconsTakeTheirPlacesAndBitmaps)
{
    // The job decides the picture: with 4218 the status icon uses bt_status_doram, not bt_status,
    // so it is set before the bar is made.
    g_clientState.m_job = 4218;
    UIMenuIconWnd& bar = Bar();
    EXPECT_EQ(bar.GetWidth(), UIMenuIconWnd::kWidth);
    EXPECT_EQ(bar.GetHeight(), UIMenuIconWnd::kHeight);
    int icons = 0;
    for (const UIMenuIconWnd::SEntry& entry : UIMenuIconWnd::Entries()) {
        EXPECT_EQ(bar.Icon(entry.id) != nullptr, entry.hasIcon) << entry.id;
        icons += entry.hasIcon ? 1 : 0;
    }
    // The loop only compares the table with the buttons; the fixed total also catches an icon lost
    // from both at once.
    EXPECT_EQ(icons, 19);
    EXPECT_EQ(bar.Icon(523)->GetX(), 135);
    EXPECT_EQ(bar.Icon(523)->GetY(), 152);
    EXPECT_EQ(bar.Icon(175)->GetY(), 23);
    // The "new" variant sits 6 pixels above its plain icon, 17 against 23.
    EXPECT_EQ(bar.NewVariant(175)->GetY(), 17);
    EXPECT_EQ(bar.NewVariant(178), nullptr);
    EXPECT_EQ(bar.Icon(175)->GetBitmapName(UIBitmapButton::kNormal), "유저인터페이스\\menu_icon\\bt_status_doram.bmp");
    EXPECT_EQ(bar.NewVariant(175)->GetBitmapName(UIBitmapButton::kPressed),
        "유저인터페이스\\menu_icon\\bt_status_doram_new_press.bmp");
    EXPECT_TRUE(Shown(bar.Icon(523)));
    EXPECT_FALSE(Shown(bar.NewVariant(175)));
}

TEST_F(MenuIconBarTest, StatusIconTogglesItsWindowAndClearsItsMarkOnOpening)
{
    UIMenuIconWnd& bar = Bar();
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 175, 1);
    // Marking 175 twice leaves one entry, and the list keeps the order of arrival.
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 175, 1);
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 177, 1);
    EXPECT_EQ(bar.MarkedIds(), (std::vector<int> { 175, 177 }));
    EXPECT_TRUE(Shown(bar.NewVariant(175)));
    EXPECT_FALSE(Shown(bar.Icon(175)));

    Press(bar, 175);
    EXPECT_NE(g_WindowMgr->GetWindow(11), nullptr);
    EXPECT_EQ(bar.MarkedIds(), (std::vector<int> { 177 }));
    // Window 11 is open now, so the next press closes it. Closing leaves the mark alone, and as
    // 175 was taken off and added again it now follows 177.
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 175, 1);
    Press(bar, 175);
    EXPECT_EQ(g_WindowMgr->GetWindow(11), nullptr);
    EXPECT_EQ(bar.MarkedIds(), (std::vector<int> { 177, 175 }));
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 999, 0);
    EXPECT_EQ(bar.MarkedIds().size(), 2u);
}

TEST_F(MenuIconBarTest, FoldingShowsTheMenuButtonsAndSurvivesTheBar)
{
    UIMenuIconWnd& bar = Bar();
    EXPECT_TRUE(Shown(bar.CloseButton()));
    bar.SendMsg(nullptr, UIMenuIconWnd::kToggleFoldMsg, 0, 0, 0, 0);
    bar.DoDraw(true);
    EXPECT_FALSE(bar.IsUnfolded());
    EXPECT_TRUE(Shown(bar.MenuButton()));
    EXPECT_FALSE(Shown(bar.Icon(175)));
    // While folded, a mark shows on the menu button only: its "new" form replaces the plain one,
    // and the variant of 459 stays off.
    Press(bar, UIMenuIconWnd::kMarkerButtonId, 459, 1);
    EXPECT_TRUE(Shown(bar.NewMenuButton()));
    EXPECT_FALSE(Shown(bar.MenuButton()));
    EXPECT_FALSE(Shown(bar.NewVariant(459)));

    // Folded, only the strip of the menu button answers, and it is the "new" one.
    const int left = bar.GetX();
    const int top = bar.GetY();
    EXPECT_EQ(bar.HitTest(left + 5, top + 5), bar.NewMenuButton());
    // The strip is 20 rows high: 19 is the last to hit and 20 the first to miss. The two hits are
    // 145 pixels apart, far more than the 30-pixel picture, so the bar answers for the strip and
    // not for the picture.
    EXPECT_EQ(bar.HitTest(left + 150, top + 19), bar.NewMenuButton());
    EXPECT_EQ(bar.HitTest(left + 5, top + 20), nullptr);
    EXPECT_EQ(bar.HitTest(left + 5, top + 100), nullptr);

    g_WindowMgr->DeleteWindow(UIMenuIconWnd::kWindowId);
    // DeleteWindow is followed by a manager pass so that Bar() builds a new object. The fold state
    // outlives the old one, but its marks do not.
    g_WindowMgr->OnProcess();
    UIMenuIconWnd& again = Bar();
    EXPECT_FALSE(again.IsUnfolded());
    EXPECT_TRUE(again.MarkedIds().empty());
    EXPECT_TRUE(Shown(again.MenuButton()));
    again.SendMsg(nullptr, UIMenuIconWnd::kToggleFoldMsg, 0, 0, 0, 0);
    again.DoDraw(true);
    EXPECT_TRUE(again.IsUnfolded());
    EXPECT_EQ(again.HitTest(again.GetX() + 100, again.GetY() + 100), &again);
    EXPECT_TRUE(Shown(again.Icon(459)));
}

// With window snapping on, the bar still overlaps the window above it by 4 pixels: it is placed
// where it is asked to go, not snapped to that window's edge.
TEST_F(MenuIconBarTest, TheBarOverlapsTheWindowAboveItEvenWithSnappingOn)
{
    g_clientState.m_cmdWindow = 1;
    // Starting from the current hooks keeps the others as they are; only the two for snapping are
    // replaced.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.calcSnapOffset = [](UIWindow* window, int group, int& dx, int& dy) {
        g_WindowMgr->CalcSnapOffset(window, dx, dy, group);
    };
    hooks.updateSnapRect = [](UIWindow* window) { g_WindowMgr->UpdateSnapRect(window); };
    g_WindowMgr->SetHooks(hooks);
    auto* above = new UIFrameWnd;
    above->Create(220, 55);
    g_WindowMgr->AddWindow(above);
    above->Move(300, 100);
    UIMenuIconWnd& bar = Bar();
    // The upper window ends at y 155 (100 + 55). Asked for 155, the bar lands on 151, while a snap
    // to that edge would give 155.
    bar.Move(300, 155);
    // The destructor does not reset this switch, so it is turned off here.
    g_clientState.m_cmdWindow = 0;
    EXPECT_EQ(bar.GetX(), 300);
    EXPECT_EQ(bar.GetY(), 151);
}

TEST_F(MenuIconBarTest, BankShopAndAttendanceIconsSendTheirRequests)
{
    // Four different bytes make the order visible: the id goes out low byte first, as 04 03 02 01.
    g_clientState.m_accountId = 0x01020304;
    UIMenuIconWnd& bar = Bar();
    Press(bar, 444);
    Press(bar, 495);
    Press(bar, 523);
    const std::vector<std::vector<std::uint8_t>> expected {
        { 0xAB, 0x09, 0x04, 0x03, 0x02, 0x01 },
        { 0x44, 0x08 },
        { 0x68, 0x0A, 0x05 },
    };
    EXPECT_EQ(sent, expected);
    // The attendance window open: the icon closes it instead.
    g_WindowMgr->MakeWindow(328);
    Press(bar, 523);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(g_WindowMgr->GetWindow(328), nullptr);
}

TEST_F(MenuIconBarTest, ReplayPlaybackBlocksWhatTheReplayDoesNotAllow)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayMgr->SetMode(CReplayMgr::kPlaying);
    // With all options at 0, both the bank request and window 8 are refused. Setting byte 2 lets
    // window 8 open, while folding works without any option.
    std::vector<std::uint8_t> options(16, 0);
    g_ReplayMgr->SetRecordOptions(options);
    UIMenuIconWnd& bar = Bar();
    Press(bar, 444);
    EXPECT_TRUE(sent.empty());
    Press(bar, 177);
    EXPECT_EQ(g_WindowMgr->GetWindow(8), nullptr);
    options[2] = 1;
    g_ReplayMgr->SetRecordOptions(options);
    Press(bar, 177);
    EXPECT_NE(g_WindowMgr->GetWindow(8), nullptr);
    Press(bar, UIMenuIconWnd::kFoldButtonId);
    EXPECT_FALSE(bar.IsUnfolded());
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    CReplayMgr::DestroyInstance();
}

TEST_F(MenuIconBarTest, TooltipsNameTheCaptionAndTheHotkey)
{
    MainLuaScope lua;
    // The hotkey is looked up by window id, not icon id: icon 175 asks for 11. An empty answer
    // leaves out the brackets, as for 178.
    ASSERT_EQ(lua.Run("function GetBeHaviorOfWindow(id) if id == 11 then return 'Alt+A' end return '' end"), "");
    EXPECT_EQ(UIMenuIconWnd::ToolTipFor(175), "m105 (Alt+A)");
    EXPECT_EQ(UIMenuIconWnd::ToolTipFor(178), "m104");
    // The script returns nothing for this icon's window, so "Esc" does not come from it.
    EXPECT_EQ(UIMenuIconWnd::ToolTipFor(176), "m265 (Esc)");
    EXPECT_EQ(UIMenuIconWnd::ToolTipFor(501), "m2845");
    // An id without a tooltip gives nullopt, not an empty string.
    EXPECT_EQ(UIMenuIconWnd::ToolTipFor(362), std::nullopt);
    UIMenuIconWnd& bar = Bar();
    bar.Icon(175)->OnMouseMove(1, 1);
    EXPECT_EQ(bar.Icon(175)->GetToolTip(), "m105 (Alt+A)");
}

} // namespace
