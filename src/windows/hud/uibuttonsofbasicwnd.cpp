/*
 * Builds a bar of picture buttons from a table, places them in rows and turns a press into opening
 * or closing a window, or into a request. OnCreate fills m_buttons in the order of kButtonRows,
 * which has to match EButton, since later lookups index by that enum; kPlacementOrder alone
 * decides where the buttons stand. A press comes in through SendMsg, has to pass IsPressAllowed
 * and then reaches Press, which tries kToggles first and its switch second. Whether a window is
 * open is asked of the host at the press and not kept here.
 */
#include "windows/hud/uibuttonsofbasicwnd.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kParkedAt = -100;
constexpr int kBattleFieldButton = 359;
constexpr int kRecButton = 382;
constexpr int kNavigationButton = 413;
constexpr int kBankButton = 444;
constexpr int kMailButton = 459;
constexpr int kGuildButton = 356;
constexpr int kGuildWnd = 59;
constexpr int kGuildHelperWnd = 212;
constexpr int kEntryQueueWnd = 157;
constexpr int kRecControlWnd = 198;
constexpr int kNavigationWnd = 203;
constexpr int kMailWnd = 263;
constexpr int kNoMailWhileRefiningMsg = 2992;
constexpr int kRecordingMode = 1;
constexpr std::uint32_t kSystemLineColor = ColorRefFromRgb(0xFF0000);

// How the three picture names of a button are formed from its stem: for a stem x the first name is
// x1.bmp when Numbered, x_a.bmp when Lettered and x_1.bmp when Underscored.
enum class ESuffixes { Numbered, Lettered, Underscored };

struct SButtonRow {
    const char* stem;
    ESuffixes suffixes;
    int id;
};

// In member order (UIButtonsOfBasicWnd::EButton).
constexpr SButtonRow kButtonRows[UIButtonsOfBasicWnd::kButtonCount] = {
    { "유저인터페이스\\basic_interface\\info", ESuffixes::Numbered, 178 },
    { "유저인터페이스\\basic_interface\\skill", ESuffixes::Numbered, 179 },
    { "유저인터페이스\\basic_interface\\item", ESuffixes::Numbered, 177 },
    { "유저인터페이스\\basic_interface\\map", ESuffixes::Numbered, 202 },
    { "유저인터페이스\\basic_interface\\party", ESuffixes::Numbered, 182 },
    { "유저인터페이스\\basic_interface\\guild", ESuffixes::Numbered, kGuildButton },
    { "유저인터페이스\\basic_interface\\quest", ESuffixes::Numbered, 344 },
    // The option button's own id has no action in the bar; it is taken as the escape menu's
    // 176, the one window the bar opens that no button carries.
    { "유저인터페이스\\basic_interface\\option", ESuffixes::Numbered, 11 },
    { "유저인터페이스\\basic_interface\\booking", ESuffixes::Numbered, 362 },
    { "유저인터페이스\\replay_interface\\rec", ESuffixes::Numbered, kRecButton },
    { "유저인터페이스\\basic_interface\\btn_battle_field", ESuffixes::Numbered, kBattleFieldButton },
    { "유저인터페이스\\navigation_interface\\btn_Navigation", ESuffixes::Lettered, kNavigationButton },
    { "유저인터페이스\\basic_interface\\btn_bank", ESuffixes::Lettered, kBankButton },
    { "유저인터페이스\\basic_interface\\btn_status", ESuffixes::Lettered, 175 },
    { "유저인터페이스\\basic_interface\\vamelsystem\\renewal\\mail", ESuffixes::Underscored, kMailButton },
    { "유저인터페이스\\VQ_menu_icon\\achievement", ESuffixes::Underscored, 456 },
};

using B = UIButtonsOfBasicWnd;
// A button left out of this list would stay at 0, 0 where it was created, so a new EButton value
// needs an entry here as well as in kButtonRows.
constexpr B::EButton kPlacementOrder[] = { B::kStatus, B::kInfo, B::kSkill, B::kItem, B::kBooking, B::kParty,
    B::kGuild, B::kBattleField, B::kQuest, B::kMap, B::kNavigation, B::kOption, B::kBank, B::kRec, B::kMail,
    B::kAchievement };

