/*
 * Shows the own character's figures in two faces of one window and turns presses in the button row
 * into windows opened or closed. OnCreate builds the children first, since SetHeight moves them
 * without null checks; each fold, unfold or restored layout then goes through SetHeight. Moves and
 * height changes end in PlaceWindowsBelow, which keeps the two windows underneath attached. The HP
 * and SP gauges are given pointers into the client state, while the experience gauges are handed
 * amounts, first at creation and later by SetBaseExp and SetJobExp.
 */
#include "windows/dialogs/uibasicinfownd.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "resource/floattoint.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiint64bargraph.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uisupport.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Parking coordinate for the gauges when the collapsed face is up. A gauge 135 wide at x -100
// still reaches x 35, so it is the y of -100 that takes it out of the window.
constexpr int kGaugeAway = -100;
constexpr int kChatRoomMakeWnd = 27;
constexpr int kChatRoomWnd = 28;
constexpr int kNoVendingMsg = 587;
// HP and SP turn red in the collapsed face strictly below this, so exactly 25 percent is still
// black.
constexpr int kLowGaugePercent = 25;
constexpr std::uint32_t kGaugeRed = ColorRefFromRgb(0xFF0000);

// The row's buttons that open and close one window each.
struct SToggleButton {
    int buttonId;
    int windowId;
};
// SendMsg searches this table before its own switch, so a button id listed here does not reach a
// case of the same number there.
constexpr SToggleButton kToggleButtons[] = {
    { 175, 11 }, // status
    { 176, 155 }, // options
    { 177, 8 }, // inventory
    { 178, 10 }, // equipment
    { 179, 37 }, // skill list
    { 182, 69 }, // party and friends
    { 202, kWorldMapId }, { 344, kQuestWnd }, { 356, 59 }, // guild
};

// Closed by button 205 before the window folds.
constexpr int kClosedByCloseAll[] = { 11, 13, 8, 321, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59 };

// The result is cut at 255 bytes, the buffer less its terminator. The arguments pass through C
// varargs, so their types must match the format exactly; a std::string has to go in as c_str().
template <class... Args> std::string Format(const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
// High 1 and low 5 give 4294967301.
std::int64_t Join(std::uint32_t low, std::uint32_t high)
{
    return std::int64_t(std::uint64_t(high) << 32 | low);
}

// Splits both amounts for the gauge's two-part interface: the low half goes unsigned, the high
// half signed, so that it carries the sign of a negative amount.
void SetGauge(UIINT64BarGraph& gauge, std::int64_t value, std::int64_t maximum)
{
    gauge.SetValues(
        std::uint32_t(value), std::int32_t(value >> 32), std::uint32_t(maximum), std::int32_t(maximum >> 32));
}

} // namespace

double UIBasicInfoWnd::ExpPercent(std::int64_t exp, std::int64_t next, bool atMaxLevel)
{
    if (atMaxLevel) {
        return 100.0;
    }
    exp = std::max<std::int64_t>(exp, 0);
    if (next < 1) {
        // Keeps the division off zero and the result below 100: an experience of 0 gives 0 / 1,
        // and 500 gives 500 / 501, which shows as 99.8.
        next = exp + 1;
    }
    // The ratio comes from packets: an experience far above the next level's amount gives a
    // per-mille figure beyond int, which shows as 0.
    const int perMille = TruncToInt32(double(exp) / double(next) * 1000.0).value_or(0);
    // Whole per mille come first, so the figure is cut to one decimal, not rounded: 2 of 3 gives
    // 666 and then 66.6.
    return perMille * 0.1;
}

std::int64_t UIBasicInfoWnd::Percent(std::int64_t value, std::int64_t maximum)
{
    // The division drops the fraction, so 249 of 1000 is 24 and already counts as below 25.
    // Multiplying first keeps the precision; 32-bit amounts cannot overflow the 64-bit product.
    return maximum == 0 ? 0 : value * 100 / maximum;
}

