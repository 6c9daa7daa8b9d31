/*
 * Drives the window procedure and its neighbours without a real window system and checks what
 * reaches each reader. Input takes one of two paths: a test either hands a message straight to
 * WndProc, or queues events on a headless window and lets PumpMainWindow turn them into messages.
 * The fakes for window input, text input and the client link write down the calls they get, and
 * the expectations compare those records, order included. The fixture installs the fakes in
 * process-wide slots before each of its tests and takes them out afterwards. The last parts check
 * the start position of the main window, the wait for pending saves and the mouse clip.
 */
#include "3dlib/3ddevice.h"
#include "app/mainwindow.h"
#include "app/savewait.h"
#include "app/wndproc.h"
#include "appbase/appstate.h"
#include "appbase/mouse.h"
#include "appbase/mouseclip.h"
#include "appbase/windowinput.h"
#include "platform/device3d_headless.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "support/manualclock.h"
#include "support/quitpagescope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds a message for a direct WndProc call, which goes round the window's queue and the pump.
// Parameters a test leaves out are 0.
plat::WindowMessage Message(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
{
    plat::WindowMessage message;
    message.id = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

// Stands in for the window side. Most calls add one line to a single log, so a test can check the
// order between different calls as well as the calls themselves. The public flags are the answers
// a test chooses for the questions WndProc asks.
class CRecordingWindowInput final : public IWindowInput {
public:
    void ShowCandidates(const std::vector<std::string>& candidates, int selected) override
    {
        // The log line carries just the selection, so the list is kept apart for tests that check
        // its length and entries.
        shownCandidates = candidates;
        log.push_back("candidates, " + std::to_string(selected) + " selected");
    }
    void HideCandidates() override { log.push_back("hide candidates"); }
    void ShowComposition(const std::string& text) override { log.push_back("composition " + text); }
    void HideComposition() override { log.push_back("hide composition"); }
    bool HasFocusEdit() const override { return focusEdit; }
    void ShowReading() override { log.push_back("reading"); }
    void HideReading() override { log.push_back("hide reading"); }
    bool HasVideoWindow() const override { return false; }
    void SendKeyToVideoWindow(std::uintptr_t) override { }
    bool OnKeyDown(std::uintptr_t key, std::intptr_t, bool firstPress) override
    {
        // The key is logged as a decimal number: 'A' appears as 65 and VK_PROCESSKEY as 229.
        log.push_back("window key " + std::to_string(key) + (firstPress ? " first" : " repeat"));
        // True means the key is used up, and then neither the focused edit nor the text input may
        // see it.
        return consumeKeys;
    }
    bool IsKeyboardInputOn() const override { return true; }
    void ResetChatEdits() override { log.push_back("reset chat"); }
    bool IsChatEditFocused() const override { return false; }
    bool OnSlotKey(std::uintptr_t, std::intptr_t) override { return false; }
    std::optional<std::intptr_t> SendKeyToFocusEdit(std::uintptr_t, std::intptr_t) override
    {
        log.push_back("focus edit");
        // This is a present result of 0, which differs from an empty optional.
        return 0;
    }
    bool IsSlotKeyChatMode() const override { return false; }
    bool HasBrowserWindow() const override { return browserOpen; }

    std::vector<std::string> log;
    std::vector<std::string> shownCandidates;
    bool consumeKeys = false;
    bool focusEdit = false;
    bool browserOpen = false;
};

// Stands in for the input method. It claims composition messages and reports whatever candidates,
// selection and text the test has put in its fields.
class CImeTextInput final : public ITextInput {
public:
    bool HandleImeMessage(const plat::WindowMessage& message, std::intptr_t& result) override
    {
        // An arbitrary value that is easy to recognise: when WndProc returns 7, the input method's
        // own result was passed through.
        result = 7;
        return message.id == plat::WM_IME_COMPOSITION;
    }
    int GetCandidateCount() const override { return candidates; }
    int GetCandidateSelection() const override { return selection; }
    std::string GetCandidate(int index) const override { return "c" + std::to_string(index); }
    // The length follows from the keys added, so the reading is empty until AddReadingKey has been
    // called.
    int GetReadingLength() const override { return static_cast<int>(readingKeys.size()); }
    void AddReadingKey(int virtualKey) override { readingKeys.push_back(virtualKey); }
    const std::string& GetCompositionText() const override { return composition; }
    void OnChar(std::uintptr_t, std::intptr_t) override { }
    void OnKeyDown(std::uintptr_t key, std::intptr_t) override { keys.push_back(static_cast<int>(key)); }

    int candidates = 0;
    int selection = 0;
    std::string composition;
    std::vector<int> keys;
    std::vector<int> readingKeys;
};

// Stands in for the client link, with a hotkey table that can be read back and a record of the
// packets sent and the held keys released.
class CRecordingClient final : public IClientLink {
public:
    int GetServiceType() const override { return 0; }
    bool IsMouseExclusive() const override { return mouseExclusive; }
    std::string GetHomePage() const override { return ""; }
    void ReleaseHeldHotkey() override { ++releases; }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> GetHotkeyState(int key) const override
    {
        const auto it = hotkeys.find(key);
        // A key without an entry gives no value, which is not the same as an entry that holds { 0,
        // 0 }.
        return it == hotkeys.end() ? std::nullopt : std::optional(it->second);
    }
    void SetHotkeyState(int key, std::pair<std::uint32_t, std::uint32_t> value) override { hotkeys[key] = value; }
    bool mouseExclusive = false;
    bool SendPacket(std::span<const std::uint8_t> bytes) override
    {
        // The span does not own its bytes, so they are copied for the test to read after the call.
        packets.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

    std::map<int, std::pair<std::uint32_t, std::uint32_t>> hotkeys;
    std::vector<std::vector<std::uint8_t>> packets;
    int releases = 0;
};

// A window that writes down the left button's calls it gets, in its own coordinates.
class CClickLogWindow final : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override { Note("down", x, y); }
    void OnLBtnDblClk(int x, int y) override { Note("double", x, y); }
    void OnLBtnUp(int x, int y) override { Note("up", x, y); }
    void OnMouseMove(int x, int y) override { Note("move", x, y); }

    std::vector<std::string> calls;

private:
    void Note(const char* what, int x, int y)
    {
        // A press at 50,50 is kept as "down 50,50", the form the expected lists use.
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// Shares the fakes and the headless window among the tests. The global slots hold plain pointers
// to this object's members, so they have to be emptied before the members are destroyed.
class WndProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh state keeps the activity, quit and restore flags of one test out of the next.
        g_app = SAppState {};
        SetWindowInput(&windowInput);
        SetTextInput(&textInput);
        SetClientLink(&client);
    }
    void TearDown() override
    {
        // The window itself lives until the fixture is destroyed, after TearDown, so the global
        // pointer is cleared first.
        SetMainWindow(nullptr);
        SetWindowInput(nullptr);
        SetTextInput(nullptr);
        SetClientLink(nullptr);
        g_app = SAppState {};
    }
    // Can be called again within a test to change the mode. The assignment destroys the earlier
    // window, so the main window pointer has to be set anew each time.
    void UseWindow(bool fullScreen)
    {
        plat::WindowOptions options;
        options.fullScreen = fullScreen;
        window = std::make_unique<plat::HeadlessWindow>(options);
        SetMainWindow(window.get());
    }

    // The 3-D device over the window, recording what it presents; null when it cannot be made.
    plat::HeadlessDevice3D* UseHeadlessDevice()
    {
        // The factory captures this fixture, so a test that calls this method must clear the
        // factory before it ends.
        g_3dDevice.SetDeviceFactory([this](plat::Window&, int width, int height, std::string*) {
            auto made = std::make_unique<plat::HeadlessDevice3D>(width, height);
            // The plain pointer is taken before ownership leaves with the return value. It is good
            // until the device is released.
            device = made.get();
            return made;
        });
        const SDeviceGuid guid {};
        // The factory fills in the device pointer during Init, and the conditional reads it after
        // Init has returned.
        return g_3dDevice.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer) == kD3dOk ? device : nullptr;
    }

    CRecordingWindowInput windowInput;
    CImeTextInput textInput;
    CRecordingClient client;
    std::unique_ptr<plat::HeadlessWindow> window;
    plat::HeadlessDevice3D* device = nullptr;
};

// The empty result: WndProc gave no answer of its own. The command table sets it against 0, which
// means the message was swallowed.
constexpr std::optional<std::intptr_t> kDefault = std::nullopt;

} // namespace