struct SToggle {
    int buttonId;
    int windowId;
};
// Presses that do nothing but toggle one window. Ids 176 and 11 share window 155; 176 and 395
// belong to no button of kButtonRows, so they act only when something else sends them with the
// button message.
constexpr SToggle kToggles[] = { { 175, 11 }, { 177, 8 }, { 178, 10 }, { 179, 37 }, { 182, 69 }, { 202, 140 },
    { 344, 321 }, { 362, 169 }, { 456, 270 }, { 176, 155 }, { 11, 155 }, { 395, 191 } };

// During playback, with the replay's master byte (0) set, these need their own byte.
struct SPlaybackGate {
    int buttonId;
    int optionByte;
};
// An id absent from this table, such as 362 or 456, is refused during playback unless
// IsPressAllowed names it itself.
constexpr SPlaybackGate kPlaybackGates[] = { { 178, 1 }, { 177, 2 }, { 179, 3 }, { 182, 5 }, { 175, 8 } };
constexpr int kPlaybackMasterByte = 0;

std::array<std::string, 3> StateNames(const SButtonRow& row)
{
    const std::string stem = row.stem;
    switch (row.suffixes) {
    case ESuffixes::Numbered: return { stem + "1.bmp", stem + "2.bmp", stem + "3.bmp" };
    case ESuffixes::Lettered: return { stem + "_a.bmp", stem + "_b.bmp", stem + "_c.bmp" };
    case ESuffixes::Underscored: break;
    }
    return { stem + "_1.bmp", stem + "_2.bmp", stem + "_3.bmp" };
}

// A missing hook table or hook reads as off, so during playback the gated buttons are then
// refused.
bool ReplayOptionOn(int index)
{
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    return hooks && hooks->replayOptionByte && hooks->replayOptionByte(index) != 0;
}

int ReplayMode()
{
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    return hooks && hooks->replayMode ? hooks->replayMode() : 0;
}

int OwnGuildValue()
{
    const auto guildId = ClientStateHooks().ownGuildId;
    return guildId ? guildId() : 0;
}

} // namespace

void UIButtonsOfBasicWnd::OnCreate(int /*width*/, int /*height*/)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        UIBitmapButton* button = AddStateButton<UIBitmapButton>(*this, kButtonRows[i].id, 0, 0, StateNames(kButtonRows[i]));
        button->SetAlpha(kStartAlpha);
        button->StartFade(kStartAlpha);
        m_buttons[i] = button;
    }
    LayoutButtons();
    SetAlpha(kStartAlpha);
    StartFade(kStartAlpha);
}

bool UIButtonsOfBasicWnd::IsBattleFieldShown()
{
    return g_clientState.m_bShowBattleFieldIcon != 0;
}

void UIButtonsOfBasicWnd::AdvanceLayout(int& x, int& y, const UIWindow& button)
{
    const int width = button.GetWidth();
    const int height = button.GetHeight();
    // The next button is taken to be as large as this one. In a bar 100 wide with buttons of 34 by
    // 30, the button at 34 moves x to 68; 68 + 34 is 102, past the width, so the next one goes to
    // 0, 30.
    x += width;
    if (x + width > m_width) {
        x = 0;
        y += height;
    }
    if (y + height > m_height) {
        Resize(m_width, y + height);
    }
}

void UIButtonsOfBasicWnd::LayoutButtons()
{
    int x = 0;
    int y = 0;
    UIBitmapButton* last = nullptr;
    for (const EButton which : kPlacementOrder) {
        UIBitmapButton* button = Button(which);
        // An empty slot is skipped; with no button placed at all, last stays null and the window
        // keeps its size.
        if (!button) {
            continue;
        }
        // The parked button does not advance x and y, so the next one takes its place and leaves
        // no gap.
        if (which == kBattleField && !IsBattleFieldShown()) {
            button->Move(kParkedAt, kParkedAt);
            continue;
        }
        button->Move(x, y);
        AdvanceLayout(x, y, *button);
        last = button;
    }
    // AdvanceLayout can only grow the window; this sets the height from the final y, so the bar
    // can also get lower when it needs fewer rows.
    if (last) {
        Resize(m_width, y + last->GetHeight());
    }
    Invalidate();
}