void UIBasicInfoWnd::OnCreate(int width, int height)
{
    const CClientState& state = g_clientState;
    MakeBaseButton();
    MakeMiniButton("Alt+V, Ctrl+V", 0)->Move(width - 14, 3);

    m_nameText = new UIStaticText;
    m_nameText->Create(width - 20, 15);
    m_nameText->Move(9, 23);
    m_nameText->SetFont(0, 12, false, false);
    AddChild(m_nameText);
    m_nameText->SetTextEllipsis(state.GetCharName());

    const auto addPlayerGauge = [this](const std::int32_t* value, const std::int32_t* maximum) {
        auto* gauge = new UIBarGraphPlayer;
        gauge->Create(135, 9);
        // Parked until the SetHeight call at the end of OnCreate gives the gauge its place in the
        // full face.
        gauge->Move(kGaugeAway, kGaugeAway);
        gauge->SetValuePointers(value, maximum);
        AddChild(gauge);
        return gauge;
    };
    m_hpGauge = addPlayerGauge(&state.m_own.m_hp, &state.m_own.m_maxHp);
    m_spGauge = addPlayerGauge(&state.m_own.m_sp, &state.m_own.m_maxSp);

    const auto addExpGauge = [this](int y, std::int64_t value, std::int64_t maximum) {
        auto* gauge = new UIINT64BarGraph;
        gauge->SetNoLowWarning(true);
        gauge->Create(112, 6);
        gauge->Move(84, y);
        SetGauge(*gauge, value, maximum);
        AddChild(gauge);
        return gauge;
    };
    // m_param1 and m_param22 are the base experience and the amount the next level needs; m_param2
    // and m_param23 are the same pair for the job.
    m_baseExpGauge = addExpGauge(89, state.m_own.m_param1, state.m_own.m_param22);
    m_jobExpGauge = addExpGauge(99, state.m_own.m_param2, state.m_own.m_param23);

    // Has to come last: SetHeight uses the name text and all four gauges through their members,
    // which are null until the lines above have run.
    SetHeight(height);
}

void UIBasicInfoWnd::SetHeight(int height)
{
    const CClientState& state = g_clientState;
    UIWindow* buttonRow = GetUIHost().GetWindow(kButtonRowId);
    // The name is set again after the resize so that its ellipsis is worked out for the new width,
    // which differs between the two faces.
    const auto placeName = [this, &state](int width, int x, int y) {
        m_nameText->Resize(width, 15);
        m_nameText->Move(x, y);
        m_nameText->SetTextEllipsis(state.GetCharName());
    };
    if (height == kCollapsedHeight) {
        // Resized before the name is placed, since the name's width is taken from GetWidth(): 220
        // - 30 = 190 here, 200 in the full face.
        Resize(kWidth, kCollapsedHeight);
        if (buttonRow) {
            buttonRow->SetShow(0);
        }
        placeName(GetWidth() - 30, 17, 3);
        for (UIWindow* gauge : { static_cast<UIWindow*>(m_hpGauge), static_cast<UIWindow*>(m_spGauge),
                 static_cast<UIWindow*>(m_baseExpGauge), static_cast<UIWindow*>(m_jobExpGauge) }) {
            gauge->Move(kGaugeAway, kGaugeAway);
        }
    } else if (height == kFullHeight) {
        Resize(kWidth, kFullHeight);
        if (buttonRow) {
            buttonRow->SetShow(1);
        }
        m_hpGauge->Move(35, 53);
        m_spGauge->Move(35, 68);
        placeName(GetWidth() - 20, 9, 22);
        const int job = state.GetDisplayJob();
        if (state.m_baseLevel == state.GetMaxBaseLevel(job)) {
            // At the maximum level there is no next level to fill towards. At x -200 the gauge,
            // 112 wide, ends at -88, left of the window.
            m_baseExpGauge->Move(-200, 78);
        } else {
            m_baseExpGauge->Move(85, 89);
        }
        // m_param55 is the job level, as the texts of both faces show; the gauge has a place in
        // the window only below the job's maximum.
        if (state.m_own.m_param55 < state.GetMaxJobLevel(job)) {
            m_jobExpGauge->Move(85, 101);
        } else {
            m_jobExpGauge->Move(-200, 88);
        }
    }
    // Comes after the resize because the windows hang from the new bottom edge: folding from 134
    // to 55 pulls them up by 79 pixels.
    PlaceWindowsBelow();
}

void UIBasicInfoWnd::PlaceWindowsBelow()
{
    // The point just under the bottom-left corner, turned from window into screen coordinates in
    // place. A window at (100, 50) that is 134 high puts both windows at (100, 184).
    int x = 0;
    int y = GetHeight();
    GetGlobalCoor(x, y);
    for (const int windowId : { kButtonRowId, kMenuIconId }) {
        // Either window may be absent. Both are looked up by id each time, so no pointer is kept
        // that could outlive its window.
        if (UIWindow* window = GetUIHost().GetWindow(windowId)) {
            window->Move(x, y);
        }
    }
}

