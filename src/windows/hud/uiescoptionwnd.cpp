/*
 * Shows one of three columns of menu buttons and carries out the one pressed. The constructor
 * picks the column from the player's state, OnCreate makes the buttons out of view, and
 * LayoutButtons moves those of the chosen column into place and sets the height. SendMsg handles
 * the presses: some toggle a settings window and leave the menu open, the others send a message to
 * the game mode, close the menu or do both.
 */
#include "windows/hud/uiescoptionwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/contentshooks.h"
#include "windows/dialogs/gamemodemsgs.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kEscMenuParked = -100;
constexpr int kEscMenuTitleMsg = 1483;
constexpr int kEscMenuRestartQuestionMsg = 1548;

// Bitmap stems, in the order of the buttons.
constexpr std::array<const char*, UIEscOptionWnd::kButtonCount> kEscMenuButtonStems
    = { "esc_01", "esc_001", "esc_08", "esc_09", "esc_02", "esc_05", "esc_10" };
// Runs in step with kEscMenuButtonStems; the layouts below refer to buttons by their index in
// these two arrays.
constexpr std::array<int, UIEscOptionWnd::kButtonCount> kEscMenuButtonIds = { UIEscOptionWnd::kCharSelectButton,
    UIEscOptionWnd::kGraphicSettingButton, UIEscOptionWnd::kHotkeyButton, UIEscOptionWnd::kLeaveButton,
    UIEscOptionWnd::kCloseButton, UIEscOptionWnd::kReviveButton, UIEscOptionWnd::kRestartButton };

// Each menu: the buttons of its column from the top (indexes into the order above), 23 pixels
// apart from the title height + 5, and the window's height below the title.
struct SEscMenuLayout {
    std::array<int, 5> buttons;
    // Only this many entries of buttons are used; the rest are 0, which would otherwise stand for
    // the character selection button.
    int count;
    int heightBelowTitle;
};
// Indexed by m_menuKind, so the rows have to follow the values of the menu kinds. Each height is
// 5, plus 23 per button, plus 2: five buttons give 122, two give 53 and three give 76.
constexpr SEscMenuLayout kEscMenuLayouts[] = {
    { { 0, 1, 2, 3, 4 }, 5, 122 },
    { { 6, 4 }, 2, 53 },
    { { 5, 6, 4 }, 3, 76 },
};
constexpr int kEscMenuFirstButtonGap = 5;
constexpr int kEscMenuButtonPitch = 23;

// Deletes the window of the id, or makes it when there is none.
void ToggleEscMenuWindow(UIHost& host, int windowId)
{
    if (host.GetWindow(windowId)) {
        host.DeleteWindow(windowId);
    } else {
        host.MakeWindow(windowId);
    }
}

} // namespace

int UIEscOptionWnd::ChooseEscMenuKind(bool hasGameMode, bool dead, bool holdsItem, bool has580)
{
    // The revive menu needs a game mode, a dead player and either the item or the unit id; without
    // a game mode the living player's menu is chosen.
    if (!hasGameMode || !dead) {
        return kAliveMenu;
    }
    return holdsItem || has580 ? kReviveMenu : kDeadMenu;
}

UIEscOptionWnd::UIEscOptionWnd()
{
    const IGameModeView* view = GetGameModeView();
    m_menuKind = ChooseEscMenuKind(view != nullptr, view && view->IsPlayerDead(), view && view->HasReviveItem(),
        g_clientState.HasUnitId(kReviveUnitId));
}

void UIEscOptionWnd::OnCreate(int /*width*/, int /*height*/)
{
    for (int k = 0; k < kButtonCount; ++k) {
        const std::string stem = std::string("유저인터페이스\\") + kEscMenuButtonStems[std::size_t(k)];
        m_buttons[std::size_t(k)] = AddStateButton<UIBitmapButton>(*this, kEscMenuButtonIds[std::size_t(k)],
            kEscMenuParked, kEscMenuParked, { stem + "a.bmp", stem + "b.bmp", stem + "c.bmp" });
    }
    LayoutButtons();
}

void UIEscOptionWnd::LayoutButtons()
{
    // All buttons are parked first, so those outside the chosen column are out of view wherever
    // they stood before.
    for (UIBitmapButton* button : m_buttons) {
        button->Move(kEscMenuParked, kEscMenuParked);
    }
    const SEscMenuLayout& layout = kEscMenuLayouts[m_menuKind];
    // With a title height of 17 the revive menu has its buttons at y 22, 45 and 68 in a window 93
    // high.
    for (int row = 0; row < layout.count; ++row) {
        m_buttons[std::size_t(layout.buttons[std::size_t(row)])]->Move(
            kButtonX, m_titleHeight + kEscMenuFirstButtonGap + kEscMenuButtonPitch * row);
    }
    Resize(GetWidth(), m_titleHeight + layout.heightBelowTitle);
}

void UIEscOptionWnd::OnDraw()
{
    const std::string title = std::string(GetMsgString(kEscMenuTitleMsg)) + " ("
        + CClientState::MakeNumberCode(std::uint32_t(g_clientState.m_charId)) + ")";
    m_titleHeight = DrawTitleBar(true, title, 0);
    DrawBackground(m_titleHeight, 0, "");
}

void UIEscOptionWnd::AskRestart()
{
    if (AskPlayer(GetMsgString(kEscMenuRestartQuestionMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    // The box ran frames of its own, in which the menu may have been closed.
    UIHost& host = GetUIHost();
    // No window or a different menu under this id both mean that this one is gone, so no restart
    // is sent for it.
    if (host.GetWindow(kWindowId) != this) {
        return;
    }
    host.SendModeMsg(kRestartModeMsg, kRestartAtSavePoint, 0, 0, 0);
    host.DeleteWindow(kWindowId);
}

std::intptr_t UIEscOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    UIHost& host = GetUIHost();
    switch (value1) {
    case kCharSelectButton:
        SaveCharacterLinkedData();
        host.SendModeMsg(kRestartModeMsg, kRestartToCharSelect, 0, 0, 0);
        host.DeleteWindow(kWindowId);
        host.DeleteWindow(kPartyBookingWindowId);
        host.DeleteWindow(kRouletteWindowId);
        break;
    case kGraphicSettingButton:
        ToggleEscMenuWindow(host, kGraphicSettingWindowId);
        break;
    case kHotkeyButton:
        ToggleEscMenuWindow(host, kHotkeyWindowId);
        break;
    case kLeaveButton:
        // The menu may be gone after this line; the mode message goes through the local host
        // reference and needs no member.
        host.DeleteWindow(kWindowId);
        host.SendModeMsg(kLeaveGameModeMsg, 0, 0, 0, 0);
        break;
    case kReviveButton:
        host.SendModeMsg(kReviveModeMsg, 0, 0, 0, 0);
        host.DeleteWindow(kWindowId);
        break;
    case kRestartButton:
        AskRestart();
        break;
    case kCloseButton:
        host.DeleteWindow(kWindowId);
        break;
    default:
        break;
    }
    return 0;
}
