/*
 * Checks how the window manager reaches the chat, navigation and roulette windows through the
 * extra interfaces they implement. The fixture registers factories for window classes 1, 203 and
 * 269; a test then makes a window with MakeWindow, calls a manager method and compares the focus,
 * the returned text or the shared log with what it expects. The linked windows find that log
 * through a global pointer, so the fixture has to exist before one is constructed. Three of the
 * tests also call the manager before the window exists, to pin down what happens then.
 */
#include "ui/manager/chattagtext.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/roulettewindow.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

// The log the linked test windows below write into (set by the fixture).
std::vector<std::string>* g_wmLinksLog = nullptr;

// A chat window with two input lines (children "line1" and "line2"), or with none; its tag
// conversion puts texts in parentheses.
class WmLinksChatWindow : public WmTestWindow, public IChatWindow, public IChatTagText {
public:
    explicit WmLinksChatWindow(bool withLines)
        : WmTestWindow(*g_wmLinksLog, "chat")
    {
        // Without lines both pointers stay null, and so do the two getters' results.
        if (withLines) {
            m_line1 = new WmTestWindow(*g_wmLinksLog, "line1");
            m_line2 = new WmTestWindow(*g_wmLinksLog, "line2");
            AddChild(m_line1);
            AddChild(m_line2);
        }
    }
    UIWindow* GetInputLine() const override { return m_line1; }
    UIWindow* GetSecondInputLine() const override { return m_line2; }
    // This and CommitSecondInputLine only leave a log entry, which tells the tests which of the
    // two the manager chose.
    void ClearInputLine() override { g_wmLinksLog->push_back("line1:Clear"); }
    void CommitSecondInputLine() override { g_wmLinksLog->push_back("line2:Commit"); }
    std::string ConvertTagText(std::string_view text) override { return "(" + std::string(text) + ")"; }

private:
    UIWindow* m_line1 = nullptr;
    UIWindow* m_line2 = nullptr;
};

class WmLinksNaviWindow : public WmTestWindow, public INavigationWindow {
public:
    WmLinksNaviWindow()
        : WmTestWindow(*g_wmLinksLog, "navi")
    {
    }
    bool IsReadyForSearch() const override { return ready; }
    void LeaveCompactLayout() override { Note("LeaveCompactLayout"); }
    // Static, so a test can set it without a pointer to the window the factory made. It outlives
    // the test, so whoever changes it must put true back.
    inline static bool ready = true;
};

class WmLinksRouletteWindow : public WmTestWindow, public IRouletteWindow {
public:
    WmLinksRouletteWindow()
        : WmTestWindow(*g_wmLinksLog, "roulette")
    {
    }
    void SetReady(bool ready) override { g_wmLinksLog->push_back(ready ? "roulette:ready" : "roulette:busy"); }
};

class WmLinksTest : public WmFixture {
protected:
    // The base fixture, and the log with it, is already constructed when this body runs. The
    // destructor clears the pointer before the log goes.
    WmLinksTest() { g_wmLinksLog = &log; }
    ~WmLinksTest() override { g_wmLinksLog = nullptr; }
    void RegisterLinked(bool chatWithLines)
    {
        // A captureless lambda cannot read chatWithLines, so the flag picks between two of them.
        // The unary plus turns each into a plain function pointer, giving both branches the same
        // type.
        mgr.RegisterWindowClass(1,
            { chatWithLines ? +[](int) -> UIWindow* { return new WmLinksChatWindow(true); }
                            : +[](int) -> UIWindow* { return new WmLinksChatWindow(false); } });
        mgr.RegisterWindowClass(203, { [](int) -> UIWindow* { return new WmLinksNaviWindow; } });
        mgr.RegisterWindowClass(269, { [](int) -> UIWindow* { return new WmLinksRouletteWindow; } });
    }
};

