// The keyboard: reading a key combination, the key-down decision, the manager's own keys
// (Escape, Enter, the arrows, Tab) and the letter shortcuts.
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "state/clientstate.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/windowmessages.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Laid out like the lParam of a Windows key message: the repeat count in the low word, the scan
// code in bits 16 to 23, and bit 30 set when the key was already down, as in 0x401E0001.
constexpr std::intptr_t kFirstPressData = 0x001E0001; // scan code 0x1E ('A'), repeat count 1

// Hook calls and window calls go into the same log, so a test can check their order and also that
// nothing else happened.
class WmKeysTest : public WmFixture {
protected:
    WmKeysTest()
    {
        g_WindowMgr = &mgr;
        // The hooks capture the fixture and read held, gameMode, playing and hotkeyActs when
        // called, so a test changes these fields without setting the hooks again.
        hooks.isKeyHeld = [this](int key) { return held.count(key) != 0; };
        hooks.isGameMode = [this] { return gameMode; };
        hooks.isReplayPlaying = [this] { return playing; };
        hooks.runHotkeyBehavior = [this](int combination) {
            log.push_back("hotkey:" + std::to_string(combination));
            return hotkeyActs;
        };
        // The modal loops' keep-alive on each turn is not one of the messages followed here.
        hooks.sendModeMsg = [this](int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
            if (message != kKeepAliveModeMsg) {
                log.push_back("mode:" + std::to_string(message));
            }
            return std::intptr_t(0);
        };
        hooks.disconnect = [this] { log.push_back("disconnect"); };
        mgr.SetHooks(hooks);
    }
    ~WmKeysTest() override
    {
        // The client state is global and one test clears this flag; without the reset it would
        // leak into later tests.
        g_clientState.m_heldOptions.canSetChatMode = true;
        g_WindowMgr = nullptr;
    }
    // Needed after a test fills in another hook, because the constructor has already handed the
    // hooks over.
    void ApplyHooks() { mgr.SetHooks(hooks); }
    WmTestWindow* Made(int id)
    {
        Register({ id });
        // The cast relies on Register making WmTestWindow objects, so it must not be used for ids
        // registered with another class.
        return static_cast<WmTestWindow*>(mgr.MakeWindow(id));
    }

    SWindowMgrHooks hooks;
    // Key codes reported as down by isKeyHeld. The key being pressed is passed separately and need
    // not be listed here.
    std::set<int> held;
    bool gameMode = true;
    bool playing = false;
    bool hotkeyActs = false;
};

TEST_F(WmKeysTest, KeyCombinationsReadTheSameWhicheverKeyCameFirst)
{
    struct Case {
        int key;
        std::set<int> held;
        std::intptr_t data;
        int result;
        int current;
        int modifier;
    };
    // Result 0 is for 27, whatever is held; 2 for 18 alone; 3 for 9 with 18 held, or for 18 or 16
    // with 9 held; 4 for the rest. Pairs among 16, 17 and 18 come out the same in either order: 18
    // with 17 and 17 with 18 both give current 17, modifier 18. Pairs with 9 keep the pressed key
    // as current.
    const Case cases[] = {
        { 27, { 16 }, 0, 0, 27, 0 },
        { 18, {}, 0, 2, 18, 0 },
        { 'A', {}, 0, 4, 'A', 0 },
        { 9, { 18 }, 0, 3, 9, 18 }, // Tab with Alt
        { 18, { 9 }, 0, 3, 18, 9 },
        { 16, { 9 }, 0, 3, 16, 9 },
        { 9, { 17 }, 0, 4, 9, 17 }, // Ctrl + Tab
        { 18, { 17 }, 0, 4, 17, 18 },
        { 17, { 18 }, 0, 4, 17, 18 },
        { 18, { 16 }, 0, 4, 16, 18 },
        { 16, { 18 }, 0, 4, 16, 18 },
        { 17, { 16 }, 0, 4, 16, 17 },
        { 'A', { 18, 17 }, 0, 4, 'A', 18 }, // Alt before Shift before Ctrl before Tab
        { 229, {}, kFirstPressData, 4, 65, 0 },
        { 229, {}, 0x00340001, 4, 190, 0 },
        { 229, {}, 0x401E0001, 4, 229, 0 }, // a repeat is not translated
        { 229, {}, 0x001E0002, 4, 229, 0 },
    };
    for (const Case& c : cases) {
        // Must be set before the call, since ReadKeyCombination learns of the other keys through
        // the isKeyHeld hook.
        held = c.held;
        EXPECT_EQ(mgr.ReadKeyCombination(c.key, c.data), c.result) << c.key;
        EXPECT_EQ(mgr.GetCurrentKey(), c.current) << c.key;
        EXPECT_EQ(mgr.GetModifierKey(), c.modifier) << c.key;
    }
}

