// The command list window: scrolling, the hit test and the commands it runs, the wheel and
// the help texts; and the three notify icons.
#include "windows/dialogs/uicommandlistwnd.h"
#include "windows/dialogs/uinotifylevelupwnd.h"
#include "windows/dialogs/uistatuswnd.h"

#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "state/displaysettings.h"
#include "support/mainluascope.h"
#include "ui/controls/uitab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Saves the global command list and switch list and puts them back afterwards, and supplies the
// Lua function the window asks for help texts. Page 1 of the window shows the commands from
// FillCommands and page 0 the command switches, so a test fills one of them, opens that page and
// then scrolls, clicks or hovers.
class CommandListWndTest : public ::testing::Test {
protected:
    CommandListWndTest()
    {
        LoadMsgStringTable();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        savedCommands = g_clientState.m_commandListCommands;
        savedSwitches = CmdSwitchList();
        EXPECT_EQ(lua.Run("asked = {}\n"
                          "function l_GetCmdHelpMsg(text, value)\n"
                          "  asked[#asked + 1] = text .. ' ' .. value\n"
                          "  return 'help of ' .. text\n"
                          "end\n"),
            "");
    }
    ~CommandListWndTest() override
    {
        g_clientState.m_commandListCommands = savedCommands;
        CmdSwitchList() = savedSwitches;
    }
    // `count` commands on page 1 named c0, c1 ... with ids 100, 101 ...
    void FillCommands(int count)
    {
        names.clear();
        for (int i = 0; i < count; ++i) {
            names.push_back("c" + std::to_string(i));
        }
        g_clientState.m_commandListCommands.clear();
        // A second loop on purpose: the entries hold pointers into `names`, and a vector that is
        // still growing would move its strings and leave earlier pointers dangling.
        for (int i = 0; i < count; ++i) {
            g_clientState.m_commandListCommands.push_back({ names[std::size_t(i)].c_str(), 100 + i });
        }
    }
    std::unique_ptr<UICommandListWnd, InfoWndDeleter> Open(int height, int page)
    {
        auto window = CreateInfoWindow<UICommandListWnd>(250, height);
        // Message 13 puts the tab control on the page, and message 22, sent as if by the tab,
        // makes the window follow.
        window->Tab()->SendMsg(nullptr, 13, page, 0, 0, 0);
        window->SendMsg(window->Tab(), 22, page, 0, 0, 0);
        return window;
    }
    std::string Asked()
    {
        // The requests are joined inside Lua because the bridge reads back one string.
        lua.Run("joined = table.concat(asked, ',')");
        return lua.Bridge().GetGlobalString("joined");
    }

    InfoWndHost host;
    MainLuaScope lua;
    std::vector<std::string> names;
    std::vector<SChatCommand> savedCommands;
    std::vector<SCmdSwitchEntry> savedSwitches;
};

TEST_F(CommandListWndTest, TheScrollRangeFollowsTheEntries)
{
    // Entries stand in two columns, so 21 of them fill 11 rows. With 8 rows visible 3 are left to
    // scroll, with 3 visible 8 are left. Nine entries need 5 rows and fit.
    const struct {
        int entries, height, visibleRows, range;
    } cases[] = {
        { 9, 200, 8, 0 },
        { 21, 200, 8, 3 },
        { 21, 98, 3, 8 },
        { 0, 200, 8, 0 },
    };
    for (const auto& c : cases) {
        FillCommands(c.entries);
        auto window = Open(c.height, 1);
        EXPECT_EQ(window->VisibleRows(), c.visibleRows) << c.entries;
        EXPECT_EQ(window->ScrollRange(), c.range) << c.entries;
        EXPECT_EQ(window->CanScroll(), c.range > 0);
    }
    // Scrolling past the end stops at the range, and answers how far it went.
    FillCommands(21);
    auto window = Open(200, 1);
    EXPECT_EQ(window->SendMsg(nullptr, 7, 5, 0, 0, 0), 3);
    EXPECT_EQ(window->SendMsg(nullptr, 7, 5, 0, 0, 0), 0);
    // Message 9 goes back to the top and answers with the distance as a negative number.
    EXPECT_EQ(window->SendMsg(nullptr, 9, 0, 0, 0, 0), -3);
}

