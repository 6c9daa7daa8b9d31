// The emotion list and the emotion hotkey window: pages, the grid, hovering, clicks into the
// hotkey rows, and the hotkey texts in the settings store.
#include "windows/chatrooms/uiemotionlistwnd.h"
#include "windows/chatrooms/uiemotionwnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/mainluascope.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uispritebutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl2.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EmotionListPtr = std::unique_ptr<UIEmotionListWnd, InfoWndDeleter>;

// A script of `count` emotions whose texts are "/e<index>" and whose requests are recorded.
std::string EmotionScript(const std::string& count)
{
    // The count is spliced in as Lua source, not as a number, so a test can pass "'x'" and have
    // the script return a string where a number is expected.
    return "requested = {}\n"
           "function GetEmotionOrderListSize() return "
        + count
        + " end\n"
          "function GetEmotionActionByWndIdx(i) return i + 100 end\n"
          "function GetEmotionMsg(i) return '/e' .. i end\n"
          "function ReqEmotionByIndex(i) requested[#requested + 1] = i end\n";
}

// The 61 emotions fill two pages of thirty and leave one for a third, so the tests can reach a
// full page, a middle page and a nearly empty last one. The script has to run before a list window
// is built, because the window takes its count from it.
class EmotionListTest : public ::testing::Test {
protected:
    EmotionListTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        LoadMsgStringTable();
        EXPECT_EQ(lua.Run(EmotionScript("61")), "");
        host.factories[UIEmotionWnd::kWindowId] = [] {
            auto* window = new UIEmotionWnd;
            window->Create(375, 260);
            return window;
        };
    }
    EmotionListPtr Open() { return CreateInfoWindow<UIEmotionListWnd>(246, 330); }
    // Reads the global `last`, which the fixture's own script does not set; a test must first
    // replace ReqEmotionByIndex with a version that writes it.
    std::string Requested() { return lua.Bridge().GetGlobalString("last"); }

    InfoWndHost host;
    MainLuaScope lua;
    TempInstallRoot root;
};

TEST_F(EmotionListTest, PagesHoldThirtyButtonsOnTheGrid)
{
    auto window = Open();
    EXPECT_EQ(window->GetEmotionCount(), 61);
    EXPECT_EQ(window->GetPageCount(), 3);
    // The script answers index + 100, so button 4 carries action 104.
    EXPECT_EQ(window->Buttons()[4]->GetAction(), 104);
    std::vector<int> firstRow;
    for (int i = 0; i < 6; ++i) {
        firstRow.push_back(window->Buttons()[std::size_t(i)]->GetX());
    }
    // Columns lie 47 pixels apart from x 11, so the fifth is at 11 + 4 * 47 = 199 and the sixth
    // button wraps back to 11, one row of 47 pixels lower.
    EXPECT_EQ(firstRow, (std::vector<int> { 11, 58, 105, 152, 199, 11 }));
    EXPECT_EQ(window->Buttons()[5]->GetY(), 28 + 47);
    // An x of -100 marks a button that is not shown. Button 30 is the first of page 2, and page 1
    // has no previous page to go to.
    EXPECT_EQ(window->Buttons()[30]->GetX(), -100) << "page 2 is not shown";
    EXPECT_EQ(window->PreviousButton()->GetX(), -100);
    EXPECT_NE(window->NextButton()->GetX(), -100);

    // Two steps lead from page 1 to page 3; the third checks that the page number stops at the
    // last page.
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 3);
    int shown = 0;
    for (UISpriteButton* button : window->Buttons()) {
        shown += button->GetX() != -100 ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->Buttons()[60]->GetX(), 11);
    EXPECT_NE(window->PreviousButton()->GetX(), -100);
    EXPECT_EQ(window->NextButton()->GetX(), -100);

    window->SendMsg(nullptr, 98, UIEmotionListWnd::kPreviousButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 2);
}