// The keys the input method took, as the window pump gives them: read back as their own keys from
// their scan codes, but for a repeat.
TEST_F(WmKeysTest, KeysTheInputMethodTookAreReadBackFromThePumpsKeyData)
{
    plat::HeadlessWindow window(plat::WindowOptions {});
    // Builds an ordinary key-down event and then changes its kind, so that the key code and the
    // repeat flag stay as given.
    const auto taken = [](int virtualKey, bool repeat) {
        plat::InputEvent event = plat::InputEvent::Key(true, virtualKey, repeat);
        event.kind = plat::InputEvent::Kind::KeyTaken;
        return event;
    };
    struct Case {
        plat::InputEvent event;
        int current;
    };
    const Case cases[] = {
        { taken('Q', false), 'Q' },
        { taken('M', false), 'M' },
        { taken(plat::VK_OEM_PERIOD, false), plat::VK_OEM_PERIOD },
        { taken('M', true), 229 },
    };
    for (const Case& c : cases) {
        window.Replay({ c.event });
        plat::WindowMessage message;
        ASSERT_TRUE(window.PeekMessage(message)) << c.current;
        // 229 is the Windows code for a key the input method has processed. The real key survives
        // only in the scan code in lParam, which is why both values go to ReadKeyCombination.
        ASSERT_EQ(message.wParam, std::uintptr_t { 229 });
        mgr.ReadKeyCombination(int(message.wParam), message.lParam);
        EXPECT_EQ(mgr.GetCurrentKey(), c.current);
        // Empties the queue, so that the next case's first PeekMessage returns its own key and not
        // something left over from this one.
        while (window.PeekMessage(message)) {
        }
    }
}

TEST_F(WmKeysTest, TypedLettersAreTextAndModifiedOnesAreHotkeys)
{
    WmTestWindow* form = Add("form");
    WmTestWindow* edit = AddChild(form, "edit", 5, 5, 50, 20);
    edit->editable = true;
    struct Case {
        bool focus;
        std::set<int> held;
        bool firstPress;
        bool isText;
        bool hotkeyAsked;
    };
    const Case cases[] = {
        { true, {}, true, true, false },
        { true, { 17 }, true, true, true }, // looked up; typed as well when no hotkey acts
        { true, { 16 }, true, true, false }, // Shift + letter is never a hotkey under text focus
        { false, {}, true, false, true },
        { false, {}, false, false, false }, // a repeat reaches only the manager's own keys
    };
    for (const Case& c : cases) {
        // The focus is changed before the log is cleared, which keeps its calls and the previous
        // case's hotkey entries out of the checks.
        mgr.SetFocusEdit(c.focus ? edit : nullptr);
        held = c.held;
        log.clear();
        // False in all five cases, even where the hotkey is asked, because hotkeyActs is still
        // false.
        EXPECT_FALSE(mgr.OnKeyDown('A', kFirstPressData, c.firstPress));
        EXPECT_EQ(mgr.IsKeyText(), c.isText) << c.focus << c.held.size() << c.firstPress;
        EXPECT_EQ(Entries("hotkey:").size(), c.hotkeyAsked ? 1u : 0u) << c.focus << c.held.size();
    }
    // A hotkey that acts under text focus: the character that follows is not typed.
    mgr.SetFocusEdit(edit);
    held = { 17 };
    hotkeyActs = true;
    EXPECT_TRUE(mgr.OnKeyDown('A', kFirstPressData, true));
    EXPECT_FALSE(mgr.IsKeyText());
    EXPECT_EQ(g_clientState.m_lastKeyPressed, 'A');

    // The login mode: no hotkey is looked up, and every key may be typed.
    gameMode = false;
    // Key 17 is still held and hotkeyActs is still true, so an empty log shows that the lookup
    // itself is skipped.
    log.clear();
    mgr.OnKeyDown('B', kFirstPressData, true);
    EXPECT_TRUE(mgr.IsKeyText());
    EXPECT_TRUE(Entries("hotkey:").empty());
}

TEST_F(WmKeysTest, EscapeTogglesTheMenuAndClosesOneWindowPerPress)
{
    Register({ 155, 16, 48 });
    // The first press makes window 155 and the second removes it, which leaves the manager ready
    // for the part about closing other windows.
    mgr.OnKeyDown(27, 0x00010001, true);
    ASSERT_NE(mgr.GetSlot(155), nullptr);
    mgr.OnKeyDown(27, 0x00010001, true);
    EXPECT_EQ(mgr.GetSlot(155), nullptr);

    UIWindow* say = mgr.MakeWindow(16);
    UIWindow* quit = mgr.MakeWindow(48);
    ASSERT_TRUE(say && quit);
    mgr.OnKeyDown(27, 0x00010001, true);
    // Bit 30 and the false firstPress both mark a repeat. Only the press before it counts: it
    // closes 48, made last, and 16 stays.
    mgr.OnKeyDown(27, 0x40010001, false); // held: repeats close nothing
    EXPECT_EQ(mgr.GetSlot(48), nullptr);
    EXPECT_EQ(mgr.GetSlot(16), say);
}

