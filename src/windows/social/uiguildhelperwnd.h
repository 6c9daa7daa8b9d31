#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIBitmapButton;
class UIEditCtrl;
class UITextViewer;
struct SPlacementRecord;

// The guild helper (212) that a character without a guild reaches through the guild button:
// a help button for the tip window (214) and a create button for the guild-name window (213),
// which stays docked two pixels right of the helper and follows its drags, half transparent
// while they last.
//
// Made and owned by the window manager; main thread only.
class UIGuildHelperWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 212;
    static constexpr int kCreateWindowId = 213;
    static constexpr int kTipWindowId = 214;
    static constexpr int kDisbandWindowId = 215;
    static constexpr int kHelpButtonId = 326;
    static constexpr int kCreateButtonId = 431;
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    // The docked window's transparency during a drag.
    static constexpr std::uint32_t kDragAlpha = 128;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only a press on the title (y up to 16) starts a drag.
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // 6 buttons (167 closes 214, 213 and 212; 326 toggles 214; 431 toggles 213), 34 the
    // placement record (replaced by 230, 0, 200 x 150 when it does not lie wholly on the
    // screen). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    // Window 213, when open, two pixels right of this window at its top.
    void DockCreateWnd();

    UIBitmapButton* m_lastButton = nullptr; // a child
    SPlacementRecord* m_info = nullptr; // the window manager's
};

// The guild-name window: mode 0 (213) asks for the name of a new guild, mode 1 (215) for the
// own guild's name to confirm disbanding. Empty names and names holding an item link are
// refused with a red chat line; the game mode checks the rest.
//
// Made and owned by the window manager; main thread only.
class UICreateGuildWnd : public UIGuildHelperWnd {
public:
    static constexpr int kCreateMode = 0;
    static constexpr int kDisbandMode = 1;
    static constexpr int kMaxNameBytes = 23;

    explicit UICreateGuildWnd(int mode);

    // Its placement is not kept.
    void StoreInfo() override { }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // It cannot be dragged by itself.
    void OnLBtnDown(int, int) override { }
    void OnMouseMove(int, int) override { }
    void OnLBtnUp(int, int) override { }
    // 6 buttons: 167 sends the name (game-mode message 112 to create, 106 to disband, after
    // which 215 closes), 168 closes the window. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetMode() const { return m_mode; }
    UIEditCtrl* NameEdit() const { return m_nameEdit; }

private:
    void SendName();

    UIEditCtrl* m_nameEdit = nullptr; // a child
    int m_mode = kCreateMode;
};

// The guild tips (214): every line of every tip of the guild tip table in a text viewer, and a
// close button.
//
// Made and owned by the window manager; main thread only.
class UIGuildTipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 214;
    // The wrap width the viewer takes for each line.
    static constexpr int kLineWrapBytes = 50;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only the close button (message 6, button 184) acts; everything else is ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextViewer* Viewer() const { return m_viewer; }

private:
    UITextViewer* m_viewer = nullptr; // children
    UIBitmapButton* m_closeButton = nullptr;
};