void UIBasicInfoWnd::Move(int x, int y)
{
    // The base class moves first, because PlaceWindowsBelow works from the window's current
    // position; the other order would leave the two windows one step behind. The same holds for
    // DragMove.
    UIFrameWnd::Move(x, y);
    PlaceWindowsBelow();
}

void UIBasicInfoWnd::DragMove(int dx, int dy)
{
    UIFrameWnd::DragMove(dx, dy);
    PlaceWindowsBelow();
}

void UIBasicInfoWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIBasicInfoWnd::OnLBtnDblClk(int /*x*/, int y)
{
    if (y <= kTitleBarHeight) {
        // Takes the same path as a press of the mini button, so a double click also gets the
        // AfterHeightChange step in ToggleHeight.
        SendMsg(this, kButtonMsg, kMiniButtonId, 0, 0, 0);
    }
}

void UIBasicInfoWnd::OnMouseHover(int x, int y)
{
    // The sensitive strip is x 0 to 99 in the bottom 20 rows, which is y 114 to 133 in the full
    // face.
    if (IsCollapsed() || x < 0 || x > 99 || y < GetHeight() - 20 || y >= GetHeight()) {
        return;
    }
    const SOwnStatusValues& own = g_clientState.m_own;
    const std::string text = Format("Weight %d%%", int(Percent(own.m_weight, own.m_maxWeight)));
    int screenX = 0;
    // 39 above the bottom edge, or y 95 in the full face, which is 19 pixels above the strip that
    // triggers the balloon.
    int screenY = GetHeight() - 39;
    GetGlobalCoor(screenX, screenY);
    GetUIHost().ShowBalloonText(text, screenX, screenY, 0xFFFFFFFF, false);
}

void UIBasicInfoWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
    // The record is null until the layout message has brought one, and then there is nowhere to
    // keep the flag.
    if (m_layoutRecord) {
        // Stores the flag and not the row's present visibility, which SetHeight changes without
        // touching the flag. AttachRecord reads it back from the same place.
        m_layoutRecord->more[0] = m_buttonRowShown ? 1 : 0;
    }
}

void UIBasicInfoWnd::SetBaseExp(
    std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh)
{
    // Feeds the gauge alone. The collapsed face works out its percentage from m_param1 and
    // m_param22 in the client state, so those must be updated too for both faces to agree.
    SetGauge(*m_baseExpGauge, Join(valueLow, valueHigh), Join(maxLow, maxHigh));
    Invalidate();
}

void UIBasicInfoWnd::SetJobExp(
    std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh)
{
    SetGauge(*m_jobExpGauge, Join(valueLow, valueHigh), Join(maxLow, maxHigh));
    Invalidate();
}

void UIBasicInfoWnd::OnDraw()
{
    if (IsCollapsed()) {
        DrawCollapsed();
    } else {
        DrawFull();
    }
}