TEST_F(WmKeysTest, EscapeEndsTheAwayRepliesOnlyWhileTheAutoReplyWindowIsOpen)
{
    g_clientState.m_play.awayReply = 1;
    // Without window 116 Escape leaves the value at 1; once that window exists, the same call sets
    // it to 0.
    mgr.OnEscapeKey();
    EXPECT_EQ(g_clientState.m_play.awayReply, 1);
    ASSERT_NE(Made(116), nullptr);
    mgr.OnEscapeKey();
    EXPECT_EQ(g_clientState.m_play.awayReply, 0);
}

TEST_F(WmKeysTest, EscapePressesTheCancelButtonOfShopsButNotInPlayback)
{
    WmTestWindow* shop = Made(41);
    ASSERT_NE(shop, nullptr);
    log.clear();
    mgr.OnEscapeKey();
    playing = true;
    // Adds nothing in playback, so the single logged message comes from the first call. That
    // message does not close the shop by itself: its slot is still filled.
    mgr.OnEscapeKey();
    EXPECT_EQ(Entries(shop->Name()), std::vector<std::string> { shop->Name() + ":SendMsg(6,168)" });
    EXPECT_EQ(mgr.GetSlot(41), shop);
}

// A logging window that also offers the chat interface. Only LayoutInput leaves a log entry; input
// stays null until the test attaches a child.
class WmKeysChat : public WmTestWindow, public IChatWindow {
public:
    WmKeysChat(std::vector<std::string>& log)
        : WmTestWindow(log, "chat")
    {
    }
    UIWindow* GetInputLine() const override { return input; }
    UIWindow* GetSecondInputLine() const override { return nullptr; }
    void ClearInputLine() override { }
    void CommitSecondInputLine() override { }
    void LayoutInput() override { Note("LayoutInput"); }
    UIWindow* input = nullptr;
};

TEST_F(WmKeysTest, EscapeClosesTheChatInputFirstWhenEnterOpensIt)
{
    // The factory lambda has no captures, so it reaches the fixture's log through a static
    // pointer, which must be set before MakeWindow runs.
    static std::vector<std::string>* chatLog = nullptr;
    chatLog = &log;
    mgr.RegisterWindowClass(1, { [](int) -> UIWindow* { return new WmKeysChat(*chatLog); } });
    auto* chat = static_cast<WmKeysChat*>(mgr.MakeWindow(1));
    ASSERT_NE(chat, nullptr);
    chat->input = AddChild(chat, "input", 5, 5, 50, 20);
    mgr.SetFocusEdit(chat->input);
    // Enter from the chat input is left to the hotkey that opens and closes the input.
    EXPECT_FALSE(mgr.OnEnterKey());
    // A second window that Escape could close, to show which of the two it handles first.
    WmTestWindow* other = Made(48);
    ASSERT_NE(other, nullptr);
    mgr.SetChatInputActive(true);
    log.clear();
    mgr.OnEscapeKey();
    EXPECT_FALSE(mgr.IsChatInputActive());
    // Comparing the whole log proves that the press only laid out the chat input and sent nothing
    // to window 48.
    EXPECT_EQ(log, std::vector<std::string> { "chat:LayoutInput" });
    EXPECT_EQ(mgr.GetSlot(48), other);

    // With the flag off, Escape leaves the chat input active and goes on to close window 48.
    g_clientState.m_heldOptions.canSetChatMode = false;
    mgr.SetChatInputActive(true);
    mgr.OnEscapeKey();
    EXPECT_TRUE(mgr.IsChatInputActive());
    EXPECT_EQ(mgr.GetSlot(48), nullptr);
}

TEST_F(WmKeysTest, EscapeInTheLoginModeAsksBeforeQuitting)
{
    gameMode = false;
    int answer = UIMessageBox::kNoButton;
    // Answers the box from inside its modal loop, since the test cannot act until OnEscapeKey
    // returns. The answer is captured by reference, so assigning it later changes the button for
    // the next call. When there is no such box, the cast gives null and the frame does nothing.
    hooks.runModeFrame = [&] {
        if (auto* box = dynamic_cast<UIMessageBox*>(mgr.GetCurrentMsgBox())) {
            box->SendMsg(nullptr, 6, answer, 0, 0, 0);
        }
        return true;
    };
    ApplyHooks();
    log.clear();
    mgr.OnEscapeKey();
    // The No answer must leave no trace: neither a mode message nor a disconnect.
    EXPECT_TRUE(Entries("mode:").empty());
    EXPECT_TRUE(Entries("disconnect").empty());
    answer = UIMessageBox::kYesButton;
    mgr.OnEscapeKey();
    EXPECT_EQ(Entries("disconnect").size(), 1u);
    EXPECT_EQ(Entries("mode:"), std::vector<std::string> { "mode:2" });
}

