#pragma once

#include "net/loginscreen.h"

class UIWindowMgr;

// The login screen of the program: the window manager's windows, message boxes, wallpaper,
// shortcut bar and frame steps; the script direction is the window manager's language flag. The
// window manager has no overlay step, so RunOverlayStep does nothing. The manager must outlive
// this object. Main thread only.
class CLoginScreenWindows final : public ILoginScreen {
public:
    static constexpr int kAnswerQuit = 252;

    explicit CLoginScreenWindows(UIWindowMgr& windows)
        : m_windows(windows)
    {
    }

    bool MakeWindow(int windowId) override;
    bool HasWindow(int windowId) override;
    std::intptr_t SendWindowMsg(int windowId, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void AddListLine(int windowId, std::string_view line, std::string_view tooltip) override;
    void CloseWindow(int windowId) override;
    void PostDelete(int windowId) override;
    void RemoveAllWindows() override;
    // A new wait window showing `text`.
    void OpenWaitWindow(std::string_view text) override;
    bool GetWindowSize(int windowId, int& width, int& height) override;
    void MoveWindow(int windowId, int x, int y) override;
    void ResizeWindow(int windowId, int width, int height) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void SetWallpaper(std::string_view name) override;
    void InvalidateAll() override;
    // The window manager's box; a box ended by quitting the program answers kAnswerQuit.
    int ShowMsgBox(
        std::string_view text, int buttons, std::string_view caption, int width, int height, bool lockText) override;
    bool IsModalOpen() override;
    // The chosen character's shortcut slots of this server.
    void LoadShortcutBar() override;
    void SetScriptDirection(bool rightToLeft) override;
    void OnProcess() override;
    void ProcessWindows() override;
    void DrawLoginBackground() override;
    void CenterWallpaper() override;
    void RenderWallpaper() override;
    void RunOverlayStep() override { }

private:
    UIWindowMgr& m_windows;
};