// Closing the window is quitting: the service of type 11 shows its page then too.
TEST_F(WndProcTest, ClosingTheWindowOpensTheServicePageOfServiceEleven)
{
    // The scope has to stand before the close message is sent, as it supplies the service type and
    // collects the opened pages.
    const QuitPageScope page([] { return 11; });
    EXPECT_EQ(WndProc(Message(plat::WM_CLOSE)), 0);
    EXPECT_EQ(page.OpenedPages(), std::vector<std::string> { QuitPageScope::kPage });
}

// Runs one table in both modes. Minimise, move and restore are swallowed in full screen alone,
// close passes in both, and the last two rows are swallowed in both.
TEST_F(WndProcTest, SystemCommandsAreSwallowedInFullScreenOnly)
{
    struct SCase {
        std::uintptr_t command;
        std::intptr_t lParam;
        std::optional<std::intptr_t> windowed;
        std::optional<std::intptr_t> fullScreen;
    };
    // The system uses the low four bits of a command for itself, so SC_MOVE | 2 must still count
    // as SC_MOVE. For SC_KEYMENU the lParam decides: 0x20, the space of Alt+Space, passes, while 0
    // is swallowed.
    const SCase cases[] = {
        { SC_MINIMIZE, 0, kDefault, 0 },
        { SC_MOVE | 2, 0, kDefault, 0 },
        { SC_RESTORE, 0, kDefault, 0 },
        { SC_CLOSE, 0, kDefault, kDefault },
        { SC_KEYMENU, 0x20, kDefault, kDefault },
        { SC_KEYMENU, 0, 0, 0 },
        { 0xF180, 0, 0, 0 },
    };
    for (bool fullScreen : { false, true }) {
        UseWindow(fullScreen);
        for (const SCase& c : cases) {
            // The comparison is between optionals, so an empty result does not pass for a 0.
            EXPECT_EQ(WndProc(Message(WM_SYSCOMMAND, c.command, c.lParam)), fullScreen ? c.fullScreen : c.windowed)
                << std::hex << c.command << " full screen " << fullScreen;
        }
    }
}