void UIBasicInfoWnd::DrawCollapsed()
{
    const CClientState& state = g_clientState;
    const SOwnStatusValues& own = state.m_own;
    DrawBackground(17, 0, "");
    DrawTitleBar(false, "", 0);

    const int job = state.GetDisplayJob();
    const std::string jobName = state.GetJobName(job, -1);
    const double percent = ExpPercent(own.m_param1, own.m_param22, state.m_baseLevel == state.GetMaxBaseLevel(job));
    const int service = GetServiceType();
    const int width = GetWidth();
    int x = 9;
    // Set once the level line needs its narrower wording; the HP and SP texts below then drop
    // their dots as well.
    bool shortForm = false;
    // This wording is neither measured nor shortened, and it shows whole percent: the cast turns
    // 33.3 into 33.
    if (service == 12) {
        TextOut(x, 20,
            Format("Nv. %2d / %s / Nv. %2d / Exp. %lld %%", state.m_baseLevel, jobName.c_str(), own.m_param55,
                static_cast<long long>(percent)),
            0, 1, 14, kBlack);
    } else {
        // Font and size are settled once and used for both measuring and drawing; if the two
        // differed, the width test below would mean nothing.
        const bool smallFont = service == 0 && ((job >= 4046 && job <= 4049) || (job >= 4239 && job <= 4244));
        const int font = smallFont ? 0 : 1;
        const int size = smallFont ? 11 : 14;
        std::string line = Format(
            "Lv.%2d / %s / Lv.%2d / Exp. %.1lf %%", state.m_baseLevel, jobName.c_str(), own.m_param55, percent);
        // The line starts at x 9, so it has 211 of the window's 220 pixels before the short
        // wording takes over.
        if (GetTextWidth(line, 0, font, size) > width - 9) {
            shortForm = true;
            line
                = Format("Lv%2d / %s / Lv%2d / Exp%.1lf%%", state.m_baseLevel, jobName.c_str(), own.m_param55, percent);
            const int lineWidth = GetTextWidth(line, 0, font, size);
            // Centres the short line: 200 pixels in 220 start at x 10. One as wide as the window
            // or wider starts at 3. The HP line below starts at the same x.
            x = lineWidth < width ? (width - lineWidth) / 2 : 3;
        }
        TextOut(x, 20, line, 0, font, size, kBlack);
    }

    // SP follows HP on one row, so its start depends on the measured HP text and separator;
    // without a maximum HP neither is drawn and SP takes HP's place.
    int spX = x;
    if (own.m_maxHp != 0) {
        const std::string hp = Format(shortForm ? "HP %d / %d" : "HP. %d / %d", own.m_hp, own.m_maxHp);
        TextOut(x, 36, hp, 0, 1, 14, Percent(own.m_hp, own.m_maxHp) < kLowGaugePercent ? kGaugeRed : kBlack);
        const int separatorX = x + GetTextWidth(hp, 0, 1, 14);
        TextOut(separatorX, 36, " | ", 0, 1, 14, kBlack);
        spX = separatorX + GetTextWidth(" | ", 0, 1, 14);
    }
    if (own.m_maxSp >= 0) {
        const std::string sp = Format(shortForm ? "SP %d / %d" : "SP. %d / %d", own.m_sp, own.m_maxSp);
        TextOut(spX, 36, sp, 0, 1, 14, Percent(own.m_sp, own.m_maxSp) < kLowGaugePercent ? kGaugeRed : kBlack);
    }
}

void UIBasicInfoWnd::DrawFull()
{
    const CClientState& state = g_clientState;
    const SOwnStatusValues& own = state.m_own;
    const int service = GetServiceType();
    const int width = GetWidth();
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\basewin_bg2.bmp"), false);
    DrawTitleBar(false, "", 0);

    const std::string jobName = state.GetJobName(state.GetDisplayJob(), -1);
    if (service != 0 && service != 14) {
        TextOut(9, 36, jobName, 0, 1, 14, kBlack);
    } else {
        TextOut(9, 36, jobName, 0, 0, 12, kBlack);
    }
    const std::string title = service == 1 ? std::string("Basic Info") : std::string(GetMsgString(238));
    // White first, one pixel right and down, then black over it, which gives the letters a light
    // edge. In the other order the white would cover the black.
    TextOut(18, 3, title, 0, 0, 12, kWhite);
    TextOut(17, 2, title, 0, 0, 12, kBlack);

    TextOut(17, 51, "HP", 0, 1, 14, kBlack);
    TextOut(17, 65, "SP", 0, 1, 14, kBlack);
    // Without a maximum the percentage is left out, instead of showing the 0 that Percent returns
    // in that case.
    if (own.m_maxHp != 0) {
        TextOut(173, 51, Format("%d%%", int(Percent(own.m_hp, own.m_maxHp))), 0, 1, 14, kBlack);
    }
    if (own.m_maxSp != 0) {
        TextOut(173, 65, Format("%d%%", int(Percent(own.m_sp, own.m_maxSp))), 0, 1, 14, kBlack);
    }
    TextOut(17, 84, Format(service == 12 ? "Base. %d" : "Base Lv. %d", state.m_baseLevel), 0, 1, 14, kBlack);
    TextOut(17, 96, Format(service == 12 ? "Classe. %d" : "Job Lv. %d", own.m_param55), 0, 1, 14, kBlack);

    const std::string money = "Dazo : " + FormatNumberWithCommas(own.m_money);
    TextOutRightAligned(width - 5, 116, money, 0, 1, 14, kBlack);
    const std::string weight
        = Format(service == 12 ? "Peso : %3d / %3d" : "Weight : %3d / %3d", own.m_weight, own.m_maxWeight);
    // A maximum below 2 counts as 1, so a weight of 5 with no maximum yet gives 500 percent, not
    // 0. Reaching weightWarnPercent exactly is already heavy.
    const bool heavy
        = Percent(own.m_weight, own.m_maxWeight < 2 ? 1 : own.m_maxWeight) >= state.m_play.weightWarnPercent;
    // The weight ends 10 pixels left of the money text, so it shifts left as the sum gets longer.
    // The measuring font must stay the one the money is drawn with.
    TextOutRightAligned(
        width - 5 - GetTextWidth(money, 0, 1, 14) - 10, 116, weight, 0, 1, 14, heavy ? kGaugeRed : kBlack);
}

