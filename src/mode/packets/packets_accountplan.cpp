#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "resource/file.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kAccountPlanColor = 0xFFFFFF;
constexpr std::uint32_t kNoBookColor = 0x0000FF;
constexpr int kTimeCardService = 3;
constexpr int kBookLanguageService = 10;
constexpr int kDaysLeftMsg = 1124;
constexpr int kTimeLeftMsg = 1125;
constexpr std::int32_t kPcRoomPlanFirst = 0x8000;
constexpr std::int32_t kMixedPlan = 100;
constexpr std::int32_t kPcRoomQueryPlan = 1000;
constexpr std::int32_t kFreeHoursPlan = 10000;
constexpr int kBookWnd = 106;
constexpr int kOpenBookMsg = 94;
constexpr int kBookOpenValue = 270;
constexpr int kNpcTextEditWnd = 100;
constexpr int kNpcTextEditMsg = 28;
constexpr int kBargainSaleToolWnd = 252;
constexpr int kShopRefusedBoxMsg = 587;
constexpr int kRoomMakingWnd = 27;
constexpr int kBuyingStoreFewestSlots = 2;
constexpr int kBuyingStoreMostSlots = 5;
constexpr std::size_t kReplayRoomTitleAt = 17;

const SGamePacketRow kAccountPlanRows[] = {
    { 0x01C1, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvAccountPlan(packet.I32(2), packet.I32(6), packet.I32(10));
      }> },
    { 0x0294, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBook(packet.I32(2), packet.I32(6)); }> },
    { 0x01D4, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvNpcTextInput(packet.U32(2)); }> },
    { 0x09B5, [](CGameMode& mode, const CPacketView&) { mode.OnRecvBargainSaleTool(); } },
    { 0x0810, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBuyingStoreMake(packet.U8(2)); }> },
};

// A plan text of the program's own with its values filled in.
std::string PlanText(std::string_view format, std::initializer_list<SMsgArg> args)
{
    return FormatMsgText(format, std::span(args.begin(), args.size()));
}

// Hours, minutes and seconds of a count of seconds.
struct SPlanDuration {
    std::int32_t hours;
    std::int32_t minutes;
    std::int32_t seconds;
};

SPlanDuration PlanDuration(std::int32_t seconds)
{
    return { seconds / 3600, seconds / 60 % 60, seconds % 60 };
}

// The end date and the time left, as the premium and the mixed plans show them.
std::string PlanEndAndTimeLeft(std::string_view lead, const plat::LocalTime& end, std::int32_t remaining)
{
    const SPlanDuration left = PlanDuration(remaining);
    return PlanText(std::string(lead) + "(종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)",
        { end.year, end.month, end.day, left.hours, left.minutes, left.seconds });
}

std::string PlanTimeLeft(std::string_view lead, std::int32_t remaining)
{
    const SPlanDuration left = PlanDuration(remaining);
    return PlanText(
        std::string(lead) + "(남은시간 : %d 시간 %d 분 %d 초)", { left.hours, left.minutes, left.seconds });
}

// The low byte of a PC-room plan is a set of bits: the room grades, then the premium plan
// with its extras or the advanced package.
std::string PcRoomPlanText(std::int32_t kind, std::int32_t endTime, std::int32_t remaining, std::int64_t now)
{
    std::string text;
    if (kind & 0x20) {
        text += "(PC방-실버) ";
    }
    if (kind & 0x40) {
        text += "(PC방-골드) ";
    }
    if (kind & 0x80) {
        text += "(PC방-스페셜) ";
    }
    if ((kind & 0x01) == 0) {
        return text;
    }
    text += "프리미엄 정액 요금제";
    if (kind & 0x10) {
        return text + " + Advanced Package";
    }
    if (kind & 0x02) {
        text += " + Exp UP";
    }
    if (kind & 0x04) {
        text += " + Item UP";
    }
    if (kind & 0x08) {
        text += " + Death Down";
    }
    if (now < endTime) {
        const plat::LocalTime end = plat::LocalTimeAt(endTime);
        if (remaining > 0) {
            text += PlanEndAndTimeLeft(" ", end, remaining);
        } else if (remaining == 0) {
            text += PlanText(" (종료일시 : %04d/%02d/%02d )", { end.year, end.month, end.day });
        }
    } else if (remaining > 0) {
        text += PlanTimeLeft(" ", remaining);
    }
    return text;
}

std::string MixedPlanText(std::int32_t endTime, std::int32_t remaining, std::int64_t now)
{
    if (now >= endTime) {
        return remaining > 0 ? PlanTimeLeft("귀하는 정량요금제 사용자 입니다. ", remaining) : std::string();
    }
    const plat::LocalTime end = plat::LocalTimeAt(endTime);
    if (remaining > 0) {
        return PlanEndAndTimeLeft("귀하는 혼합요금제 사용자 입니다. ", end, remaining);
    }
    if (remaining == 0) {
        return PlanText("귀하는 정액요금제 사용자 입니다. (종료일시 : %04d 년 %02d 월 %02d 일 %02d 시 %02d 분 %02d 초)",
            { end.year, end.month, end.day, end.hour, end.minute, end.second });
    }
    return {};
}

} // namespace