TEST_F(CommandListWndTest, AClickRunsTheEntryUnderTheMouse)
{
    FillCommands(21);
    auto window = Open(200, 1);
    window->SendMsg(nullptr, 7, 2, 0, 0, 0);
    // The right half of the third visible row: entry 2 x 2 + 5.
    window->OnLBtnDown(200, 17 + 2 * 20 + 5);
    // Rows are 20 high from y 17, so y 62 is visible row 2. Scrolled by 2 that is row 4, whose
    // right entry is 2 x 4 + 1 = 9, with command id 109.
    EXPECT_EQ(window->Selected(), 9);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 42, "", 109 } }));
    // The window's last pixel is still the right column.
    EXPECT_EQ(window->HitTest(249, 17), 5);
    // Below the last entry nothing runs.
    FillCommands(3);
    window = Open(200, 1);
    host.modeMessages.clear();
    // A new window starts unscrolled, so this is the right half of row 1, entry 3, while the three
    // entries end at 2.
    window->OnLBtnDown(200, 17 + 20 + 5);
    EXPECT_EQ(window->Selected(), -1);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(window->HitTest(10, 16), -1);
}

TEST_F(CommandListWndTest, TheWheelStepsByTheVisibleRows)
{
    FillCommands(40);
    const struct {
        int height, step;
    } cases[] = { { 98, 2 }, { 238, 3 } };
    for (const auto& c : cases) {
        auto window = Open(c.height, 1);
        // One wheel notch is 120, negative for down. The 40 entries fill 20 rows, so the end of
        // the range doesn't cut the step short.
        window->OnWheel(-120);
        EXPECT_EQ(window->ScrollPos(), c.step) << c.height;
        window->OnWheel(120);
        EXPECT_EQ(window->ScrollPos(), 0);
    }
}

TEST_F(CommandListWndTest, OnlyCommand106PassesItsSwitchValueToTheHelp)
{
    CmdSwitchList() = { { "/fog", 106, 0 }, { "/effect", 7, 0 } };
    auto window = Open(200, 0);
    EXPECT_EQ(window->EntryCount(), 2);
    // The two points lie in the left and right columns of the first row, so they ask for entries 0
    // and 1.
    window->OnMouseHover(20, 20);
    window->OnMouseHover(200, 20);
    // Reads the current switch value the way the expected text needs it, with 0 if there is none;
    // the other command gets -1.
    const int fog = GetCmdSwitchValue(g_clientState, 106).value_or(0);
    EXPECT_EQ(Asked(), "/fog " + std::to_string(fog) + ",/effect -1");
    ASSERT_EQ(host.balloons.size(), 2u);
    EXPECT_EQ(host.balloons[0].text, "help of /fog");
}

TEST_F(CommandListWndTest, TheNotifyIconsOpenTheirWindowsInFront)
{
    // The status window has to be the real one because the end of the test folds it. For the other
    // two a recorder is enough.
    host.factories[11] = [] { return CreateInfoWindow<UIStatusWnd>(280, 120).release(); };
    for (int id : { 37, 321 }) {
        host.factories[id] = [] { return new InfoWndRecorder; };
    }
    const struct {
        int iconId, windowId;
        std::function<UIWindow*()> make;
    } cases[] = {
        { 21, 11, [] { return CreateInfoWindow<UINotifyLevelUpWnd>(43, 43).release(); } },
        { 49, 37, [] { return CreateInfoWindow<UINotifyJobLevelUpWnd>(43, 43).release(); } },
        { 143, 321, [] { return CreateInfoWindow<UINotifyQuestWnd>(43, 43).release(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconId);
        host.factories[c.iconId] = c.make;
        UIWindow* icon = host.MakeWindow(c.iconId);
        // Making the icon may itself bring a window to the front, which must not count for the
        // click.
        host.broughtToFront.clear();
        icon->SendMsg(nullptr, 6, 175, 0, 0, 0);
        ASSERT_NE(host.GetWindow(c.windowId), nullptr);
        EXPECT_EQ(host.broughtToFront, (std::vector<UIWindow*> { host.GetWindow(c.windowId) }));
        EXPECT_EQ(host.GetWindow(c.iconId), icon) << "the icon stays";
    }
    // A folded status window is unfolded first.
    auto* status = static_cast<UIStatusWnd*>(host.GetWindow(11));
    // Window 11 is still open from the first case; this click folds it.
    status->SendMsg(nullptr, 6, UIStatusWnd::kMiniButtonId, 0, 0, 0);
    ASSERT_TRUE(status->IsCollapsed());
    host.GetWindow(21)->SendMsg(nullptr, 6, 175, 0, 0, 0);
    EXPECT_FALSE(status->IsCollapsed());
}

} // namespace
