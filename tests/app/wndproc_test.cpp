#include "3dlib/3ddevice.h"
#include "appbase/appstate.h"
#include "app/mainwindow.h"
#include "appbase/mouse.h"
#include "app/savewait.h"
#include "appbase/windowinput.h"
#include "app/wndproc.h"
#include "appbase/mouseclip.h"
#include "platform/device3d_headless.h"
#include "platform/headlesswindow.h"
#include "platform/windowmessage.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

plat::WindowMessage Message(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
{
    plat::WindowMessage message;
    message.id = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

class CRecordingWindowInput final : public IWindowInput {
public:
    void ShowCandidates(const std::array<std::string, 9>& candidates, const std::array<int, 3>& numbers) override
    {
        page = candidates;
        pageNumbers = numbers;
        log.push_back("candidates");
    }
    void HideCandidates() override { log.push_back("hide candidates"); }
    void ShowReading() override { log.push_back("reading"); }
    void HideReading() override { log.push_back("hide reading"); }
    bool HasVideoWindow() const override { return false; }
    void SendKeyToVideoWindow(std::uintptr_t) override { }
    bool OnKeyDown(std::uintptr_t key, std::intptr_t, bool firstPress) override
    {
        log.push_back("window key " + std::to_string(key) + (firstPress ? " first" : " repeat"));
        return consumeKeys;
    }
    bool IsKeyboardInputOn() const override { return true; }
    void ResetChatEdits() override { log.push_back("reset chat"); }
    bool IsChatEditFocused() const override { return false; }
    bool OnSlotKey(std::uintptr_t, std::intptr_t) override { return false; }
    std::optional<std::intptr_t> SendKeyToFocusEdit(std::uintptr_t, std::intptr_t) override
    {
        log.push_back("focus edit");
        return 0;
    }
    bool IsSlotKeyChatMode() const override { return false; }

    std::vector<std::string> log;
    std::array<std::string, 9> page;
    std::array<int, 3> pageNumbers {};
    bool consumeKeys = false;
};

class CImeTextInput final : public ITextInput {
public:
    bool HandleImeMessage(const plat::WindowMessage& message, std::intptr_t& result) override
    {
        result = 7;
        return message.id == plat::WM_IME_COMPOSITION;
    }
    int GetCandidateCount() const override { return candidates; }
    int GetCandidateSelection() const override { return selection; }
    std::string GetCandidate(int index) const override { return "c" + std::to_string(index); }
    int GetReadingLength() const override { return 0; }
    void OnChar(std::uintptr_t, std::intptr_t) override { }
    void OnKeyDown(std::uintptr_t key, std::intptr_t) override { keys.push_back(static_cast<int>(key)); }

    int candidates = 0;
    int selection = 0;
    std::vector<int> keys;
};

class CRecordingClient final : public IClientLink {
public:
    int GetServiceType() const override { return 0; }
    bool IsMouseExclusive() const override { return mouseExclusive; }
    std::string GetHomePage() const override { return ""; }
    void ReleaseHeldHotkey() override { }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> GetHotkeyState(int key) const override
    {
        const auto it = hotkeys.find(key);
        return it == hotkeys.end() ? std::nullopt : std::optional(it->second);
    }
    void SetHotkeyState(int key, std::pair<std::uint32_t, std::uint32_t> value) override { hotkeys[key] = value; }
    bool mouseExclusive = false;
    bool SendPacket(std::span<const std::uint8_t> bytes) override
    {
        packets.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

    std::map<int, std::pair<std::uint32_t, std::uint32_t>> hotkeys;
    std::vector<std::vector<std::uint8_t>> packets;
};

class WndProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_app = SAppState {};
        SetWindowInput(&windowInput);
        SetTextInput(&textInput);
        SetClientLink(&client);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        SetWindowInput(nullptr);
        SetTextInput(nullptr);
        SetClientLink(nullptr);
        g_app = SAppState {};
    }
    void UseWindow(bool fullScreen)
    {
        plat::WindowOptions options;
        options.fullScreen = fullScreen;
        window = std::make_unique<plat::HeadlessWindow>(options);
        SetMainWindow(window.get());
    }

    CRecordingWindowInput windowInput;
    CImeTextInput textInput;
    CRecordingClient client;
    std::unique_ptr<plat::HeadlessWindow> window;
};

constexpr std::optional<std::intptr_t> kDefault = std::nullopt;

} // namespace

