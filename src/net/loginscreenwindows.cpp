/*
 * Carries the login mode's screen calls to the window manager, turning a window id into a window
 * afresh on each call. No window pointer is kept between calls, so a window that has gone is
 * simply not found the next time: a message then answers 0, a size query answers false, and a
 * move, resize or deferred delete does nothing. Adding a list line also chooses between a list box
 * and the pop-up menu, and the message box replaces its answer when the program is quitting.
 */
#include "net/loginscreenwindows.h"

#include "appbase/appstate.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/lists/uiserverlistbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/waitwindow.h"

#include <string>

namespace {

constexpr int kWaitWindowId = 6;
// What the login flow hands the wait window beside its text.
constexpr int kWaitMsgKind = 16;
constexpr int kWaitMsgFlag = 1;
constexpr int kMenuAddItemMsg = 31;
constexpr int kMenuFitMsg = 30;

} // namespace

bool CLoginScreenWindows::MakeWindow(int windowId)
{
    return m_windows.MakeWindow(windowId) != nullptr;
}

bool CLoginScreenWindows::HasWindow(int windowId)
{
    return m_windows.GetWindow(windowId) != nullptr;
}

// A result of 0 means either that the window is missing or that it answered 0 itself; a caller
// that must tell these apart asks HasWindow first.
std::intptr_t CLoginScreenWindows::SendWindowMsg(
    int windowId, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIWindow* window = m_windows.GetWindow(windowId);
    return window ? window->SendMsg(nullptr, message, value1, value2, value3, value4) : 0;
}

// Goes through the window's children in order and gives the line to the first list box found;
// later list boxes are left alone. Only when no child is a list box does the line go to the window
// itself.
void CLoginScreenWindows::AddListLine(int windowId, std::string_view line, std::string_view tooltip)
{
    UIWindow* window = m_windows.GetWindow(windowId);
    if (!window) {
        return;
    }
    for (UIWindow* child : window->Children()) {
        auto* list = dynamic_cast<UIListBox*>(child);
        if (!list) {
            continue;
        }
        list->AddItem(line);
        // A server list holds its tooltips apart from its lines, so one is appended for each line
        // added here, even an empty one; leaving one out would put the later tooltips out of step.
        // With other list boxes the tooltip is dropped.
        if (auto* servers = dynamic_cast<UIServerListBox*>(list)) {
            servers->Tooltips().emplace_back(tooltip);
        }
        return;
    }
    // A window without a list box is the pop-up menu: it keeps its own items and is fitted to
    // them after each.
    const std::string item(line);
    // The view need not end in a zero, so the message carries a pointer to a terminated copy. That
    // copy dies when this function returns, so a receiver that keeps the text has to copy it.
    window->SendMsg(nullptr, kMenuAddItemMsg, reinterpret_cast<std::intptr_t>(item.c_str()), 0, 0, 0);
    window->SendMsg(nullptr, kMenuFitMsg, 0, 0, 0, 0);
}

void CLoginScreenWindows::SetScriptDirection(bool rightToLeft)
{
    m_windows.SetLanguageFlag(rightToLeft);
}

void CLoginScreenWindows::CloseWindow(int windowId)
{
    m_windows.DeleteWindow(windowId);
}

// The id is resolved now and not when the deletion runs, so the window handed over is the one that
// holds the id at the time of the call.
void CLoginScreenWindows::PostDelete(int windowId)
{
    if (UIWindow* window = m_windows.GetWindow(windowId)) {
        m_windows.PostDelete(window);
    }
}

void CLoginScreenWindows::RemoveAllWindows()
{
    m_windows.RemoveAllWindows();
}

void CLoginScreenWindows::OpenWaitWindow(std::string_view text)
{
    // The cast reaches the text interface of the window and also covers a null result; in either
    // failure no text is set and the caller is not told.
    if (auto* wait = dynamic_cast<IWaitWindow*>(m_windows.MakeWindow(kWaitWindowId))) {
        wait->SetMsg(text, kWaitMsgKind, kWaitMsgFlag);
    }
}

// On false, width and height keep their old values, so a caller must test the result or set them
// beforehand.
bool CLoginScreenWindows::GetWindowSize(int windowId, int& width, int& height)
{
    const UIWindow* window = m_windows.GetWindow(windowId);
    if (!window) {
        return false;
    }
    width = window->GetWidth();
    height = window->GetHeight();
    return true;
}

void CLoginScreenWindows::MoveWindow(int windowId, int x, int y)
{
    if (UIWindow* window = m_windows.GetWindow(windowId)) {
        window->Move(x, y);
    }
}

void CLoginScreenWindows::ResizeWindow(int windowId, int width, int height)
{
    if (UIWindow* window = m_windows.GetWindow(windowId)) {
        window->Resize(width, height);
    }
}

int CLoginScreenWindows::ScreenWidth()
{
    return m_windows.GetScreenWidth();
}

int CLoginScreenWindows::ScreenHeight()
{
    return m_windows.GetScreenHeight();
}

// An empty name becomes a null picture without any resource lookup; any other name is first
// resolved to an image path and then fetched as a bitmap.
void CLoginScreenWindows::SetWallpaper(std::string_view name)
{
    m_windows.SetWallpaperPicture(
        name.empty() ? nullptr : InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(name)));
}

void CLoginScreenWindows::InvalidateAll()
{
    m_windows.InvalidateAll();
}

int CLoginScreenWindows::ShowMsgBox(
    std::string_view text, int buttons, std::string_view caption, int width, int height, bool lockText)
{
    const int answer = m_windows.ShowMsgBox(text, buttons, false, false, 0, caption, width, height, lockText ? 1 : 0);
    // The quit flag is read after the box returns, because it can be set while the box runs its
    // frames. It overrides the box's own answer: a yes (170) given while the program quits reaches
    // the caller as 252.
    return g_app.quitRequested ? kAnswerQuit : answer;
}

bool CLoginScreenWindows::IsModalOpen()
{
    return m_windows.IsModalOpen();
}

void CLoginScreenWindows::OnProcess()
{
    m_windows.OnProcess();
}

void CLoginScreenWindows::ProcessWindows()
{
    m_windows.ProcessWindows();
}

void CLoginScreenWindows::DrawLoginBackground()
{
    m_windows.DrawLoginBackground();
}

void CLoginScreenWindows::CenterWallpaper()
{
    m_windows.CenterWallpaper();
}

void CLoginScreenWindows::RenderWallpaper()
{
    m_windows.RenderWallpaper();
}

void CLoginScreenWindows::LoadShortcutBar()
{
    m_windows.LoadShortcutItems();
}