// Both presses go through one pump call. The third argument of the second Key marks it as a
// repeat, which must arrive as the cleared first-press flag.
TEST_F(WndProcTest, KeyDownReachesTheWindowManagerWithItsFirstPressFlagThenTheTextInput)
{
    UseWindow(false);
    window->Inject(plat::InputEvent::Key(true, 'A'));
    window->Inject(plat::InputEvent::Key(true, 'A', true));
    PumpMainWindow();
    const std::vector<std::string> expected
        = { "window key 65 first", "focus edit", "window key 65 repeat", "focus edit" };
    EXPECT_EQ(windowInput.log, expected);
    EXPECT_EQ(textInput.keys, (std::vector<int> { 'A', 'A' }));

    windowInput.log.clear();
    // Once the window side takes the key, the chain stops there: no "focus edit" follows, and the
    // text input still holds the two earlier keys.
    windowInput.consumeKeys = true;
    window->Inject(plat::InputEvent::Key(true, 'B'));
    PumpMainWindow();
    EXPECT_EQ(windowInput.log, std::vector<std::string> { "window key 66 first" });
    EXPECT_EQ(textInput.keys.size(), 2u);
}

// A key-up ends a held skill key. A key let go while Alt is held is a system key, which does not;
// Alt let go after it is a plain key-up again, which does.
TEST_F(WndProcTest, LettingAltGoAfterAnAltKeyEndsTheHeldKey)
{
    UseWindow(false);
    struct SStep {
        plat::InputEvent event;
        // The running total after the step, not the number of releases the step itself causes.
        int releases;
    };
    const SStep steps[] = {
        { plat::InputEvent::Key(true, plat::VK_LMENU), 0 },
        { plat::InputEvent::Key(true, '1'), 0 },
        { plat::InputEvent::Key(false, '1'), 0 },
        { plat::InputEvent::Key(false, plat::VK_LMENU), 1 },
        { plat::InputEvent::Key(true, '2'), 1 },
        { plat::InputEvent::Key(false, '2'), 2 },
    };
    // The steps depend on each other, since Alt stays down from the first to the fourth. Pumping
    // after each one ties a release to the event that caused it.
    for (const SStep& step : steps) {
        window->Inject(step.event);
        PumpMainWindow();
        EXPECT_EQ(client.releases, step.releases)
            << step.event.virtualKey << (step.event.kind == plat::InputEvent::Kind::KeyUp ? " up" : " down");
    }
}