void UIBasicInfoWnd::ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(windowId)) {
        host.DeleteWindow(windowId);
    } else {
        host.MakeWindow(windowId);
    }
}

void UIBasicInfoWnd::ToggleHeight()
{
    // Read before SetHeight changes it, since AfterHeightChange is told the height the window had.
    const int before = GetHeight();
    SetHeight(IsCollapsed() ? kFullHeight : kCollapsedHeight);
    AfterHeightChange(*this, before);
}

void UIBasicInfoWnd::CloseAll()
{
    UIHost& host = GetUIHost();
    for (const int windowId : kClosedByCloseAll) {
        host.DeleteWindow(windowId);
    }
    if (UIWindow* shortcutBar = host.GetWindow(kShortcutBarId)) {
        // The shortcut bar is only hidden, so it still exists and can be shown again, unlike the
        // windows deleted above.
        shortcutBar->SetShow(0);
    }
    // Sets the folded height outright instead of toggling, so a window that is already folded
    // stays folded.
    SetHeight(kCollapsedHeight);
    // Both the hook table and this entry in it may be null.
    if (const SWindowMgrHooks* hooks = CurrentWindowMgrHooks(); hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(this);
    }
}

void UIBasicInfoWnd::OpenChatRoom()
{
    UIHost& host = GetUIHost();
    // The button toggles the room-making window but does nothing while a chat room is open. This
    // test comes before the stall test, so the window can still be closed while a stall is open.
    if (host.GetWindow(kChatRoomMakeWnd)) {
        host.DeleteWindow(kChatRoomMakeWnd);
        return;
    }
    if (host.GetWindow(kChatRoomWnd)) {
        return;
    }
    if (IsVendingStallOpen()) {
        host.ShowMsgBox(GetMsgString(kNoVendingMsg), kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    host.MakeWindow(kChatRoomMakeWnd);
}

void UIBasicInfoWnd::AttachRecord(std::intptr_t value)
{
    m_layoutRecord = TakeLayoutRecord(value, kWindowId);
    if (!m_layoutRecord) {
        return;
    }
    m_buttonRowShown = m_layoutRecord->more[0] != 0;
    SetHeight(m_layoutRecord->h);
    Move(m_layoutRecord->x, m_layoutRecord->y);
    // Must follow SetHeight, which shows the row at 134 and hides it at 55; the stored flag has
    // the last word here.
    if (UIWindow* buttonRow = GetUIHost().GetWindow(kButtonRowId)) {
        buttonRow->SetShow(m_buttonRowShown ? 1 : 0);
    }
}

std::intptr_t UIBasicInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg: {
        const auto toggle = std::find_if(std::begin(kToggleButtons), std::end(kToggleButtons),
            [value1](const SToggleButton& button) { return button.buttonId == value1; });
        if (toggle != std::end(kToggleButtons)) {
            ToggleWindow(toggle->windowId);
            return 0;
        }
        switch (value1) {
        case kMiniButtonId:
            ToggleHeight();
            return 0;
        case kChatRoomButton:
            OpenChatRoom();
            return 0;
        case kCloseAllButton:
            CloseAll();
            return 0;
        case kCartItemsButton:
            // While the kItemMergeWnd window exists the cart window is neither opened nor closed.
            // Opening needs a cart, closing does not.
            if (!GetUIHost().GetWindow(kItemMergeWnd)) {
                if (GetUIHost().GetWindow(kCartItemsWnd)) {
                    GetUIHost().DeleteWindow(kCartItemsWnd);
                } else if (g_clientState.HasCart()) {
                    GetUIHost().MakeWindow(kCartItemsWnd);
                }
            }
            return 0;
        default:
            break;
        }
        break;
    }
    case kLayoutMsg:
        AttachRecord(value1);
        return 0;
    case 60:
        if (IsCollapsed()) {
            if (UIWindow* buttonRow = GetUIHost().GetWindow(kButtonRowId)) {
                buttonRow->SetShow(m_buttonRowShown ? 1 : 0);
            }
        }
        Invalidate();
        return 0;
    default:
        break;
    }
    // Buttons without a case of their own leave both switches and end up here too, so the base
    // class gets to see them.
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
