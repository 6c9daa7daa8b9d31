#include "app/wndproc.h"

#include "3dlib/3ddevice.h"

#include "appbase/appstate.h"
#include "appbase/framepacer.h"
#include "appbase/mouse.h"
#include "appbase/mouseclip.h"
#include "appbase/windowinput.h"
#include "appmode/modemgr.h"
#include "platform/display.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"

#include <string>
#include <vector>

namespace {

plat::Window* s_window = nullptr;
ITextInput* s_textInput = nullptr;
IWindowInput* s_windowInput = nullptr;
IClientLink* s_client = nullptr;

constexpr int kServiceWithoutSlotKeysInChat = 15;

bool IsFullScreen()
{
    return s_window && s_window->IsFullScreen();
}
// The option, unless something outside the game holds the cursor for a while.
bool IsMouseExclusive()
{
    return s_client && s_client->IsMouseExclusive() && !IsMouseClipSuspended();
}
bool IsFirstPress(std::intptr_t lParam)
{
    return (static_cast<std::uintptr_t>(lParam) & plat::kKeyWasDown) == 0;
}

// The reading window follows the language object's reading.
void ShowReadingWindow()
{
    if (s_textInput->GetReadingLength() != 0) {
        s_windowInput->ShowReading();
    } else {
        s_windowInput->HideReading();
    }
}

// The input method changed its candidates, composition or reading: show them in the game's own
// windows. Edit controls show the composition themselves; while none has the focus the
// composition window shows it, so the player sees what the input method holds.
void ShowImeWindows()
{
    if (!s_windowInput) {
        return;
    }
    const int count = s_textInput->GetCandidateCount();
    if (count > 0) {
        std::vector<std::string> candidates;
        candidates.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            candidates.push_back(s_textInput->GetCandidate(i));
        }
        s_windowInput->ShowCandidates(candidates, s_textInput->GetCandidateSelection());
    } else {
        s_windowInput->HideCandidates();
    }
    const std::string& composition = s_textInput->GetCompositionText();
    if (!composition.empty() && !s_windowInput->HasFocusEdit()) {
        s_windowInput->ShowComposition(composition);
    } else {
        s_windowInput->HideComposition();
    }
    ShowReadingWindow();
}

void OnKeyDown(std::uintptr_t key, std::intptr_t lParam)
{
    if (s_windowInput) {
        if (s_windowInput->HasVideoWindow()) {
            s_windowInput->SendKeyToVideoWindow(key);
            return;
        }
        if (s_windowInput->OnKeyDown(key, lParam, IsFirstPress(lParam))) {
            return;
        }
        if (!s_windowInput->IsKeyboardInputOn()) {
            s_windowInput->ResetChatEdits();
            return;
        }
        const int serviceType = s_client ? s_client->GetServiceType() : 0;
        if (s_windowInput->IsChatEditFocused() && serviceType != kServiceWithoutSlotKeysInChat
            && s_windowInput->OnSlotKey(key, lParam)) {
            return;
        }
    }
    constexpr std::intptr_t kFocusEditKeptKey = 3;
    const std::optional<std::intptr_t> answer
        = s_windowInput ? s_windowInput->SendKeyToFocusEdit(key, lParam) : std::nullopt;
    if ((!answer || *answer != kFocusEditKeptKey) && s_textInput) {
        s_textInput->OnKeyDown(key, lParam);
    }
    if (s_windowInput && s_windowInput->IsSlotKeyChatMode()) {
        s_windowInput->ResetChatEdits();
    }
}

void OnActivate(std::uintptr_t state)
{
    if (state == plat::WA_INACTIVE) {
        if (g_mouse.IsActive()) {
            g_mouse.ResetButtons();
            g_mouse.SetActive(false);
        }
    } else if (!g_mouse.IsActive()) {
        g_mouse.ResetButtons();
        g_mouse.SetActive(true);
    }
    if (g_app.active) {
        g_app.restoreNeeded = true;
    }
    if (!IsFullScreen()) {
        return;
    }
    // Losing the keyboard to a game browser's window, which stands over the full screen, is
    // no reason to minimise; the window system does not say which window took it, and an open
    // browser is taken to be the one.
    if (state == plat::WA_INACTIVE && s_windowInput && s_windowInput->HasBrowserWindow()) {
        SetAppActive(true);
        return;
    }
    if (g_app.active) {
        s_window->Restore();
    } else {
        s_window->Minimize();
    }
}

std::optional<std::intptr_t> OnSysCommand(std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MOUSEMENU:
    case SC_RESTORE:
    case SC_MONITORPOWER:
        return IsFullScreen() ? std::optional<std::intptr_t>(0) : std::nullopt;
    case SC_CLOSE:
        return std::nullopt;
    case SC_KEYMENU:
        // Alt+Space opens the system menu; Alt alone must not take the keyboard away.
        return lParam == 0x20 ? std::nullopt : std::optional<std::intptr_t>(0);
    default:
        return 0;
    }
}

} // namespace