TEST_F(WndProcTest, AKeyTheInputMethodTookGivesTheTextInputItsRealKeyAndRunsAsProcessed)
{
    UseWindow(false);
    plat::InputEvent taken = plat::InputEvent::Key(true, 'Q');
    // Key makes a plain key-down, and changing its kind marks it as taken by the input method
    // while it keeps 'Q' as its real key.
    taken.kind = plat::InputEvent::Kind::KeyTaken;
    window->Inject(taken);
    window->Inject(plat::InputEvent::Key(true, 'A'));
    PumpMainWindow();
    EXPECT_EQ(textInput.readingKeys, std::vector<int> { 'Q' }) << "only the taken key, and its real key";
    // The taken key is first added to the reading and then runs on as 229, the code of a processed
    // key. The plain 'A' after it leaves the reading alone.
    EXPECT_EQ(windowInput.log,
        (std::vector<std::string> {
            "reading", "window key 229 first", "focus edit", "window key 65 first", "focus edit" }));
    EXPECT_EQ(textInput.keys, (std::vector<int> { plat::VK_PROCESSKEY, 'A' }));
}

TEST_F(WndProcTest, ImeNotificationsUpdateTheInputMethodWindows)
{
    textInput.candidates = 20;
    textInput.selection = 11;
    textInput.composition = "ab";
    EXPECT_EQ(WndProc(Message(plat::WM_IME_COMPOSITION)), 7);
    // The window side pages the whole list (the candidate page's own tests).
    ASSERT_EQ(windowInput.shownCandidates.size(), 20u);
    // Index 19 is the last of the 20 candidates, so the list was passed on uncut.
    EXPECT_EQ(windowInput.shownCandidates[19], "c19");
    EXPECT_EQ(
        windowInput.log, (std::vector<std::string> { "candidates, 11 selected", "composition ab", "hide reading" }));

    // An edit control with the focus shows the composition itself.
    windowInput.log.clear();
    windowInput.focusEdit = true;
    WndProc(Message(plat::WM_IME_COMPOSITION));
    // Entry 1 is the composition's place in the log, after the candidates.
    EXPECT_EQ(windowInput.log[1], "hide composition");

    windowInput.log.clear();
    windowInput.focusEdit = false;
    textInput.candidates = 0;
    textInput.composition.clear();
    WndProc(Message(plat::WM_IME_COMPOSITION));
    // With no candidates, text or reading keys, each of the three displays is hidden rather than
    // shown empty.
    EXPECT_EQ(windowInput.log, (std::vector<std::string> { "hide candidates", "hide composition", "hide reading" }));
}

TEST_F(WndProcTest, GoingToTheBackgroundEndsAHeldHotkey)
{
    UseWindow(false);
    // A pair other than { 0, 0 } marks a hotkey as held, which gives the deactivation something to
    // end.
    client.hotkeys[kHeldHotkeyEntry] = { 5, 9 };
    SetAppActive(false);
    ASSERT_EQ(client.packets.size(), 1u);
    EXPECT_EQ(client.packets[0], (std::vector<std::uint8_t> { 0x11, 0x0B, 0xF4, 0x07 }));
    // The cleared entry is what keeps the second deactivation from sending the packet again.
    EXPECT_EQ(client.hotkeys[kHeldHotkeyEntry], (std::pair<std::uint32_t, std::uint32_t> { 0, 0 }));
    SetAppActive(false); // nothing held any more
    EXPECT_EQ(client.packets.size(), 1u);
    EXPECT_FALSE(g_app.active);
}