TEST_F(WndProcTest, SystemCommandsAreSwallowedInFullScreenOnly)
{
    struct SCase {
        std::uintptr_t command;
        std::intptr_t lParam;
        std::optional<std::intptr_t> windowed;
        std::optional<std::intptr_t> fullScreen;
    };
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
            EXPECT_EQ(WndProc(Message(WM_SYSCOMMAND, c.command, c.lParam)), fullScreen ? c.fullScreen : c.windowed)
                << std::hex << c.command << " full screen " << fullScreen;
        }
    }
}

TEST_F(WndProcTest, KeyDownReachesTheWindowManagerWithItsFirstPressFlagThenTheTextInput)
{
    UseWindow(false);
    EXPECT_EQ(WndProc(Message(plat::WM_KEYDOWN, 'A', plat::kKeyRepeatOne)), 0);
    EXPECT_EQ(WndProc(Message(plat::WM_KEYDOWN, 'A', plat::kKeyRepeatOne | plat::kKeyWasDown)), 0);
    const std::vector<std::string> expected
        = { "window key 65 first", "focus edit", "window key 65 repeat", "focus edit" };
    EXPECT_EQ(windowInput.log, expected);
    EXPECT_EQ(textInput.keys, (std::vector<int> { 'A', 'A' }));

    windowInput.log.clear();
    windowInput.consumeKeys = true;
    WndProc(Message(plat::WM_KEYDOWN, 'B', plat::kKeyRepeatOne));
    EXPECT_EQ(windowInput.log, std::vector<std::string> { "window key 66 first" });
    EXPECT_EQ(textInput.keys.size(), 2u);
}

TEST_F(WndProcTest, ImeCandidatesArePagedByNine)
{
    textInput.candidates = 20;
    textInput.selection = 11;
    EXPECT_EQ(WndProc(Message(plat::WM_IME_COMPOSITION)), 7);
    EXPECT_EQ(windowInput.page[0], "c9");
    EXPECT_EQ(windowInput.page[8], "c17");
    EXPECT_EQ(windowInput.pageNumbers, (std::array<int, 3> { 2, 2, 3 }));

    for (int selection : { 0, 9, 18 }) { // the first candidate of each page is on that page
        textInput.selection = selection;
        WndProc(Message(plat::WM_IME_COMPOSITION));
        EXPECT_EQ(windowInput.pageNumbers[1], selection / 9 + 1);
    }
    textInput.selection = 19; // the last page holds two
    WndProc(Message(plat::WM_IME_COMPOSITION));
    EXPECT_EQ(windowInput.page[1], "c19");
    EXPECT_EQ(windowInput.page[2], "");

    textInput.candidates = 0;
    WndProc(Message(plat::WM_IME_COMPOSITION));
    EXPECT_EQ(windowInput.log.back(), "hide reading");
    EXPECT_EQ(windowInput.log[windowInput.log.size() - 2], "hide candidates");
}

TEST_F(WndProcTest, GoingToTheBackgroundEndsAHeldHotkey)
{
    UseWindow(false);
    client.hotkeys[kHeldHotkeyEntry] = { 5, 9 };
    SetAppActive(false);
    ASSERT_EQ(client.packets.size(), 1u);
    EXPECT_EQ(client.packets[0], (std::vector<std::uint8_t> { 0x11, 0x0B, 0xF4, 0x07 }));
    EXPECT_EQ(client.hotkeys[kHeldHotkeyEntry], (std::pair<std::uint32_t, std::uint32_t> { 0, 0 }));
    SetAppActive(false); // nothing held any more
    EXPECT_EQ(client.packets.size(), 1u);
    EXPECT_FALSE(g_app.active);
}

