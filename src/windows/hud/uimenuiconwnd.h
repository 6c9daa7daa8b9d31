#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class UIBitmapButton;
class UIMenuIcon;

// The menu icon bar (window 307): one icon per main window or service, each opening or closing
// its window or sending the request that opens a server's window; the bar folds into one menu
// button, and the fold state (the client state's) outlives the bar. Ids marked "new" show the
// icon's "new" variant, or the menu button's "new" look while folded; the marks live with the
// bar. The bar sits under the basic information window, which moves it along; it cannot be
// dragged. Made and owned by the window manager; main thread only.
class UIMenuIconWnd final : public UIFrameWnd {
public:
    static constexpr int kWindowId = 307;
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 197;
    // Button ids the bar takes besides the icons': fold (the close button), unfold (the menu
    // button) and the "new" marker message (6 with 269, id, on).
    static constexpr int kFoldButtonId = 184;
    static constexpr int kUnfoldButtonId = 493;
    static constexpr int kMarkerButtonId = 269;
    // Toggles the fold state.
    static constexpr int kToggleFoldMsg = 60;
    // The window id the hotkey is asked for where an icon names no window: it has no hotkey.
    static constexpr int kNoHotkeyWindow = 343;
    static constexpr std::uint16_t kBankPacket = 0x09AB;
    static constexpr std::uint16_t kCashShopPacket = 0x0844;
    static constexpr std::uint16_t kAttendancePacket = 0x0A68;
    static constexpr std::uint8_t kAttendanceRequest = 5;

    // One row of the bar's table. `hasIcon` false: no icon and no place (the tooltip row may
    // still exist); `toolTipWindow` 0: no tooltip row.
    struct SEntry {
        int id;
        const char* name;
        bool hasIcon;
        int toolTipWindow;
        int captionMsg;
    };
    static std::span<const SEntry> Entries();
    // The place of the n-th created icon; a "new" variant sits 6 pixels higher.
    static int IconX(int n) { return n % 5 * 42 + 9; }
    static int IconY(int n) { return n / 5 * 43 + 23; }
    // The tooltip of an icon id: "caption (hotkey)", or the caption while the scripts give no
    // hotkey; the option icon always names Esc. None for an id without a tooltip row.
    static std::optional<std::string> ToolTipFor(int id);

    UIMenuIconWnd();

    // Keeps the bar 4 pixels up, overlapping the window above it, and updates its snap area;
    // the bar itself is never snapped.
    void Move(int x, int y) override;
    bool IsClickThrough() const override { return true; }
    void OnCreate(int width, int height) override;
    // Shows the buttons and icons of the fold state and the marks; unfolded, the background.
    void OnDraw() override;
    void OnLBtnDown(int, int) override { }
    void OnMouseMove(int, int) override { }
    void OnLBtnUp(int, int) override { }
    // 6 with an icon id clicks it (unless replay playback blocks the id), with 184 folds, with
    // 493 unfolds, with 269 marks or unmarks the second value; 60 toggles the fold. Every
    // message then goes to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Unfolded the whole bar answers; folded only the strip of the menu button.
    UIWindow* HitTest(int x, int y) override;

    // Closes the window when it exists, else makes it; true when it was opened.
    static bool ToggleWindow(int windowId);

    bool IsUnfolded() const;
    const std::vector<int>& MarkedIds() const { return m_marked; }
    UIMenuIcon* Icon(int id) const;
    UIMenuIcon* NewVariant(int id) const;
    UIBitmapButton* MenuButton() const { return m_menuButton; }
    UIBitmapButton* NewMenuButton() const { return m_newMenuButton; }
    UIBitmapButton* CloseButton() const { return m_closeButton; }

private:
    void Click(int id);
    void SetMark(int id, bool on);
    void ClearMark(int id);

    std::map<int, UIMenuIcon*> m_icons; // children
    std::map<int, UIMenuIcon*> m_newIcons; // children
    std::vector<int> m_marked;
    UIBitmapButton* m_menuButton = nullptr; // a child
    UIBitmapButton* m_newMenuButton = nullptr; // a child
    UIBitmapButton* m_closeButton = nullptr; // a child
};