// Activation, the pointer leaving and entering, the wheel and a move of the window, as the
// window system reports them, through the pump to the window procedure's readers.
TEST_F(WndProcTest, TheWindowSystemsReportsReachTheirReaders)
{
    using K = plat::InputEvent::Kind;
    UseWindow(true);
    // Switched on first, so that the later false can come from the lost focus alone.
    g_mouse.SetActive(true);
    window->Replay({ plat::InputEvent::Of(K::FocusLost) });
    PumpMainWindow();
    EXPECT_FALSE(g_app.active);
    EXPECT_FALSE(g_mouse.IsActive());
    EXPECT_TRUE(window->IsMinimized());
    window->Replay({ plat::InputEvent::Of(K::FocusGained) });
    PumpMainWindow();
    EXPECT_TRUE(g_app.active);
    EXPECT_TRUE(g_mouse.IsActive());
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(g_app.restoreNeeded);

    UseWindow(false);
    window->Replay({ plat::InputEvent::Of(K::PointerLeft) });
    PumpMainWindow();
    EXPECT_TRUE(window->IsCursorShown());
    // Outside the window the pointer is parked at -100, off the screen, so that it rests on
    // nothing there.
    EXPECT_EQ(g_mouse.GetX(), -100);
    window->Replay({ plat::InputEvent::Of(K::PointerEntered) });
    PumpMainWindow();
    EXPECT_FALSE(window->IsCursorShown());

    window->Replay({ plat::InputEvent::WheelTurn(-plat::WHEEL_DELTA, 300, 200) });
    PumpMainWindow();
    // The wheel turn is read after Update, which makes it part of the mouse's state for the frame.
    g_mouse.Update();
    EXPECT_EQ(g_mouse.GetWheel(), -plat::WHEEL_DELTA);

    ASSERT_NE(UseHeadlessDevice(), nullptr);
    // The focus gained above left the game active, and an active game does not present on a move.
    g_app.active = false;
    window->Replay({ plat::InputEvent::Pointer(K::Moved, 30, 40) });
    PumpMainWindow();
    EXPECT_EQ(device->Presents(), 1) << "a window in the background shows its last frame where it now is";
    // The device and the factory belong to this fixture, while g_3dDevice outlives it, so both are
    // dropped here.
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

TEST_F(WndProcTest, ActivationCloseAndCursor)
{
    UseWindow(true);
    g_mouse.SetActive(true);
    // Sends the pair in the system's order, WM_NCACTIVATE before WM_ACTIVATE. The first changes
    // the active flag, and the second goes with the mouse and the minimising.
    WndProc(Message(plat::WM_NCACTIVATE, 0));
    EXPECT_EQ(WndProc(Message(plat::WM_ACTIVATE, plat::WA_INACTIVE)), 1);
    EXPECT_FALSE(g_mouse.IsActive());
    EXPECT_TRUE(window->IsMinimized());
    WndProc(Message(plat::WM_NCACTIVATE, 1));
    // Checked before WM_ACTIVATE is sent, so the flag is known to come from WM_NCACTIVATE.
    EXPECT_TRUE(g_app.active);
    WndProc(Message(plat::WM_ACTIVATE, plat::WA_ACTIVE));
    EXPECT_TRUE(g_mouse.IsActive());
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(g_app.restoreNeeded);

    // In full screen the keyboard may go to a game browser's window over it: the game stays.
    windowInput.browserOpen = true;
    WndProc(Message(plat::WM_NCACTIVATE, 0));
    WndProc(Message(plat::WM_ACTIVATE, plat::WA_INACTIVE));
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(g_app.active);
    windowInput.browserOpen = false;

    UseWindow(false);
    // The low word of lParam is the hit-test code. HTNOWHERE counts as outside, so the system
    // cursor shows, and HTCLIENT hides it again.
    WndProc(Message(plat::WM_SETCURSOR, 0, plat::MakeLParam(plat::HTNOWHERE, 0)));
    EXPECT_TRUE(window->IsCursorShown());
    EXPECT_EQ(g_mouse.GetX(), -100);
    WndProc(Message(plat::WM_SETCURSOR, 0, plat::MakeLParam(plat::HTCLIENT, 0)));
    EXPECT_FALSE(window->IsCursorShown());

    // Static, because the hook is a lambda without captures. It is set to 0 separately, as the
    // initialiser of a static does not run again when the test is repeated in one process.
    static int saves;
    saves = 0;
    SetQuitSaveHook([](bool) { ++saves; });
    EXPECT_EQ(WndProc(Message(plat::WM_CLOSE)), 0);
    SetQuitSaveHook(nullptr);
    EXPECT_TRUE(g_app.quitRequested);
    EXPECT_EQ(saves, 1);
}

// The player's input through the window's messages, the mouse and the window manager to a
// window, where every frame takes longer than the double-click time: whatever came within one
// frame reaches the window as the player made it.
TEST_F(WndProcTest, ClicksMadeWithinOneSlowFrameReachTheWindowAsMade)
{
    using K = plat::InputEvent::Kind;
    using plat::InputEvent;
    UseWindow(false);
    ManualClock clock { 5000 };
    ScopedClock scoped { clock };
    UIWindowMgr mgr;
    SetUIHost(&mgr);
    mgr.SetScreenSize(800, 600);
    auto* target = new CClickLogWindow;
    target->Create(100, 100);
    // The qualified name calls the base class's Move itself, without virtual dispatch. The
    // window's corner is then at 100,100, the offset between the events and the expected calls.
    target->UIWindow::Move(100, 100);
    ASSERT_TRUE(mgr.AddWindow(target));
    // The mouse is global, so button states from earlier tests are cleared before the first click.
    g_mouse.ResetButtons();
    g_mouse.SetActive(true);

    struct SCase {
        const char* what;
        std::vector<InputEvent> events;
        std::vector<std::string> calls;
    };
    // A click at 150,150 must arrive as 50,50. In the drag, the moves to 140,150 and 160,170 fall
    // together into one "move 60,70", the last position, while no press or release is lost. The
    // second press counts as a double click although the frames are slow.
    const std::vector<SCase> cases = {
        { "a click",
            { InputEvent::Pointer(K::MouseMove, 150, 150), InputEvent::Pointer(K::ButtonDown, 150, 150),
                InputEvent::Pointer(K::ButtonUp, 150, 150) },
            { "down 50,50", "move 50,50", "up 50,50" } },
        { "a double click",
            { InputEvent::Pointer(K::MouseMove, 120, 130), InputEvent::Pointer(K::ButtonDown, 120, 130),
                InputEvent::Pointer(K::ButtonUp, 120, 130), InputEvent::Pointer(K::ButtonDown, 120, 130),
                InputEvent::Pointer(K::ButtonUp, 120, 130) },
            { "down 20,30", "move 20,30", "up 20,30", "double 20,30", "up 20,30" } },
        { "a click and a drag",
            { InputEvent::Pointer(K::MouseMove, 110, 110), InputEvent::Pointer(K::ButtonDown, 110, 110),
                InputEvent::Pointer(K::ButtonUp, 110, 110), InputEvent::Pointer(K::ButtonDown, 110, 110),
                InputEvent::Pointer(K::MouseMove, 140, 150), InputEvent::Pointer(K::MouseMove, 160, 170),
                InputEvent::Pointer(K::ButtonUp, 160, 170) },
            { "down 10,10", "move 10,10", "up 10,10", "double 10,10", "move 60,70", "up 60,70" } },
    };
    for (const SCase& c : cases) {
        target->calls.clear();
        std::vector<InputEvent> script = c.events;
        // The end mark puts all the events before it into one frame.
        script.push_back(InputEvent::Of(K::FrameEnd));
        window->Replay(script);
        // Eight frames leave room for calls handed out over several frames; the longest list has
        // six. They also put 5600 ms between two cases, so a click cannot pair with one from the
        // case before.
        for (int frame = 0; frame < 8; ++frame) {
            PumpMainWindow();
            clock.AdvanceMs(700);
            g_mouse.Update();
            mgr.OnProcess();
        }
        EXPECT_EQ(target->calls, c.calls) << c.what;
    }
    // The manager is a local object, so the global host pointer must be cleared before it goes.
    SetUIHost(nullptr);
}

TEST(MainWindowPosition, SavedCentredAndClamped)
{
    const plat::WindowSize desktop { 1920, 1080 };
    SWindowPlacement placement;
    // (1920 - 1024) / 2 = 448, so a width of 1024 is assumed when none is saved.
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 448); // centred: no saved size
    placement.oldScreenWidth = 1024;
    placement.oldScreenHeight = 768;
    placement.savedX = 100;
    placement.savedY = 50;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 100);
    EXPECT_EQ(MainWindowPosition(placement, desktop).y, 50);
    // 1500 + 1024 goes past 1920, so x falls back to the centred 448. The negative y is raised to
    // 0 instead of being centred, which would give 156.
    placement.savedX = 1500; // off the desktop after a change of resolution
    placement.savedY = -20;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 448);
    EXPECT_EQ(MainWindowPosition(placement, desktop).y, 0);
    // Centring would give (800 - 1024) / 2 = -112, which is held at 0 to keep the left edge on the
    // desktop.
    EXPECT_EQ(MainWindowPosition(placement, { 800, 600 }).x, 0); // larger than the desktop
    placement.fullScreen = true;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 0);
}

