/*
 * Draws a card of daily rewards and turns a click on today's tile into a request to the server.
 * The day count is read on construction and the days left on creation, while the attended count
 * and today's state arrive later through SendMsg; until then nothing is stamped and today is
 * closed. Rewards are numbered from 1 but tiles from 0, so m_attendedDays is both the number of
 * attended days and the index of today's tile. TileX and TileY turn an index into a place, and
 * DayAt turns a point back into an index. OnDraw paints the window, and OnPostDraw adds the stamps
 * in screen coordinates.
 */
#include "windows/character/uicheckattendancewnd.h"

#include "3dlib/renderer.h"
#include "3dlib/screendraw.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "gamedata/checkattendancemgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/numbertext.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <list>
#include <string>

namespace {

constexpr int kGridLeft = 26;
constexpr int kGridTop = 95;
constexpr int kTileStepX = 62;
constexpr int kTileStepY = 64;
constexpr int kTileColumns = 5;
constexpr int kItemInfoSetItemMsg = 24;

constexpr int kCloseCaptionMsg = 3045;
constexpr int kTitleMsg = 3465;
constexpr int kPeriodMsg = 3466;
constexpr int kDayLabelMsg = 3467;
constexpr int kClickTodayMsg = 3468;
constexpr int kAttendedMsg = 3469;
constexpr int kDDayMsg = 3470;
constexpr int kDaysUnitMsg = 3471;

constexpr const char* kFolder = "유저인터페이스\\check_attendance\\";

std::string AttendanceFile(std::string_view file)
{
    return std::string(kFolder) + std::string(file);
}

// Tiles run left to right, then down: tile 7 is column 2 of row 1, so its corner is at 26 + 124 =
// 150 and 95 + 64 = 159. DayAt must use the same steps, or clicks miss the drawn tiles.
int TileX(int tile)
{
    return kGridLeft + kTileStepX * (tile % kTileColumns);
}

int TileY(int tile)
{
    return kGridTop + kTileStepY * (tile / kTileColumns);
}

// The reward of day `day` (from 1) as an identified item, or an empty item without a manager.
SItemInfo RewardItem(int day)
{
    SItemInfo item;
    if (g_CheckAttendanceMgr) {
        const auto [itemId, count] = g_CheckAttendanceMgr->GetReward(day);
        item.SetItemId(itemId);
        item.m_count = count;
    }
    item.m_isIdentified = 1;
    return item;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int DaysSinceEpoch(int year, int month, int day)
{
    // January and February count as the end of the year before, which puts the leap day last and
    // lets one formula give the day of the year. For 1970-01-01 the year becomes 1969, the era 4
    // and the day of the era 135080; 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The time until the end date's midnight in local time, read as a local calendar time and
// counted in whole days from 1970-01-01: the calendar days left where the player lives. 0 once
// it has passed.
int DaysUntil(std::int32_t endDate)
{
    plat::LocalTime end;
    // The date is packed as year, month and day digits: 20240315 gives 2024, 3 and 15.
    end.year = endDate / 10000;
    end.month = endDate % 10000 / 100;
    end.day = endDate % 100;
    const std::int64_t endMoment = plat::FromLocal(end);
    const std::int64_t difference = endMoment - plat::UnixTime();
    if (endMoment < 0 || difference < 1) {
        return 0;
    }
    const plat::LocalTime left = plat::LocalTimeAt(difference);
    // West of Greenwich a difference of a few hours still reads as 1969-12-31, which counts as -1,
    // so it is raised to 0.
    return std::max(DaysSinceEpoch(left.year, left.month, left.day), 0);
}

} // namespace

UICheckAttendanceWnd::UICheckAttendanceWnd()
{
    // Without a manager the count stays 0, so no tile is drawn and SendMsg can't open today.
    if (g_CheckAttendanceMgr) {
        m_dayCount = int(g_CheckAttendanceMgr->Rewards().size());
    }
}

int UICheckAttendanceWnd::TileCount() const
{
    if (m_dayCount > kMaxTiles) {
        // This runs on every draw, so the static flag keeps the message to one per run of the
        // program, shared by all instances.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "quenmark: the attendance table has %d days; the card shows the first %d\n",
                m_dayCount, kMaxTiles);
        }
    }
    return std::min(m_dayCount, kMaxTiles);
}