std::vector<UIBitmapButton*> UIButtonsOfBasicWnd::ButtonsToDraw() const
{
    std::vector<UIBitmapButton*> drawn;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // Parking alone would not hide the button here: drawing adds the bar's own position, so
        // with the bar at x 300 a button at -100 would land at 200 on the screen.
        if (m_buttons[i] && (i != std::size_t(kBattleField) || IsBattleFieldShown())) {
            drawn.push_back(m_buttons[i]);
        }
    }
    return drawn;
}

void UIButtonsOfBasicWnd::DrawButtons()
{
    for (UIBitmapButton* button : ButtonsToDraw()) {
        if (CDCBitmap* surface = button->Surface()) {
            surface->DrawToScreen(
                m_x + button->GetX(), m_y + button->GetY(), button->GetWidth(), button->GetHeight(), kButtonColor);
        }
    }
}

bool UIButtonsOfBasicWnd::IsPressAllowed(int buttonId)
{
    if (!g_ReplayPlaying || buttonId == kAlwaysAllowedButton) {
        return true;
    }
    // Byte 0 rules all the others: while it is off, even 344 and 202 are refused.
    if (!ReplayOptionOn(kPlaybackMasterByte)) {
        return false;
    }
    if (buttonId == 344 || buttonId == 202) {
        return true;
    }
    const auto gate = std::find_if(std::begin(kPlaybackGates), std::end(kPlaybackGates),
        [buttonId](const SPlaybackGate& entry) { return entry.buttonId == buttonId; });
    return gate != std::end(kPlaybackGates) && ReplayOptionOn(gate->optionByte);
}

void UIButtonsOfBasicWnd::ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(windowId)) {
        host.DeleteWindow(windowId);
    } else {
        host.MakeWindow(windowId);
    }
}

void UIButtonsOfBasicWnd::Press(int buttonId)
{
    const auto toggle = std::find_if(
        std::begin(kToggles), std::end(kToggles), [buttonId](const SToggle& entry) { return entry.buttonId == buttonId; });
    if (toggle != std::end(kToggles)) {
        ToggleWindow(toggle->windowId);
        return;
    }
    UIHost& host = GetUIHost();
    switch (buttonId) {
    case kGuildButton: ToggleWindow(OwnGuildValue() >= 1 ? kGuildWnd : kGuildHelperWnd); break;
    case kBattleFieldButton:
        if (IEntryQueueRequest* request = EntryQueueRequest()) {
            request->RequestBattleField();
        } else {
            ToggleWindow(kEntryQueueWnd);
        }
        break;
    case kRecButton:
        if (ReplayMode() == kRecordingMode) {
            ToggleWindow(kRecControlWnd);
        } else {
            host.ShowMsgBox("REC End please", kMsgBoxKindOk, "메시지", 280, 120);
        }
        break;
    case kNavigationButton:
        if (UIWindow* navigation = host.GetWindow(kNavigationWnd)) {
            // An open navigation window gets the message of its close button rather than a delete,
            // so it ends by its own handling of that button.
            navigation->SendMsg(this, kButtonMsg, kCloseButtonId, 0, 0, 0);
        } else {
            host.MakeWindow(kNavigationWnd);
        }
        break;
    case kBankButton:
        // The account id fills bytes 2 to 5 of the 6-byte packet; no window is opened from here.
        SendWindowTablePacket(kBankPacket, 6,
            [](CPacketWriter& packet) { packet.U32(2, std::uint32_t(g_clientState.m_accountId)); });
        break;
    case kMailButton:
        // While the refining window exists the press only prints a chat line, so it does not close
        // an open mail window either.
        if (host.GetWindow(kRefiningWnd)) {
            host.SendMsg(kChatLineMsg, GetMsgString(kNoMailWhileRefiningMsg), kSystemLineColor, 0, 0);
        } else {
            ToggleWindow(kMailWnd);
        }
        break;
    default: break;
    }
}

std::intptr_t UIButtonsOfBasicWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1,
    std::intptr_t /*value2*/, std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    if (message == kRefreshMsg) {
        LayoutButtons();
    } else if (message == kButtonMsg && IsPressAllowed(int(value1))) {
        Press(int(value1));
    }
    return 0;
}