TEST(SaveWait, RoundsStopWhenNothingIsOutstandingAndAtThirty)
{
    ManualClock clock(0);
    ScopedClock scoped(clock);
    static int outstandingRounds;
    static int completions;
    // The count goes down before it is compared, so a start of 4 answers true three times and
    // false on the fourth call.
    const SSaveWait wait { [] { return --outstandingRounds > 0; },
        [](int maxWorks) {
            EXPECT_EQ(maxWorks, 1000);
            ++completions;
        } };
    outstandingRounds = 4;
    completions = 0;
    EXPECT_EQ(WaitForPendingSaves(wait), 4);
    EXPECT_EQ(completions, 4);
    // Four rounds take 300 ms: there are 100 ms between rounds and no pause after the one that
    // finds nothing outstanding.
    EXPECT_EQ(clock.Ms32(), 300u);

    outstandingRounds = 1000;
    clock.SetMs(0);
    // The count of 1000 cannot run out here, so the limit of 30 ends the wait. Each of these
    // rounds pauses, which makes 3000 ms.
    EXPECT_EQ(WaitForPendingSaves(wait), 30);
    EXPECT_EQ(clock.Ms32(), 3000u);
    // With neither function set there is nothing to wait for, and no round runs.
    EXPECT_EQ(WaitForPendingSaves(SSaveWait {}), 0);
}

