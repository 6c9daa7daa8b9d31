#pragma once

#include "appmode/modewindows.h"

class UIWindowMgr;

// Where the window manager and the modes meet. The manager lives below the modes, so it reaches
// the current mode (cursor, balloon, messages, "is the game mode running") through hooks this
// link sets; the mode base reaches the manager through IModeWindows, which this link
// implements. Install sets both sides, Uninstall clears them; the manager must outlive the
// installation. Main thread only.
class CModeWindowLink final : public IModeWindows {
public:
    explicit CModeWindowLink(UIWindowMgr& windows)
        : m_windows(windows)
    {
    }
    ~CModeWindowLink() override;
    CModeWindowLink(const CModeWindowLink&) = delete;
    CModeWindowLink& operator=(const CModeWindowLink&) = delete;

    void Install();
    void Uninstall();

    // The manager takes no action on the cursor's reports.
    void OnCursorAction(int /*action*/) override { }
    void OnCursorFrame(int /*frame*/) override { }
    IBalloonText* CreateBalloonText() override;
    void BringToFront(IBalloonText* balloon) override;
    void PostDelete(IBalloonText* balloon) override;
    void AddChatLine(std::string_view text, std::uint32_t color) override;
    void DrawLogo(int x, int y) override;

private:
    UIWindowMgr& m_windows;
    bool m_installed = false;
};