std::span<const SGamePacketRow> AccountPlanPacketRows()
{
    return kAccountPlanRows;
}

// The end time is compared as a 64-bit moment, so a clock past 2038 still orders right.
std::string CGameMode::BuildAccountPlanText(
    int serviceType, std::int32_t kind, std::int32_t endTime, std::int32_t remaining, std::int64_t now)
{
    if (serviceType == kTimeCardService) {
        if (kind == 1) {
            return FormatMsg(kDaysLeftMsg, endTime / 86400 + 1);
        }
        if (kind == 2) {
            const SPlanDuration left = PlanDuration(remaining);
            return FormatMsg(kTimeLeftMsg, left.hours, left.minutes, left.seconds);
        }
        return {};
    }
    if ((kind & ~0xFF) == kPcRoomPlanFirst) {
        return PcRoomPlanText(kind, endTime, remaining, now);
    }
    switch (kind) {
    case kMixedPlan:
        return MixedPlanText(endTime, remaining, now);
    case kPcRoomQueryPlan:
        return "PC방의 요금제 정보는 요청할 수 없습니다.";
    case kFreeHoursPlan:
        return "귀하는 Pelume 2시간 무료요금제 사용자 입니다.";
    default:
        return "과금정보 요청에 실패 했습니다.";
    }
}

// The line goes out even when the text is empty.
void CGameMode::OnRecvAccountPlan(std::int32_t kind, std::int32_t endTime, std::int32_t remaining)
{
    m_host.AddChatLine(BuildAccountPlanText(GetServiceType(), kind, endTime, remaining, plat::UnixTime()),
        kAccountPlanColor);
}

// The book's file only has to exist here (the window reads it), so it is closed at once. The
// name is a number's decimal text, so it cannot leave the book folder.
void CGameMode::OnRecvBook(std::int32_t bookId, std::int32_t page)
{
    const std::string name = std::to_string(bookId);
    std::string fileName = "book\\" + name + ".txt";
    if (GetServiceType() == kBookLanguageService && g_Language) {
        fileName = g_Language->GetLanguageFolder() + fileName;
    }
    CFile file;
    if (!file.Open(fileName, CFile::kModeRead)) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine("책이 없습니다", kNoBookColor);
        return;
    }
    file.Close();
    m_host.MakeWindow(kBookWnd);
    m_host.SendWindowMsg(kBookWnd, kOpenBookMsg, ToArg(name.c_str()), kBookOpenValue, page);
}

void CGameMode::OnRecvNpcTextInput(std::uint32_t npcId)
{
    if (npcId != 0 && !ViewedActor(npcId)) {
        return;
    }
    m_host.MakeWindow(kNpcTextEditWnd);
    m_host.SendWindowMsg(kNpcTextEditWnd, kNpcTextEditMsg, static_cast<std::intptr_t>(npcId));
}

void CGameMode::OnRecvBargainSaleTool()
{
    if (m_host.HasWindow(kBargainSaleToolWnd)) {
        m_host.DeleteWindow(kBargainSaleToolWnd);
    } else {
        m_host.MakeWindow(kBargainSaleToolWnd);
    }
}

// A drag in progress, or a chat room or vending set-up on screen, ends the set-up on the
// server at once.
void CGameMode::OnRecvBuyingStoreMake(std::uint8_t slotCount)
{
    if (m_drag.m_kind != SDragRecord::kNone) {
        SendMsg(GMSG_REQ_BUYING_CLOSE);
        return;
    }
    g_clientState.m_buyShopSlotCount = std::clamp<int>(slotCount, kBuyingStoreFewestSlots, kBuyingStoreMostSlots);
    g_clientState.ClearMyShopMakeList();
    if (m_host.HasWindow(kRoomMakingWnd) || m_host.HasWindow(kChatRoomWnd)
        || m_host.HasWindow(CClientState::kShopMakeWnd)) {
        m_host.ShowMsgBox(GetMsgString(kShopRefusedBoxMsg), kBoxTitle, kBoxWidth, kBoxHeight);
        SendMsg(GMSG_REQ_BUYING_CLOSE);
        return;
    }
    if (!m_host.MakeWindow(CClientState::kShopMakeWnd2)) {
        return;
    }
    if (auto* window = dynamic_cast<IBuyingStoreButton*>(m_host.GetWindow(CClientState::kShopMakeWnd2))) {
        window->AddBuyingStoreButton();
    }
}

void CGameMode::OnReplayProgressBar(std::span<const std::uint8_t> record)
{
    OnRecvPlayerProgressBar(CPacketView(record).U32(6));
}

// The record's length field comes from the replay file, so the title ends at the record's
// real end when the field claims more; a field below the title's offset gives no title.
void CGameMode::OnReplayChatRoomTitle(std::span<const std::uint8_t> record)
{
    const std::size_t claimed = std::max<std::size_t>(CPacketView(record).U16(2), kReplayRoomTitleAt);
    OnRecvChatRoomDisplay(CPacketView(record.first(std::min(record.size(), claimed))));
}