void UICheckAttendanceWnd::OnCreate(int /*width*/, int /*height*/)
{
    if (g_CheckAttendanceMgr) {
        // Counted once here, so a card left open past midnight keeps its number.
        m_daysLeft = DaysUntil(g_CheckAttendanceMgr->EndDate());
    }
    auto* ok = AddStateButton<UIBmpTextButton>(*this, kOkButtonId, 170, 376,
        { AttendanceFile("bt_ok_normal.bmp"), AttendanceFile("bt_ok_normal.bmp"), AttendanceFile("bt_ok_press.bmp") });
    ok->SetText(GetMsgString(kCloseCaptionMsg));
    SetCaptionStyle(*ok, 14, kCaptionTextColor, 1, 1);
}

int UICheckAttendanceWnd::DayAt(int x, int y)
{
    const int dx = x - kGridLeft;
    const int dy = y - kGridTop;
    // The limits are the far edges of the last column and row: 4 x 62 + 58 = 306 and 3 x 64 + 60 =
    // 252, which makes 20 tiles. Negative offsets must be refused before the remainders are taken,
    // because a negative remainder would pass the gap test.
    if (dx < 0 || dx > 306 || dy < 0 || dy > 252 || dx % kTileStepX > 58 || dy % kTileStepY > 60) {
        return -1;
    }
    // Point (100, 170) gives offsets 74 and 75, so row 1, column 1 and tile 6. The index may lie
    // past the table's last day; callers check that themselves.
    return dy / kTileStepY * kTileColumns + dx / kTileStepX;
}

std::string_view UICheckAttendanceWnd::StampName(int tile) const
{
    if (tile < 0 || tile >= std::min(m_attendedDays, TileCount())) {
        return {};
    }
    // Only the newest stamp differs, and only once today is done: with 3 days attended and today
    // closed, tile 2 gets this one and tiles 0 and 1 the other.
    if (tile == m_attendedDays - 1 && m_todayOpen == 0) {
        return "유저인터페이스\\check_attendance\\bt_slot_complete.tga";
    }
    return "유저인터페이스\\check_attendance\\bt_slot_off.tga";
}

void UICheckAttendanceWnd::OnProcess()
{
    // Look 2 is the pressed picture, which the blinking must not overwrite.
    if (m_todayOpen != 1 || m_tileLook == 2) {
        return;
    }
    // The look flips between 0 and 1 every 100 ms, and a redraw is asked for only when it changes.
    const int look = int(plat::Ms32() / 100 & 1);
    if (look != m_tileLook) {
        m_tileLook = look;
        Invalidate();
    }
}

void UICheckAttendanceWnd::DrawStatusText()
{
    // An open today names the day about to be attended, hence the + 1; otherwise the text tells
    // the days already attended.
    const std::string status
        = m_todayOpen == 1 ? FormatMsg(kClickTodayMsg, m_attendedDays + 1) : FormatMsg(kAttendedMsg, m_attendedDays);
    std::list<std::string> lines;
    BreakText(status, lines, 112, 0, 12, false);
    // Centres the block by its line count: two lines give int(47 x 0.5) + 95 = 118. The lines then
    // stand at 118 and 130, and the extra 3 pixels come in from the third line on.
    const int start = int((77 - 15 * int(lines.size())) * 0.5) + 95;
    int k = 0;
    for (const std::string& line : lines) {
        TextOutCentered(343, start + 12 * k + 3 * std::max(k - 1, 0), line, 112, 0, 12, 0x613CA5);
        ++k;
    }
}

void UICheckAttendanceWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AttendanceFile("attendance_bg.bmp")), true);
    const int width = GetWidth();
    TextOutCentered(0, 41, FormatMsg(kTitleMsg, g_clientState.m_worldName), width, 0, 13, 0x203F66);
    const std::int32_t start = g_CheckAttendanceMgr ? g_CheckAttendanceMgr->StartDate() : 0;
    const std::int32_t end = g_CheckAttendanceMgr ? g_CheckAttendanceMgr->EndDate() : 0;
    TextOutCentered(0, 70, FormatMsg(kPeriodMsg, start % 10000 / 100, start % 100, end % 10000 / 100, end % 100), width,
        0, 12, 0x3950A4);
    TextOutCentered(345, 289, GetMsgString(kDDayMsg), 109, 0, 14, 0x595939);
    // With no days left the number's place stays blank, while its caption and unit are still
    // drawn.
    if (m_daysLeft > 0) {
        TextOutCentered(368, 309, IntToStr(m_daysLeft, 0), 54, 0, 22, 0xFFFFFF);
    }
    TextOutCentered(425, 318, GetMsgString(kDaysUnitMsg), 0, 0, 12, 0x595939);
    DrawStatusText();
    // Today's tile goes over the background but under the icons and labels drawn below, so it must
    // come before the loop.
    if (m_todayOpen == 1) {
        static constexpr const char* kLooks[] = { "bt_slot_a.bmp", "bt_slot_b.bmp", "bt_slot_press.bmp" };
        DrawBitmap(TileX(m_attendedDays), TileY(m_attendedDays),
            GetUIBitmap(AttendanceFile(kLooks[std::clamp(m_tileLook, 0, 2)])), true);
    }
    const int tiles = TileCount();
    for (int tile = 0; tile < tiles; ++tile) {
        const SItemInfo reward = RewardItem(tile + 1);
        DrawItemIconWithCount(TileX(tile) + 17, TileY(tile) + 14, &reward, false, false);
        TextOutCentered(TileX(tile), TileY(tile) + 45, FormatMsg(kDayLabelMsg, tile + 1), 58, 0, 12, 0xA44F3B);
    }
}