TEST_F(WmLinksTest, ChatInputFocusAndReset)
{
    RegisterLinked(true);
    mgr.FocusChatInput();
    EXPECT_EQ(mgr.GetFocusEdit(), nullptr) << "no chat window: nothing changes";

    auto* chat = dynamic_cast<WmLinksChatWindow*>(mgr.MakeWindow(1));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(mgr.GetMember(EHostMember::ChatInputLine2), chat->GetSecondInputLine());
    WmTestWindow* other = Add("other");
    mgr.SetFocusEdit(other);
    // Drops the entries from giving "other" the focus, so that only the handover is compared
    // below: the old window loses the focus before the new one gets it.
    log.clear();
    mgr.FocusChatInput();
    EXPECT_EQ(mgr.GetFocusEdit(), chat->GetInputLine());
    EXPECT_EQ(log, (std::vector<std::string> { "other:OnKillFocus", "line1:OnSetFocus" }));

    // The focused window decides what a reset does: the first line is cleared, the second is
    // committed, and any other focus, or none, logs nothing.
    const struct {
        UIWindow* focus;
        std::vector<std::string> expected;
    } cases[] = {
        { chat->GetInputLine(), { "line1:Clear" } },
        { chat->GetSecondInputLine(), { "line2:Commit" } },
        { other, {} },
        { nullptr, {} },
    };
    for (const auto& c : cases) {
        mgr.SetFocusEdit(c.focus);
        // Cleared after the focus change, which writes entries of its own.
        log.clear();
        mgr.ResetChatInput();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(WmLinksTest, ChatWindowWithoutInputLineLeavesNoFocus)
{
    RegisterLinked(false);
    ASSERT_NE(mgr.MakeWindow(1), nullptr);
    // Something must hold the focus first; otherwise the null below would not show that
    // FocusChatInput took it away.
    mgr.SetFocusEdit(Add("other"));
    mgr.FocusChatInput();
    EXPECT_EQ(mgr.GetFocusEdit(), nullptr);
}

TEST_F(WmLinksTest, TagTextIsConvertedOnlyWhileTheChatWindowExists)
{
    // No input lines are needed here: the conversion depends on the window alone.
    RegisterLinked(false);
    EXPECT_EQ(mgr.ConvertTagText("a"), std::nullopt);
    // A static call, yet its result follows the chat window: the item's name comes back as "a" now
    // and as "(a)" once the window exists.
    EXPECT_EQ(UIWindow::MakeLinkDisplayText("<ITEM>a<INFO>1</INFO></ITEM>"), "a");
    ASSERT_NE(mgr.MakeWindow(1), nullptr);
    EXPECT_EQ(mgr.ConvertTagText("a"), "(a)");
    EXPECT_EQ(UIWindow::MakeLinkDisplayText("<ITEM>a<INFO>1</INFO></ITEM>"), "(a)");
}

TEST_F(WmLinksTest, NavigationButtonAndRouletteMark)
{
    RegisterLinked(true);
    Register({ 16 });
    mgr.PressNaviButton();
    mgr.MarkRouletteWnd();
    EXPECT_TRUE(log.empty()) << "neither window exists";

    ASSERT_NE(mgr.MakeWindow(203), nullptr);
    ASSERT_NE(mgr.MakeWindow(269), nullptr);
    // The button is passed on only when the player is not typing and the window is ready; one row
    // breaks each condition in turn.
    const struct {
        bool typing, ready, pressed;
    } cases[] = { { false, true, true }, { true, true, false }, { false, false, false } };
    for (const auto& c : cases) {
        mgr.SetChatInputActive(c.typing);
        WmLinksNaviWindow::ready = c.ready;
        log.clear();
        mgr.PressNaviButton();
        EXPECT_EQ(log, c.pressed ? std::vector<std::string> { "navi:SendMsg(6,185)" } : std::vector<std::string> {});
    }
    // Undoes the last row's false, which would otherwise carry over into later tests.
    WmLinksNaviWindow::ready = true;
    log.clear();
    mgr.MarkRouletteWnd();
    EXPECT_EQ(log, (std::vector<std::string> { "roulette:ready" }));
}

} // namespace