TEST_F(EmotionListTest, HoverFollowsThePointerInsideTheGridOnly)
{
    auto window = Open();
    struct Case {
        int x, y, hover;
    };
    // The hover rows start at y 20, a little above the buttons at y 28, and are 47 high: y 66 is
    // still row 0 and y 67 is row 1, which begins with emotion 5. At y 301 the row is (301 - 20) /
    // 47 = 5, giving 5 * 5 = 25, while y 302 would be a seventh row and hovers nothing.
    for (const Case c : { Case { 15, 20, 0 }, Case { 15, 66, 0 }, Case { 15, 67, 5 }, Case { 60, 30, 1 },
             Case { 15, 301, 25 }, Case { 15, 302, -1 }, Case { 200, 320, -1 } }) {
        window->OnMouseMove(c.x, c.y);
        EXPECT_EQ(window->GetHover(), c.hover) << c.x << "," << c.y;
    }
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    // The same point hovered emotion 1 on page 1. Here it would be 60 + 1 = 61, one past the last
    // index.
    window->OnMouseMove(60, 30);
    EXPECT_EQ(window->GetHover(), -1) << "page 3 has only emotion 60";
}

TEST_F(EmotionListTest, ClicksCopyTheTextAndDoubleClicksPerformTheEmotion)
{
    // Only the request function is replaced; the count and the texts of the fixture's script stay
    // in force. The index is stored as a string because Requested reads a string global.
    EXPECT_EQ(lua.Run("function ReqEmotionByIndex(i) last = tostring(i) end"), "");
    auto window = Open();
    UIEditCtrl chatInput;
    chatInput.Create(100, 16);
    host.chatInput = &chatInput;
    window->SendMsg(nullptr, 98, UIEmotionListWnd::kNextButton, 0, 0, 0);
    // Page 2 starts at emotion 30 and the point lies in the second column, so the hover is 31
    // before the button goes down.
    window->OnMouseMove(60, 30);
    window->OnLBtnDown(60, 30);
    EXPECT_EQ(chatInput.GetText(), "/e31") << "without the hotkey window the chat line takes it";
    window->OnLBtnDblClk(60, 30);
    EXPECT_EQ(Requested(), "31");

    auto* hotkeys = static_cast<UIEmotionWnd*>(host.MakeWindow(UIEmotionWnd::kWindowId));
    // With the hotkey window open and one of its rows focused, the same click goes to that row.
    host.SetFocusEdit(hotkeys->Row(2));
    window->OnLBtnDown(60, 30);
    EXPECT_EQ(hotkeys->Row(2)->GetText(), "/e31");

    // Without a focused row the click must not pick one by itself. The pointer is on the first
    // button of page 2, so "/e30" is the text that no row may hold.
    host.SetFocusEdit(nullptr);
    const std::string before = hotkeys->Row(0)->GetText();
    window->OnMouseMove(11, 28);
    window->OnLBtnDown(11, 28);
    for (int row = 0; row < UIEmotionWnd::kRows; ++row) {
        EXPECT_NE(hotkeys->Row(row)->GetText(), "/e30") << row;
    }
}

TEST_F(EmotionListTest, ScriptCountsAreKeptInRange)
{
    // A negative count and a string both end as 0, and a huge one is cut to kMaxEmotions. The
    // window is never created here, so the limit has to be applied by its constructor.
    for (const auto& [count, expected] :
        { std::pair { "-5", 0 }, std::pair { "1000000000", UIEmotionListWnd::kMaxEmotions }, std::pair { "'x'", 0 } }) {
        EXPECT_EQ(lua.Run(EmotionScript(count)), "");
        UIEmotionListWnd window;
        EXPECT_EQ(window.GetEmotionCount(), expected) << count;
    }
}

class EmotionHotkeyTest : public ::testing::Test {
protected:
    // The settings store is switched to a file in the temporary folder before the texts are
    // loaded, so the loading reads that file and not the user's own settings.
    EmotionHotkeyTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        plat::UseRegistryFile(root.Path() / "registry.json");
        LoadMsgStringTable();
        g_clientState.LoadEmotionShortcutTexts();
    }
    // The default store must be back before the texts are reloaded, or the global state would keep
    // this test's texts. The body runs before `root` is destroyed, so the store no longer points
    // into the temporary folder by then.
    ~EmotionHotkeyTest() override
    {
        g_clientState.m_luaBridge.reset();
        plat::UseRegistryFile(plat::DefaultRegistryFile());
        g_clientState.LoadEmotionShortcutTexts();
    }
    // Returns the data exactly as stored, terminating zero included, and nothing when the value
    // does not exist, so a test can tell an empty text from one never saved.
    std::optional<std::string> Stored(int row) const
    {
        const auto value = plat::Registry().QueryValue(
            plat::RegRoot::Machine, std::string(kProgramKey) + "\\ShortCutList\\", std::to_string(row));
        return value ? std::optional(value->data) : std::nullopt;
    }

    InfoWndHost host;
    TempInstallRoot root;
};