void UICheckAttendanceWnd::OnPostDraw()
{
    if (!g_Renderer) {
        return;
    }
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    // The same bound as in StampName, so no empty name reaches the texture manager.
    for (int tile = 0; tile < std::min(m_attendedDays, TileCount()); ++tile) {
        CTexture* stamp = g_TexMgr.GetTexture(StampName(tile), false, false);
        if (stamp) {
            DrawImageBox(*g_Renderer, float(screenX + TileX(tile)), float(screenY + TileY(tile)),
                float(stamp->UsedWidth()), float(stamp->UsedHeight()), 0xFFFFFFFFu, stamp);
        }
    }
}

void UICheckAttendanceWnd::OnLBtnDown(int x, int y)
{
    // Outside the tiles DayAt gives -1, which can't match because m_attendedDays is never
    // negative.
    if (DayAt(x, y) == m_attendedDays) {
        m_tileLook = 2;
        Invalidate();
    }
}

void UICheckAttendanceWnd::OnLBtnUp(int x, int y)
{
    const int tile = DayAt(x, y);
    if (tile == m_attendedDays) {
        // Goes through the window's own SendMsg, which drops the request unless today is open.
        SendMsg(this, kButtonMsg, kTodayTileMsgValue, tile, 0, 0);
    }
}

void UICheckAttendanceWnd::OnMouseHover(int x, int y)
{
    const int tile = DayAt(x, y);
    if (tile < 0 || tile >= m_dayCount) {
        return;
    }
    const std::string name = RewardItem(tile + 1).GetBaseName();
    if (!name.empty()) {
        int screenX = 0;
        int screenY = 0;
        GetGlobalCoor(screenX, screenY);
        // The balloon takes screen coordinates, so the window's origin is added; it stands 20
        // pixels above the pointer.
        GetUIHost().ShowBalloonText(name, x + screenX, y + screenY - 20, 0xFFFFFFFFu, false);
    }
}

void UICheckAttendanceWnd::OnRBtnDown(int x, int y)
{
    const int tile = DayAt(x, y);
    if (tile < 0 || tile >= m_dayCount) {
        return;
    }
    UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd);
    if (info) {
        SItemInfo reward = RewardItem(tile + 1);
        // The reward is a local, so its address holds only during this call and the receiver must
        // copy what it keeps.
        info->SendMsg(this, kItemInfoSetItemMsg, reinterpret_cast<std::intptr_t>(&reward), 0, 0, 0);
    }
}

std::intptr_t UICheckAttendanceWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kTodayTileMsgValue && m_todayOpen == 1) {
        // The writer adds no fields. Today is not closed here; its state changes only when
        // kSetDaysMsg arrives.
        SendWindowTablePacket(kCheckRequestId, 2, [](CPacketWriter&) {});
    } else if (message == kButtonMsg && value1 == kOkButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    } else if (message == kSetDaysMsg) {
        // The server's count is shown as sent, also past the table's days; the stamps stay on
        // the card's tiles. A negative count is no day at all.
        m_attendedDays = int(std::clamp<std::intptr_t>(value1 / 10, 0, std::numeric_limits<int>::max()));
        // 70 means 7 days with today open and 71 means 7 days with today done. Once the attended
        // days reach the table's length, today stays closed whatever the last digit says.
        m_todayOpen = value1 % 10 == 0 && m_attendedDays < m_dayCount ? 1 : 0;
        Invalidate();
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