TEST_F(WmKeysTest, EnterAndArrowsReachTheFirstWindowThatTakesThem)
{
    WmTestWindow* say = Made(16);
    WmTestWindow* choose = Made(17);
    ASSERT_TRUE(say && choose);
    log.clear();
    // Both windows are open, but 17, made last, takes all three keys: up is sent as 18, down as 19
    // and Enter as 0.
    mgr.OnUpKey();
    mgr.OnDownKey();
    EXPECT_TRUE(mgr.OnEnterKey());
    EXPECT_EQ(log,
        (std::vector<std::string> { choose->Name() + ":SendMsg(18,0)", choose->Name() + ":SendMsg(19,0)",
            choose->Name() + ":SendMsg(0,0)" }));
    playing = true;
    EXPECT_FALSE(mgr.OnEnterKey());
    playing = false;

    // Without any of them, the frame windows hear of the arrow.
    mgr.RemoveAllWindows();
    WmTestWindow* frame = Add("frame");
    frame->frame = true;
    Add("plain");
    log.clear();
    // Left is sent as 20 and reaches only the window marked as a frame. Enter has no such fallback
    // and reports false.
    mgr.OnLeftKey();
    EXPECT_EQ(log, std::vector<std::string> { "frame:SendMsg(20,0)" });
    EXPECT_FALSE(mgr.OnEnterKey());
}

TEST_F(WmKeysTest, TabMovesAmongTheEditableSiblingsAndWraps)
{
    WmTestWindow* form = Add("form");
    WmTestWindow* first = AddChild(form, "first", 5, 5, 50, 20);
    AddChild(form, "label", 5, 30, 50, 20);
    WmTestWindow* last = AddChild(form, "last", 5, 55, 50, 20);
    first->editable = true;
    last->editable = true;
    mgr.HandleDefaultKey(9, true);
    EXPECT_EQ(mgr.GetFocusEdit(), first); // no focus: RestoreFocus
    mgr.HandleDefaultKey(9, true);
    EXPECT_EQ(mgr.GetFocusEdit(), last);
    mgr.HandleDefaultKey(9, true);
    EXPECT_EQ(mgr.GetFocusEdit(), first);
    // Key 16 held reverses the direction: from first it wraps back to last, then steps to first
    // again, skipping the label that is not editable.
    held = { 16 };
    mgr.HandleDefaultKey(9, true);
    EXPECT_EQ(mgr.GetFocusEdit(), last);
    mgr.HandleDefaultKey(9, true);
    EXPECT_EQ(mgr.GetFocusEdit(), first);
}

TEST_F(WmKeysTest, LetterShortcutsNeedTheSwitchesAndAPlainFirstPress)
{
    WmTestWindow* bar = Made(36);
    ASSERT_NE(bar, nullptr);
    g_clientState.m_letterShortcutOn = 1;
    g_clientState.m_letterShortcutBlocked = 0;
    log.clear();
    // The calls report false even when they send a message, so the bar's log is the real check.
    // 'Q' sends 0, 'L' and 190 both send 8, '<' sends 7 and 's' sends 1; the repeat and the
    // blocked press send nothing.
    EXPECT_FALSE(mgr.HandleLetterShortcut('Q', 0x00100001));
    EXPECT_FALSE(mgr.HandleLetterShortcut('L', 0x00260001));
    EXPECT_FALSE(mgr.HandleLetterShortcut(190, 0x00340001));
    EXPECT_FALSE(mgr.HandleLetterShortcut('Q', 0x40100001)); // a repeat
    EXPECT_FALSE(mgr.HandleLetterShortcutChar('<', 0));
    EXPECT_FALSE(mgr.HandleLetterShortcutChar('s', 0));
    g_clientState.m_letterShortcutBlocked = 1;
    EXPECT_FALSE(mgr.HandleLetterShortcut('Q', 0x00100001));
    // The fixture does not restore these two global switches, so the test sets them back itself.
    g_clientState.m_letterShortcutOn = 0;
    g_clientState.m_letterShortcutBlocked = 0;
    EXPECT_EQ(Entries(bar->Name()),
        (std::vector<std::string> { bar->Name() + ":SendMsg(41,0)", bar->Name() + ":SendMsg(41,8)",
            bar->Name() + ":SendMsg(41,8)", bar->Name() + ":SendMsg(41,7)", bar->Name() + ":SendMsg(41,1)" }));
}

} // namespace