// A suspension (a browser's) releases the clip at once and its end clips again, while the
// option stays as the player saved it.
TEST_F(WndProcTest, TheMouseClipFollowsItsSuspension)
{
    // The option has to be on before the activation, which is what applies the clip.
    client.mouseExclusive = true;
    UseWindow(false);
    SetAppActive(true);
    EXPECT_TRUE(window->IsCursorConfined());
    SuspendMouseClip();
    // Suspensions are counted, so two of them need two resumes before the clip returns.
    SuspendMouseClip();
    EXPECT_FALSE(window->IsCursorConfined());
    // Activation clipped the cursor above, but must not do so while a suspension is in force.
    SetAppActive(true);
    EXPECT_FALSE(window->IsCursorConfined()) << "suspended";
    ResumeMouseClip();
    EXPECT_FALSE(window->IsCursorConfined()) << "one suspension is left";
    ResumeMouseClip();
    EXPECT_TRUE(window->IsCursorConfined());
    // One resume more than there were suspensions must leave the clip unsuspended.
    ResumeMouseClip();
    EXPECT_FALSE(IsMouseClipSuspended());
    EXPECT_TRUE(client.mouseExclusive);
}

TEST_F(WndProcTest, AWindowMovedInTheBackgroundShowsItsLastFrameAgain)
{
    UseWindow(false);
    ASSERT_NE(UseHeadlessDevice(), nullptr);
    // The fixture's fresh state leaves the game inactive, so this move presents once. The second
    // move, with the game active, must leave the count at 1.
    EXPECT_EQ(WndProc(Message(plat::WM_MOVE)), 0);
    EXPECT_EQ(device->Presents(), 1);
    g_app.active = true; // in front the modes present every frame anyway
    WndProc(Message(plat::WM_MOVE));
    EXPECT_EQ(device->Presents(), 1);
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}
