#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UIBitmapButton;

// The escape menu (id 155), opened by the Escape key and when the own character dies. While
// the character lives it offers the character selection, the graphic settings, the hotkey
// settings, the request to leave the game and close; once dead, the restart (and, with a
// revival at hand, the revival request) and close. Which of the three menus it shows is
// decided once, when it is made.
//
// Made by the window manager's factory; main thread only.
class UIEscOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 155;
    // The buttons, in the order they are made.
    static constexpr int kCharSelectButton = 354;
    static constexpr int kGraphicSettingButton = 441;
    static constexpr int kHotkeyButton = 353;
    static constexpr int kLeaveButton = 234;
    static constexpr int kCloseButton = 168;
    static constexpr int kReviveButton = 336;
    static constexpr int kRestartButton = 355;
    static constexpr int kButtonCount = 7;
    // The windows the menu opens or closes by id.
    static constexpr int kHotkeyWindowId = 156;
    static constexpr int kPartyBookingWindowId = 164;
    static constexpr int kRouletteWindowId = 269;
    static constexpr int kGraphicSettingWindowId = 305;
    // The client-state id whose presence offers the revival as an item would.
    static constexpr int kReviveUnitId = 580;
    static constexpr int kButtonX = 29;

    enum EMenuKind : int { kAliveMenu = 0, kDeadMenu = 1, kReviveMenu = 2 };

    // The menu of a character that is alive, or of no game mode: kAliveMenu; dead with an item
    // that revives it or with the unit id 580: kReviveMenu; dead otherwise: kDeadMenu.
    static int ChooseEscMenuKind(bool hasGameMode, bool dead, bool holdsItem, bool has580);

    // Decides the menu kind from the game mode's view and the client state.
    UIEscOptionWnd();

    void OnCreate(int width, int height) override;
    // The title bar ("<1483> (<code of the own character id>)") gives the title height.
    void OnDraw() override;
    // 6 with a button id; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Parks every button off the window, then places the menu kind's buttons in a column from
    // the title height down and sizes the window's height to them.
    void LayoutButtons();

    int GetMenuKind() const { return m_menuKind; }
    int GetTitleHeight() const { return m_titleHeight; }
    // Button k of the order above.
    UIBitmapButton* Button(int k) const { return m_buttons[std::size_t(k)]; }

private:
    // The restart after a "yes" to the question; nothing when the menu went meanwhile.
    void AskRestart();

    std::array<UIBitmapButton*, kButtonCount> m_buttons {}; // children
    int m_menuKind = kAliveMenu;
    int m_titleHeight = 17;
};
