#pragma once

#include <cstdint>
#include <string_view>

// What the login mode needs of the screen: the windows of the login flow by window id, the
// modal message box, the wallpaper and the per-frame window steps. In the program it is the
// window manager (CLoginScreenWindows); tests hand the mode a scripted screen that records
// the calls and plays the windows' part. Main thread only.
class ILoginScreen {
public:
    virtual ~ILoginScreen() = default;

    // Makes (or finds) the window of the id; false when no such window can be made.
    virtual bool MakeWindow(int windowId) = 0;
    virtual bool HasWindow(int windowId) = 0;
    // Sends a window message to the window of the id; 0 when there is none.
    virtual std::intptr_t SendWindowMsg(int windowId, int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0,
        std::intptr_t value3 = 0, std::intptr_t value4 = 0)
        = 0;
    // Appends a line (with its tooltip, which may be empty) to the list of the window; the
    // pop-up menu, which has no list box, takes it as an item and fits itself.
    virtual void AddListLine(int windowId, std::string_view line, std::string_view tooltip) = 0;
    // Closes the window of the id now / after the window manager's current pass. Nothing
    // when there is none.
    virtual void CloseWindow(int windowId) = 0;
    virtual void PostDelete(int windowId) = 0;
    virtual void RemoveAllWindows() = 0;
    // Opens the wait window (id 6) with the text.
    virtual void OpenWaitWindow(std::string_view text) = 0;
    // Moves the window; its size and the screen's size for placing it. False without it.
    virtual bool GetWindowSize(int windowId, int& width, int& height) = 0;
    virtual void MoveWindow(int windowId, int x, int y) = 0;
    virtual void ResizeWindow(int windowId, int width, int height) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // The background picture by its user-interface name; an empty name clears it.
    virtual void SetWallpaper(std::string_view name) = 0;
    virtual void InvalidateAll() = 0;

    // The modal message box: text, button set (0 OK, 2 yes/no, 4 cancel only, 5 OK and the
    // operator's home page), caption, size, and whether its text is locked. It keeps running
    // frames of the current mode until it is answered, and returns the answer (167 OK, 170
    // yes, 171 no, 168 closed, 252 the program is quitting). While a modal window is open a
    // second box answers 168 at once.
    virtual int ShowMsgBox(
        std::string_view text, int buttons, std::string_view caption, int width, int height, bool lockText)
        = 0;
    virtual bool IsModalOpen() = 0;

    // The shortcut bar of the chosen character, from the settings store.
    virtual void LoadShortcutBar() = 0;
    // Right-to-left drawing of the windows (the Arabic service).
    virtual void SetScriptDirection(bool rightToLeft) = 0;

    // The per-frame steps of the window manager: input, every window's own step, the login
    // background, the wallpaper centred, every window drawn, and the overlay after the scene.
    virtual void OnProcess() = 0;
    virtual void ProcessWindows() = 0;
    virtual void DrawLoginBackground() = 0;
    virtual void CenterWallpaper() = 0;
    virtual void RenderWallpaper() = 0;
    virtual void RunOverlayStep() = 0;
};
