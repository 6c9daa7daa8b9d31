/*
 * Draws the own stats and moves six raise buttons in or out of view by what the status points can
 * pay for. The stats are not copied into the window: OnDraw and Refresh read the client state
 * anew, so after a change kRefreshMsg has to arrive for the buttons and the face to follow.
 * Folding shrinks the window to its title bar; m_fullHeight holds the height to return to and
 * travels in the layout record, where it also tells a folded window from an open one. A raise is
 * only a request to the mode.
 */
#include "windows/dialogs/uistatuswnd.h"

#include "appmode/modemsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/ownparams.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kStatCount = 6;

std::string Sum(int a, int b)
{
    return std::to_string(a) + " + " + std::to_string(b);
}

int StatusPoints()
{
    return g_clientState.m_own.m_param9;
}

int NeededPoints(int stat)
{
    return g_clientState.m_own.m_baseStatCosts[std::size_t(stat)];
}

} // namespace

const std::array<UIStatusWnd::SHotSpot, 16>& UIStatusWnd::HotSpots()
{
    static constexpr std::array<SHotSpot, 16> kSpots { { { 25, 22, 3112 }, { 25, 38, 3113 }, { 25, 54, 3114 },
        { 25, 70, 3115 }, { 25, 86, 3116 }, { 25, 102, 3117 }, { 128, 22, 3118 }, { 128, 38, 3124 }, { 128, 54, 3120 },
        { 128, 70, 3121 }, { 128, 86, 3123 }, { 128, 102, 3122 }, { 210, 22, 3119 }, { 210, 38, 3125 },
        { 210, 54, 3126 }, { 210, 70, 3127 } } };
    return kSpots;
}

void UIStatusWnd::OnCreate(int /*width*/, int height)
{
    MakeBaseButton();
    MakeCloseButton("Alt+A", 0);
    MakeMiniButton("Ctrl+A", 0);
    const std::string arrow = "유저인터페이스\\basic_interface\\arw_right.bmp";
    // The six buttons all start in the visible column; the first Refresh moves away those that
    // cannot be paid for.
    for (int stat = 0; stat < kStatCount; ++stat) {
        m_raiseButtons[std::size_t(stat)] = AddStateButton<UIBitmapButton>(*this, kFirstRaiseButton + stat,
            kRaiseButtonX, kTitleHeight + kRowOffsets[std::size_t(stat)], { arrow, arrow, arrow });
    }
    m_fullHeight = height;
}

void UIStatusWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\titlebar_fix.bmp"), false);
    const char* title = GetMsgString(105);
    // The white copy goes first, one pixel right and down, so that the black title over it gets a
    // light edge.
    TextOut(17, 4, title, 0, 0, 12, kWhite);
    TextOut(16, 3, title, 0, 0, 12, kBlack);
    if (IsCollapsed() || GetState() != 0) {
        return;
    }
    DrawBitmap(0, kTitleHeight, GetUIBitmap("유저인터페이스\\basic_interface\\statwin_bg.bmp"), false);
    const SOwnStatusValues& own = g_clientState.m_own;
    for (int stat = 0; stat < kStatCount; ++stat) {
        const int y = 16 + kRowOffsets[std::size_t(stat)];
        const int base = own.m_baseStats[std::size_t(stat)];
        const int bonus = own.m_statBonuses[std::size_t(stat)];
        TextOut(38, y, std::to_string(base), 0, 1, 14, kBlack);
        if (bonus != 0) {
            // A base of three digits needs more room: the plus moves from x 51 to 56, and it and
            // the bonus are drawn smaller and two pixels lower.
            if (base > 99) {
                TextOut(56, y + 2, "+", 0, 1, 10, kBlack);
                TextOut(62, y + 2, std::to_string(bonus), 0, 1, 12, kBlack);
            } else {
                TextOut(51, y, "+", 0, 1, 14, kBlack);
                TextOut(58, y, std::to_string(bonus), 0, 1, 14, kBlack);
            }
        }
        TextOutRightAligned(103, y, std::to_string(NeededPoints(stat)), 0, 1, 14, kBlack);
    }
    const std::string middle[]
        = { Sum(OwnCombatParam(41), OwnCombatParam(42)), Sum(OwnCombatParam(44), OwnCombatParam(43)),
              std::to_string(OwnCombatParam(49)), std::to_string(OwnCombatParam(52)) };
    // An attack delay of 500 is shown as (2000 - 500) / 10 = 150. These five lines stand at y 21
    // to 85, which leaves the sixth, at 101, for the guild's name.
    const std::string right[] = { Sum(OwnCombatParam(45), OwnCombatParam(46)),
        Sum(OwnCombatParam(47), OwnCombatParam(48)), Sum(OwnCombatParam(50), OwnCombatParam(51)),
        std::to_string(ShownAttackSpeed(OwnCombatParam(53))), std::to_string(StatusPoints()) };
    for (std::size_t row = 0; row < std::size(middle); ++row) {
        TextOutRightAligned(192, 21 + 16 * int(row), middle[row], 0, 1, 14, kBlack);
    }
    for (std::size_t row = 0; row < std::size(right); ++row) {
        TextOutRightAligned(273, 21 + 16 * int(row), right[row], 0, 1, 14, kBlack);
    }
    if (!g_GuildInfo.m_guildName.empty()) {
        TextOutRightAligned(273, 101, g_GuildInfo.m_guildName, 0, 0, 12, kBlack);
    }
}

void UIStatusWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIStatusWnd::OnLBtnDblClk(int /*x*/, int y)
{
    if (y < kTitleHeight) {
        // Sent as a press of the mini button, so that a double click and the button fold along one
        // path.
        SendMsg(this, kButtonMsg, kMiniButtonId, 0, 0, 0);
    }
}

void UIStatusWnd::OnMouseHover(int x, int y)
{
    if (GetState() != 0) {
        return;
    }
    for (const SHotSpot& spot : HotSpots()) {
        // The spot at (25, 22) takes the mouse from x 9 to 36 and y 28 to 40, and its balloon goes
        // to window point (9, 9). The spots of a column are 16 apart and each is 13 pixels high,
        // so they do not overlap.
        if (x >= spot.x - 16 && x <= spot.x + 11 && y >= spot.y + 6 && y <= spot.y + 18) {
            int screenX = spot.x - 16;
            int screenY = spot.y - 13;
            GetGlobalCoor(screenX, screenY);
            GetUIHost().ShowBalloonText(GetMsgString(spot.msg), screenX, screenY, 0xFFFFFFFF, true);
            return;
        }
    }
}

void UIStatusWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
    if (m_layoutRecord) {
        // The layout message reads this back as the height to compare with, so it must be the
        // unfolded height even when the window is stored folded.
        m_layoutRecord->more[0] = m_fullHeight;
    }
}

void UIStatusWnd::SetMode(int mode)
{
    Invalidate();
    // The state has to be set before the refresh below, which reads it. In state 0 that refresh
    // hides again the buttons the loop showed but the points cannot pay for; in state 1 it leaves
    // the buttons hidden.
    SetState(mode);
    for (int stat = 0; stat < kStatCount; ++stat) {
        m_raiseButtons[std::size_t(stat)]->Move(
            mode == 1 ? kHiddenX : kRaiseButtonX, kTitleHeight + kRowOffsets[std::size_t(stat)]);
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

void UIStatusWnd::Refresh()
{
    if (GetState() == 0) {
        for (int stat = 0; stat < kStatCount; ++stat) {
            const int needed = NeededPoints(stat);
            // A cost of 0 means that the stat cannot be raised. Without this test any number of
            // points would cover it.
            const bool raisable = needed != 0 && StatusPoints() >= needed;
            m_raiseButtons[std::size_t(stat)]->Move(
                raisable ? kRaiseButtonX : kHiddenX, kTitleHeight + kRowOffsets[std::size_t(stat)]);
        }
    }
    Invalidate();
}

void UIStatusWnd::ToggleHeight()
{
    const int before = GetHeight();
    if (IsCollapsed()) {
        Resize(GetWidth(), m_fullHeight);
    } else {
        // Saved before the resize, since the folded window no longer knows its open height.
        m_fullHeight = before;
        Resize(GetWidth(), kTitleHeight);
    }
    AfterHeightChange(*this, before);
}

void UIStatusWnd::Raise(int stat)
{
    if (StatusPoints() < NeededPoints(stat)) {
        return;
    }
    // Stats 0 to 5 go out as 13 to 18. No points are taken off here; the buttons change once the
    // client state does.
    GetUIHost().SendModeMsg(GMSG_REQ_STAT_UP, 13 + stat, 1, 0, 0);
    Refresh();
}

std::intptr_t UIStatusWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        if (value1 == kMiniButtonId) {
            ToggleHeight();
            return 0;
        }
        if (value1 >= kFirstRaiseButton && value1 < kFirstRaiseButton + kStatCount) {
            Raise(int(value1) - kFirstRaiseButton);
            return 0;
        }
        break;
    case kLayoutMsg:
        m_layoutRecord = TakeLayoutRecord(value1, kWindowId);
        if (m_layoutRecord) {
            // A height other than the full one means that the window was stored folded.
            // ToggleHeight flips the present state rather than setting one, so this folds only a
            // window that is still open.
            if (m_layoutRecord->h != m_layoutRecord->more[0]) {
                ToggleHeight();
            }
            Refresh();
            // Last, so that the stored place has the final word after the change of height.
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        return 0;
    case kRefreshMsg:
        Refresh();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