TEST_F(EmotionHotkeyTest, RowsShowTheTextsAndSaveThem)
{
    auto window = CreateInfoWindow<UIEmotionWnd>(375, 260);
    EXPECT_EQ(window->Label(0)->GetFullText(), "Alt + 1");
    // The labels follow the number keys, so the tenth row is 0 and not 10.
    EXPECT_EQ(window->Label(9)->GetFullText(), "Alt + 0");
    EXPECT_EQ(window->Row(0)->GetText(), g_clientState.GetEmotionShortcutText(0));
    EXPECT_EQ(host.focus, window->Row(0));

    const std::string oldRow3 = g_clientState.GetEmotionShortcutText(3);
    window->SetRowText("/wave", 1);
    window->SetRowText("", 3);
    // Message 0 makes the window save its rows.
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    // The length 6 takes in the zero after the five characters of "/wave"; an empty row is
    // therefore stored as a single zero byte. Row 9 was not touched and is written all the same.
    EXPECT_EQ(Stored(1), std::string("/wave", 6));
    EXPECT_EQ(Stored(3), std::string(1, '\0'));
    EXPECT_TRUE(Stored(9).has_value());
    EXPECT_EQ(g_clientState.GetEmotionShortcutText(1), "/wave");
    EXPECT_EQ(g_clientState.GetEmotionShortcutText(3), oldRow3) << "an empty row keeps the old text";
}

TEST_F(EmotionHotkeyTest, HotkeySettingsRenameTheLabels)
{
    // Row 5 gets a key text but an empty fourth result, and its label must stay "Alt + 6"; the
    // text counts only when the fourth result is filled, as for row 2.
    ASSERT_EQ(OpenStateLua(g_clientState,
                  "function GetHotKey(page, i)\n"
                  "  if page == 4 and i == 2 then return 0, 0, 'Ctrl + 3', 'set' end\n"
                  "  if page == 4 and i == 5 then return 0, 0, 'Unused', '' end\n"
                  "  return 0, 0, '', ''\n"
                  "end\n"),
        "");
    auto window = CreateInfoWindow<UIEmotionWnd>(375, 260);
    EXPECT_EQ(window->Label(2)->GetFullText(), "Ctrl + 3");
    EXPECT_EQ(window->Label(5)->GetFullText(), "Alt + 6");
}

TEST_F(EmotionHotkeyTest, AKeyThatCannotBeMadeSavesNothing)
{
    auto window = CreateInfoWindow<UIEmotionWnd>(375, 260);
    // A hook that answers false makes the write of the store fail. It sits on the shared registry
    // object, so it has to be taken off again before other code writes there.
    plat::Registry().SetBeforeRenameHook([](const std::filesystem::path&) { return false; });
    window->SetRowText("/lost", 0);
    window->SaveTexts();
    plat::Registry().SetBeforeRenameHook(nullptr);
    EXPECT_FALSE(Stored(0).has_value());
    // The text in memory must not change either when the store could not take it.
    EXPECT_NE(g_clientState.GetEmotionShortcutText(0), "/lost");
}

TEST_F(EmotionHotkeyTest, ViewButtonOpensAndClosesTheList)
{
    host.factories[UIEmotionListWnd::kWindowId] = [] { return new UIEmotionListWnd; };
    auto window = CreateInfoWindow<UIEmotionWnd>(375, 260);
    window->SendMsg(nullptr, 6, UIEmotionWnd::kViewButton, 0, 0, 0);
    EXPECT_NE(host.GetWindow(UIEmotionListWnd::kWindowId), nullptr);
    window->SendMsg(nullptr, 6, UIEmotionWnd::kViewButton, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(UIEmotionListWnd::kWindowId), nullptr);

    // Message 34 carries the record's address as an integer, and the window writes through it, so
    // the record must outlive the call. Starting from x -1 it comes back with 200, 150, 375 and
    // 280, and the window itself moves to x 200.
    SPlacementRecord record { -1, 0, 0, 0 };
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record, (SPlacementRecord { 200, 150, 375, 280 }));
    EXPECT_EQ(window->GetX(), 200);
}

} // namespace