TEST_F(WndProcTest, ActivationCloseAndCursor)
{
    UseWindow(true);
    g_mouse.SetActive(true);
    WndProc(Message(plat::WM_NCACTIVATE, 0));
    EXPECT_EQ(WndProc(Message(plat::WM_ACTIVATE, plat::WA_INACTIVE)), 1);
    EXPECT_FALSE(g_mouse.IsActive());
    EXPECT_TRUE(window->IsMinimized());
    WndProc(Message(plat::WM_NCACTIVATE, 1));
    EXPECT_TRUE(g_app.active);
    WndProc(Message(plat::WM_ACTIVATE, plat::WA_ACTIVE));
    EXPECT_TRUE(g_mouse.IsActive());
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(g_app.restoreNeeded);

    UseWindow(false);
    WndProc(Message(plat::WM_SETCURSOR, 0, plat::MakeLParam(plat::HTNOWHERE, 0)));
    EXPECT_TRUE(window->IsCursorShown());
    EXPECT_EQ(g_mouse.GetX(), -100);
    WndProc(Message(plat::WM_SETCURSOR, 0, plat::MakeLParam(plat::HTCLIENT, 0)));
    EXPECT_FALSE(window->IsCursorShown());

    static int saves;
    saves = 0;
    SetQuitSaveHook([](bool) { ++saves; });
    EXPECT_EQ(WndProc(Message(plat::WM_CLOSE)), 0);
    SetQuitSaveHook(nullptr);
    EXPECT_TRUE(g_app.quitRequested);
    EXPECT_EQ(saves, 1);
}

TEST(MainWindowPosition, SavedCentredAndClamped)
{
    const plat::WindowSize desktop { 1920, 1080 };
    SWindowPlacement placement;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 448); // centred: no saved size
    placement.oldScreenWidth = 1024;
    placement.oldScreenHeight = 768;
    placement.savedX = 100;
    placement.savedY = 50;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 100);
    EXPECT_EQ(MainWindowPosition(placement, desktop).y, 50);
    placement.savedX = 1500; // off the desktop after a change of resolution
    placement.savedY = -20;
    EXPECT_EQ(MainWindowPosition(placement, desktop).x, 448);
    EXPECT_EQ(MainWindowPosition(placement, desktop).y, 0);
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
    const SSaveWait wait { [] { return --outstandingRounds > 0; },
        [](int maxWorks) {
            EXPECT_EQ(maxWorks, 1000);
            ++completions;
        } };
    outstandingRounds = 4;
    completions = 0;
    EXPECT_EQ(WaitForPendingSaves(wait), 4);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(clock.Ms32(), 300u);

    outstandingRounds = 1000;
    clock.SetMs(0);
    EXPECT_EQ(WaitForPendingSaves(wait), 30);
    EXPECT_EQ(clock.Ms32(), 3000u);
    EXPECT_EQ(WaitForPendingSaves(SSaveWait {}), 0);
}

// A suspension (a browser's) releases the clip at once and its end clips again, while the
// option stays as the player saved it.
TEST_F(WndProcTest, TheMouseClipFollowsItsSuspension)
{
    client.mouseExclusive = true;
    UseWindow(false);
    SetAppActive(true);
    EXPECT_TRUE(window->IsCursorConfined());
    SuspendMouseClip();
    SuspendMouseClip();
    EXPECT_FALSE(window->IsCursorConfined());
    SetAppActive(true);
    EXPECT_FALSE(window->IsCursorConfined()) << "suspended";
    ResumeMouseClip();
    EXPECT_FALSE(window->IsCursorConfined()) << "one suspension is left";
    ResumeMouseClip();
    EXPECT_TRUE(window->IsCursorConfined());
    ResumeMouseClip();
    EXPECT_FALSE(IsMouseClipSuspended());
    EXPECT_TRUE(client.mouseExclusive);
}

TEST_F(WndProcTest, AWindowMovedInTheBackgroundShowsItsLastFrameAgain)
{
    UseWindow(false);
    plat::HeadlessDevice3D* device = nullptr;
    g_3dDevice.SetDeviceFactory([&](plat::Window&, int width, int height, std::string*) {
        auto made = std::make_unique<plat::HeadlessDevice3D>(width, height);
        device = made.get();
        return made;
    });
    const SDeviceGuid guid {};
    ASSERT_EQ(g_3dDevice.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
    EXPECT_EQ(WndProc(Message(plat::WM_MOVE)), 0);
    EXPECT_EQ(device->Presents(), 1);
    g_app.active = true; // in front the modes present every frame anyway
    WndProc(Message(plat::WM_MOVE));
    EXPECT_EQ(device->Presents(), 1);
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}
