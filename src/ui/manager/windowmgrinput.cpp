/*
 * Turns keyboard and text-input events into calls on the window manager held in m_windows.
 * Candidate, composition and reading windows are made on show and deleted by id on hide, while
 * keys go to the video window, the focused edit or the manager's own handlers. Apart from two
 * client state flags, the answers come from the manager at each call, and nothing is cached here.
 */
#include "ui/manager/windowmgrinput.h"

#include "state/clientstate.h"
#include "ui/manager/candidatepage.h"
#include "ui/manager/uicompositionwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/window/uiwindow.h"

namespace {

constexpr int kReadingWindowId = 85;
constexpr int kVideoWindowId = 304;

} // namespace

void CWindowMgrInput::ShowCandidates(const std::vector<std::string>& candidates, int selected)
{
    if (UIWindow* window = m_windows.MakeWindow(kCandidateWindowId)) {
        // The page is a local passed by address, so the pointer is good only until SendMsg
        // returns; a receiver that needs the data longer must copy it.
        const SCandidatePage page = SCandidatePage::FromList(candidates, selected);
        window->SendMsg(nullptr, kCandidatesMsg, reinterpret_cast<std::intptr_t>(&page), 0, 0, 0);
    }
}

void CWindowMgrInput::HideCandidates()
{
    m_windows.DeleteWindow(kCandidateWindowId);
}

void CWindowMgrInput::ShowComposition(const std::string& text)
{
    if (UIWindow* window = m_windows.MakeWindow(UICompositionWnd::kWindowId)) {
        // The message id is UICompositionWnd's own constant, not the kSetTextMsg of
        // windowmessages.h. The text pointer belongs to the caller's string and must not be kept
        // past that string's life.
        window->SendMsg(nullptr, UICompositionWnd::kSetTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
}

void CWindowMgrInput::HideComposition()
{
    m_windows.DeleteWindow(UICompositionWnd::kWindowId);
}

bool CWindowMgrInput::HasFocusEdit() const
{
    return m_windows.GetFocusEdit() != nullptr;
}

void CWindowMgrInput::ShowReading()
{
    if (UIWindow* reading = m_windows.MakeWindow(kReadingWindowId)) {
        reading->Invalidate();
    }
}

void CWindowMgrInput::HideReading()
{
    m_windows.DeleteWindow(kReadingWindowId);
}

bool CWindowMgrInput::HasVideoWindow() const
{
    return m_windows.GetWindow(kVideoWindowId) != nullptr;
}

void CWindowMgrInput::SendKeyToVideoWindow(std::uintptr_t key)
{
    // Without a video window the key is dropped, and the caller is not told.
    if (UIWindow* video = m_windows.GetWindow(kVideoWindowId)) {
        video->SendMsg(nullptr, 0, std::intptr_t(key), 0, 0, 0);
    }
}

bool CWindowMgrInput::OnKeyDown(std::uintptr_t key, std::intptr_t lParam, bool firstPress)
{
    return m_windows.OnKeyDown(int(key), lParam, firstPress);
}

bool CWindowMgrInput::IsKeyboardInputOn() const
{
    return m_windows.IsKeyText();
}

void CWindowMgrInput::ResetChatEdits()
{
    m_windows.ResetChatInput();
}

bool CWindowMgrInput::IsChatEditFocused() const
{
    return m_windows.IsChatInputFocused();
}

bool CWindowMgrInput::OnSlotKey(std::uintptr_t key, std::intptr_t lParam)
{
    return m_windows.HandleLetterShortcut(int(key), lParam);
}

std::optional<std::intptr_t> CWindowMgrInput::SendKeyToFocusEdit(std::uintptr_t key, std::intptr_t lParam)
{
    UIWindow* focus = m_windows.GetFocusEdit();
    // An empty result means that no edit had the focus, which differs from an edit that took the
    // key and answered 0.
    if (!focus) {
        return std::nullopt;
    }
    return focus->SendMsg(nullptr, kKeyDownMsg, std::intptr_t(key), lParam, 0, 0);
}

bool CWindowMgrInput::IsSlotKeyChatMode() const
{
    // Both flags count: with the shortcut on (1) and blocked (1) the answer is false, and only on
    // with a block of 0 gives true.
    return g_clientState.m_letterShortcutOn != 0 && g_clientState.m_letterShortcutBlocked == 0;
}

bool CWindowMgrInput::HasBrowserWindow() const
{
    return m_windows.BrowserCount() != 0;
}