void SetMainWindow(plat::Window* window)
{
    s_window = window;
    if (!window) {
        SetMouseClipListener({});
        return;
    }
    // A suspension releases the clip at once; its end clips again while the game is active.
    SetMouseClipListener([](bool suspended) {
        if (suspended) {
            if (s_window) {
                s_window->ConfineCursor(false);
            }
        } else if (g_app.active) {
            SetAppActive(true);
        }
    });
}
plat::Window* MainWindow()
{
    return s_window;
}
void SetTextInput(ITextInput* textInput)
{
    s_textInput = textInput;
}
void SetWindowInput(IWindowInput* windowInput)
{
    s_windowInput = windowInput;
}
void SetClientLink(IClientLink* client)
{
    s_client = client;
}

std::optional<std::intptr_t> WndProc(const plat::WindowMessage& message)
{
    const std::uint32_t id = message.id;
    const std::uintptr_t wParam = message.wParam;
    const std::intptr_t lParam = message.lParam;
    if (s_textInput) {
        std::intptr_t result = 0;
        if (s_textInput->HandleImeMessage(message, result)) {
            ShowImeWindows();
            return result;
        }
    }
    switch (id) {
    case WM_DESTROY:
        if (s_client) {
            const std::string homePage = s_client->GetHomePage();
            if (!homePage.empty()) {
                plat::OpenUrl(homePage);
            }
        }
        return 0;
    case plat::WM_ACTIVATE:
        OnActivate(wParam);
        return 1;
    case plat::WM_MOVE:
        // A window in the background shows its last frame again where it now is.
        if (!IsFullScreen() && !g_app.active) {
            g_3dDevice.OnWindowMove();
        }
        return 0;
    case plat::WM_PAINT:
        return 0;
    case plat::WM_CLOSE:
        // The window stays until the process entry destroys it after the modes ended.
        g_app.quitRequested = true;
        RunQuitSaves(g_modeMgr.GetMode(CModeMgr::kGameMode) != nullptr);
        CModeMgr::OpenQuitPage();
        return 0;
    case plat::WM_SETCURSOR:
        if (!IsFullScreen() && s_window) {
            if (IsMouseExclusive() || plat::LoWord(static_cast<std::uintptr_t>(lParam)) == plat::HTCLIENT) {
                s_window->ShowCursor(false); // the game draws its own
            } else {
                s_window->ShowCursor(true);
                g_mouse.SetX(-100);
                g_mouse.SetY(-100);
            }
        }
        return 0;
    case plat::WM_NCACTIVATE:
        SetAppActive(plat::LoWord(wParam) != 0);
        if (wParam != 0) {
            ResetFrameClock(); // the time spent in the background is not caught up
        }
        return std::nullopt;
    case plat::WM_KEYDOWN:
        OnKeyDown(wParam, lParam);
        return 0;
    case plat::WM_KEYUP:
        if (s_client) {
            s_client->ReleaseHeldHotkey();
        }
        if (wParam == plat::VK_SNAPSHOT && s_windowInput) {
            s_windowInput->OnKeyDown(wParam, lParam, true);
        }
        return 0;
    case plat::WM_CHAR:
        if (s_textInput
            && !(s_windowInput && (s_windowInput->HasVideoWindow() || !s_windowInput->IsKeyboardInputOn()))) {
            s_textInput->OnChar(wParam, lParam);
        }
        return 0;
    case plat::WM_SYSKEYDOWN:
        if (s_windowInput && s_windowInput->OnKeyDown(wParam, lParam, IsFirstPress(lParam))) {
            return 0;
        }
        return std::nullopt;
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam);
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
    case plat::WM_MOUSEWHEEL:
        g_mouse.OnMessage(s_window, id, wParam, lParam);
        return std::nullopt;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        SetAppActive(false);
        return std::nullopt;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        SetAppActive(true);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void PumpMainWindow()
{
    plat::DrainMessageBoxQueue();
    if (!s_window) {
        return;
    }
    plat::WindowMessage message;
    while (s_window->PeekMessage(message)) {
        // A key the input method took comes as VK_PROCESSKEY; the language object learns the
        // real key before the key's message runs. The desktop's input method sends no notice
        // of its own for such a key, so the reading window is brought up to date here.
        if (message.id == plat::WM_KEYDOWN && message.wParam == plat::VK_PROCESSKEY && s_textInput) {
            s_textInput->AddReadingKey(message.imeVirtualKey);
            if (s_windowInput) {
                ShowReadingWindow();
            }
        }
        WndProc(message);
    }
}

void SetAppActive(bool active)
{
    g_app.active = active;
    if (active) {
        if (IsMouseExclusive() && s_window) {
            s_window->ConfineCursor(true);
        }
        return;
    }
    if (s_window) {
        s_window->ConfineCursor(false);
    }
    if (!s_client) {
        return;
    }
    const auto held = s_client->GetHotkeyState(kHeldHotkeyEntry);
    if (held && held->first != 0) {
        const std::uint8_t packet[] = { kHotkeyHoldEndPacket & 0xFF, kHotkeyHoldEndPacket >> 8,
            kHotkeyHoldEndValue & 0xFF, kHotkeyHoldEndValue >> 8 };
        // In a replay there is no connection; the hold still ends here.
        s_client->SendPacket(packet);
        s_client->SetHotkeyState(kHeldHotkeyEntry, { 0, 0 });
    }
}
