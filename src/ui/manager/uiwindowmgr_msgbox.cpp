#include "appbase/appstate.h"
#include "platform/msgbox.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uimessageboxautoreturn.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/window/uiwindow.h"

#include <string>

namespace {

constexpr int kMaxModelessBoxes = 6;
constexpr int kIsTextLockedMsg = 158;
constexpr int kEmailWidth = 280;
constexpr int kEmailHeight = 48;

} // namespace

int UIWindowMgr::ShowMsgBox(std::string_view text, int kind, bool defaultYes, bool replace, std::uint32_t countdownMs,
    std::string_view title, int width, int height, int keepText)
{
    if (m_modal) {
        // Only a message box understands the text messages; any other modal window is left
        // alone.
        if (m_modal == m_msgBox && m_modal->SendMsg(nullptr, kIsTextLockedMsg, 0, 0, 0, 0) != 1 && replace) {
            const std::string terminated(text);
            m_modal->SendMsg(nullptr, kSetTextMsg, reinterpret_cast<std::intptr_t>(terminated.c_str()), 0, 0, 0);
        }
        return kAnswerClosed;
    }
    auto* box = new UIMessageBox;
    m_msgBox = box;
    box->Setup(text, kind, defaultYes, countdownMs, title, width, height, 1, nullptr);
    if (keepText == 1) {
        box->SendMsg(nullptr, kLockTextMsg, 1, 0, 0, 0);
    }
    AddWindow(box);
    m_savedCaptureRoot = m_capture ? m_capture->GetRootWindow() : nullptr;
    return RunAsModal(box);
}

int UIWindowMgr::ShowMsgBox(std::string_view text, int kind, std::string_view title, int width, int height)
{
    return ShowMsgBox(text, kind, false, false, 0, title, width, height, 0);
}

int UIWindowMgr::ShowMsgBoxAutoreturn(std::string_view text, std::uint32_t countdownMs)
{
    if (m_modal) {
        return kAnswerClosed;
    }
    auto* box = new UIMessageBoxAutoreturn;
    m_msgBox = box;
    box->Setup(text, countdownMs);
    AddWindow(box);
    m_savedCaptureRoot = m_capture ? m_capture->GetRootWindow() : nullptr;
    return RunAsModal(box);
}

int UIWindowMgr::ShowEmailAddressWnd()
{
    if (m_modal || !m_hooks.makeEmailAddressWnd) {
        return kAnswerClosed;
    }
    UIWindow* prompt = m_hooks.makeEmailAddressWnd();
    if (!prompt) {
        return kAnswerClosed;
    }
    prompt->Create(kEmailWidth, kEmailHeight);
    prompt->Move((ScreenWidth() - 640) / 2 + 185, (ScreenHeight() - 480) / 2 + 180);
    AddWindow(prompt);
    m_savedCaptureRoot = m_capture ? m_capture->GetRootWindow() : nullptr;
    // The focus stays: the prompt's own input line takes it.
    return RunAsModal(prompt, false);
}

void UIWindowMgr::ShowModelessMsgBox(std::string_view text, int kind, bool defaultYes, std::uint32_t countdownMs,
    std::string_view title, int width, int height, const char* icon)
{
    // Closed boxes still count until the next reset of the manager.
    if (m_modelessBoxes >= kMaxModelessBoxes) {
        plat::ShowMessageBox("Max MessageBox Count", "ERROR", {});
        return;
    }
    auto* box = new UIMessageBox;
    box->Setup(text, kind, defaultYes, countdownMs, title, width, height, 0, icon);
    AddWindow(box);
    ++m_modelessBoxes;
    m_capture = nullptr;
    if (m_focus) {
        m_focus->OnKillFocus();
        m_focus = nullptr;
    }
}

int UIWindowMgr::RunModalWindow(UIWindow* window)
{
    if (!window) {
        return kAnswerClosed;
    }
    return RunAsModal(window);
}

int UIWindowMgr::RunAsModal(UIWindow* window, bool killFocus)
{
    m_capture = nullptr;
    if (killFocus && m_focus) {
        m_focus->OnKillFocus();
        m_focus = nullptr;
    }
    // A loop run from inside another one hands the outer loop back its modal window and its
    // pending answer when it ends.
    const std::uint32_t previousModal = m_modal ? m_modal->GetSerial() : 0;
    const int previousResult = m_modalResult;
    m_modal = window;
    const int result = RunModal(window);
    m_modal = previousModal ? FindWindowBySerial(previousModal) : nullptr;
    if (m_modal) {
        m_modalResult = previousResult;
    }
    RestoreFocus();
    return result;
}

int UIWindowMgr::RunModal(UIWindow* window)
{
    m_modalResult = 0;
    // Quitting never counts as the player's consent: the caller gets "closed without a
    // choice", and the window stays for the shut-down.
    if (g_app.quitRequested) {
        return kAnswerClosed;
    }
    const std::uint32_t serial = window ? window->GetSerial() : 0;
    const std::size_t loop = m_modalLoops.size();
    m_modalLoops.push_back({ serial, 0 });
    const auto ownResult = [this, loop] { return m_modalLoops[loop].result; };
    const auto leave = [this, loop] { m_modalLoops.resize(loop); };
    {
        const UIDispatchScope dispatch;
        while (m_modalResult == 0 && ownResult() == 0) {
            // Without a mode no frame runs and nothing could ever answer.
            if (!m_hooks.runModeFrame || !m_hooks.runModeFrame()) {
                m_modalResult = kAnswerClosed;
                break;
            }
            if (g_app.quitRequested) {
                leave();
                return kAnswerClosed;
            }
            // A box may wait for minutes, and the mode's frame sends the server its keep-alive
            // only while the mode's own step runs: the loop asks for it on every turn as well
            // (the mode sends it only when due).
            SendModeMsg(kKeepAliveModeMsg, 0, 0, 0, 0);
        }
    }
    if (ownResult() != 0) {
        m_modalResult = ownResult();
    }
    leave();
    UIWindow* listed = serial ? FindWindowBySerial(serial) : nullptr;
    if (listed && IsTopLevel(listed)) {
        PostDelete(listed);
    }
    return m_modalResult;
}

bool UIWindowMgr::EndModalFor(std::uint32_t serial, int result)
{
    for (SModalLoop& loop : m_modalLoops) {
        if (serial != 0 && loop.serial == serial) {
            loop.result = result;
            return true;
        }
    }
    return false;
}
