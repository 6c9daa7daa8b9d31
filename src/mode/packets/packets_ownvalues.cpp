/*
 * Takes in packets about the player's own values and turns most of them into chat lines. Money and
 * experience go into g_clientState.m_own first, and the windows are then refreshed from there; the
 * other handlers build a text from the message table, from the packet or from a fixed form and
 * give it to m_host. Texts of variable length are cut to a byte limit before they reach the chat.
 * The helpers at the top serve the formatted message, where the number of placeholders decides how
 * many texts are read from the packet.
 */
#include "mode/game/gamemode.h"

#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kOwnValueMoneyCode = 20;
constexpr std::uint16_t kOwnValueBaseExpCode = 1;
constexpr std::uint16_t kOwnValueBaseNextCode = 22;
constexpr std::uint16_t kOwnValueJobExpCode = 2;
constexpr std::uint16_t kOwnValueJobNextCode = 23;
constexpr int kOwnValueBaseGainMsg = 1613;
constexpr int kOwnValueJobGainMsg = 1614;
constexpr int kOwnValueGainedMsg = 1615;
constexpr int kOwnValueLostMsg = 1616;
constexpr std::uint32_t kOwnValueGainColor = 0xBE58BE;
constexpr std::uint32_t kOwnValueGainOtherColor = 0x00FFFF;
constexpr int kOwnValueGainKind = 17;
// Colours keep red in the lowest byte, then green, then blue, so 0x0000FF is red and 0x00FFFF is
// yellow.
constexpr std::uint32_t kOwnValueRed = 0x0000FF;
constexpr std::uint32_t kOwnValueWhite = 0xFFFFFF;
constexpr std::uint32_t kOwnValueYellow = 0x00FFFF;
// These messages are shown in red whatever colour the caller or the packet asks for.
constexpr int kOwnValueRedNotices[] = { 1221, 1222, 1879, 1880, 2182 };
constexpr int kOwnValueItemNameMsg = 3278;
constexpr std::size_t kOwnValueItemNameMaxBytes = 499;
constexpr std::size_t kOwnValueFormattedArgsAt = 6;
constexpr std::size_t kOwnValueFormattedMaxArgs = 3;
constexpr std::size_t kOwnValueFormattedMaxBytes = 260;
constexpr std::size_t kOwnValueHuntingMaxBytes = 5000;
constexpr std::uint32_t kOwnValueHuntingFrameColor = 0x9BCD9B;
constexpr std::uint32_t kOwnValueHuntingTextColor = 0xCDFFCD;
constexpr const char* kOwnValueHuntingTitle = "=========== HUNTING LIST =============";
constexpr const char* kOwnValueHuntingEnd = "========================================";
constexpr int kOwnValueItemListMsg = 2087;
constexpr std::size_t kOwnValueItemListMaxBytes = 511;
constexpr int kOwnValuePartnerMsg = 836;
constexpr std::uint32_t kOwnValuePartnerColor = 0xFFFF00;
constexpr int kOwnValueKoreanService = 0;
constexpr int kOwnValueIndonesianService = 6;

const SGamePacketRow kOwnValueRows[] = {
    { 0x00B1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvLongParameter(p.U16(2), p.I32(4)); } },
    { 0x07F6,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvExpGained(p.U32(2), p.I32(6), p.I16(10), p.I16(12)); } },
    { 0x0291, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMsgStringNotice(p.U16(2)); } },
    { 0x09CD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvColoredMsgStringNotice(p.U16(2), p.U32(4)); } },
    { 0x07E2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMsgStringValue(p.U16(2), p.I32(4)); } },
    { 0x02C2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFormattedMsgString(p); } },
    { 0x027A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvHuntingList(p); } },
    { 0x08B1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemNameListNotice(p); } },
    { 0x01C2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRemainingTime(p.U32(2), p.I32(6)); } },
    { 0x0205, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartnerNotice(p.Name(2)); } },
};

// Falls back to the system's ANSI code page while there is no language object, so placeholders can
// still be counted.
int OwnValueCodePage()
{
    return g_Language ? g_Language->GetCodePage() : plat::AnsiCodePage();
}

// How many "%s" the message holds, stepping over double-byte characters whole so that a trail
// byte that happens to be '%' is never taken for one.
std::size_t CountTextPlaceholders(std::string_view text)
{
    const int codePage = OwnValueCodePage();
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = plat::CharNext(codePage, text, pos);
        // A step of exactly one byte proves that text[pos] is a whole character and not the lead
        // of a double-byte one. Only then may '%' be compared, and the size test keeps a '%' at
        // the very end from reading past the text.
        if (next == pos + 1 && text[pos] == '%' && next < text.size() && text[next] == 's') {
            ++count;
            pos = next + 1;
        } else {
            pos = next;
        }
    }
    return count;
}

// The zero-ended texts one after the other in the bytes: a text without its zero ends with the
// bytes, and texts the bytes do not hold are empty.
std::vector<std::string> SplitZeroTexts(std::span<const std::uint8_t> bytes, std::size_t count)
{
    std::vector<std::string> texts;
    std::size_t pos = 0;
    while (texts.size() < count) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != 0) {
            ++end;
        }
        // With the bytes "A", zero, "B" and a count of 3, the first pass gives "A" and moves pos
        // to 2, the second gives "B" up to the end of the bytes, and the third gives an empty
        // text. The result therefore has exactly count entries, and an empty text in the middle
        // keeps its place.
        texts.emplace_back(reinterpret_cast<const char*>(bytes.data()) + std::min(pos, bytes.size()),
            reinterpret_cast<const char*>(bytes.data()) + end);
        // Steps over the zero, but stops at the end of the bytes so that a last text without its
        // zero cannot push pos beyond them.
        pos = std::min(end + 1, bytes.size());
    }
    return texts;
}

} // namespace

std::span<const SGamePacketRow> OwnValuePacketRows()
{
    return kOwnValueRows;
}

// Stores one value chosen by its code. Money ends early because it has no gauge; the four
// experience codes go on to refresh the basic info window; any other code returns before anything
// is stored or refreshed.
void CGameMode::OnRecvLongParameter(std::uint16_t code, std::int32_t value)
{
    SOwnStatusValues& own = g_clientState.m_own;
    // The packet holds 32 bits but the gauges take a low and a high half, so the value is widened
    // with its sign: 1000 gives halves 1000 and 0, while -1 gives 0xFFFFFFFF in both.
    const std::int64_t wide = value;
    switch (code) {
    case kOwnValueMoneyCode:
        if (heldItemsFlag != 0) {
            // Cleared along with the return of the held items, so that the next money packet does
            // not return them a second time.
            heldItemsFlag = 0;
            g_clientState.ReturnHeldItems();
        }
        own.m_money = value;
        g_clientState.RefreshItemWnd();
        return;
    case kOwnValueBaseExpCode: own.m_param1 = wide; break;
    case kOwnValueBaseNextCode: own.m_param22 = wide; break;
    case kOwnValueJobExpCode: own.m_param2 = wide; break;
    case kOwnValueJobNextCode: own.m_param23 = wide; break;
    default: return;
    }
    g_clientState.RefreshItemWnd();
    // The cast gives null both when the window is not there and when it has no gauges. The values
    // are already stored by then, so only the drawing is skipped.
    auto* gauges = dynamic_cast<IExpGauges*>(m_host.GetWindow(kBasicInfoWnd));
    if (!gauges) {
        return;
    }
    const auto low = [](std::int64_t v) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)); };
    const auto high = [](std::int64_t v) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32); };
    if (code == kOwnValueBaseExpCode || code == kOwnValueBaseNextCode) {
        // Both the current value and the one for the next level are passed, whichever of them has
        // just arrived; the other comes from what an earlier packet stored.
        gauges->SetBaseExp(low(own.m_param1), high(own.m_param1), low(own.m_param22), high(own.m_param22));
    } else {
        gauges->SetJobExp(low(own.m_param2), high(own.m_param2), low(own.m_param23), high(own.m_param23));
    }
}

void CGameMode::OnRecvExpGained(
    std::uint32_t accountId, std::int32_t amount, std::int16_t kind, std::int16_t colorSelector)
{
    // Gains of other accounts and gains of zero make no chat line.
    if (accountId != static_cast<std::uint32_t>(g_clientState.m_accountId) || amount == 0) {
        return;
    }
    std::string text;
    if (kind == 1) {
        text = FormatMsg(kOwnValueBaseGainMsg, amount);
    } else if (kind == 2) {
        text = FormatMsg(kOwnValueJobGainMsg, amount);
    }
    // Kinds other than 1 and 2 have no first part, so their line is only the gained or lost text.
    // The sign of the amount picks the ending: -50 gets the lost text.
    text += GetMsgString(amount < 0 ? kOwnValueLostMsg : kOwnValueGainedMsg);
    m_host.AddChatLineOfKind(text, colorSelector == 1 ? kOwnValueGainColor : kOwnValueGainOtherColor, kOwnValueGainKind);
}

void CGameMode::OnRecvMsgStringNotice(std::uint16_t msgId)
{
    OnRecvColoredMsgStringNotice(msgId, kOwnValueWhite);
}

// Also does the work for OnRecvMsgStringNotice, which passes white, so the list of red messages
// holds for both packets.
void CGameMode::OnRecvColoredMsgStringNotice(std::uint16_t msgId, std::uint32_t color)
{
    if (std::ranges::find(kOwnValueRedNotices, msgId) != std::end(kOwnValueRedNotices)) {
        color = kOwnValueRed;
    }
    const std::string text = GetMsgString(msgId);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(text, color, 0);
    m_host.AddSecondChatLine(text, color);
}

void CGameMode::OnRecvMsgStringValue(std::uint16_t msgId, std::int32_t value)
{
    std::string text;
    // For this one message the value is an item id and the item's name goes into the text; for all
    // others it is printed as a number.
    if (msgId == kOwnValueItemNameMsg) {
        SItemInfo item;
        item.SetItemId(value);
        text = CutAtCharacter(FormatMsg(kOwnValueItemNameMsg, item.GetBaseName()), kOwnValueItemNameMaxBytes);
    } else {
        text = FormatMsg(msgId, value);
    }
    if (!text.empty()) {
        m_host.AddChatLineOfKind(text, kOwnValueYellow, 0);
    }
}

// The message comes first because its "%s" count says how many texts to read. A message with two
// of them and the bytes "Ann", zero, "Bob", zero fills in Ann and then Bob. Texts the packet lacks
// are filled in as empty, so the arguments match the placeholders; a message with more than three
// is not shown.
void CGameMode::OnRecvFormattedMsgString(const CPacketView& packet)
{
    const std::string message = GetMsgString(packet.U16(4));
    const std::size_t count = CountTextPlaceholders(message);
    if (count > kOwnValueFormattedMaxArgs) {
        return;
    }
    const std::vector<std::string> texts = SplitZeroTexts(packet.Tail(kOwnValueFormattedArgsAt), count);
    const std::vector<SMsgArg> args(texts.begin(), texts.end());
    const std::string text = CutAtCharacter(FormatMsgText(message, args), kOwnValueFormattedMaxBytes);
    m_host.AddChatLineOfKind(text, kOwnValueWhite, 0);
}

// The two frame lines are added even when the list is empty.
void CGameMode::OnRecvHuntingList(const CPacketView& packet)
{
    const std::string text = CutAtCharacter(packet.TrailingText(kListHeadBytes, true), kOwnValueHuntingMaxBytes);
    m_host.AddChatLineOfKind(kOwnValueHuntingTitle, kOwnValueHuntingFrameColor, 0);
    m_host.AddChatLineOfKind(text, kOwnValueHuntingTextColor, 0);
    m_host.AddChatLineOfKind(kOwnValueHuntingEnd, kOwnValueHuntingFrameColor, 0);
}

// An empty list names no item and shows nothing.
void CGameMode::OnRecvItemNameListNotice(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, 4);
    if (count == 0) {
        return;
    }
    std::string names;
    for (std::size_t n = 0; n < count; ++n) {
        const ITEM_DESC& entry = GetItemTableEntry(packet.I32(kListHeadBytes + 4 * n));
        if (n != 0) {
            names += ", ";
        }
        // An entry without a name adds nothing, but its separator stays, so the line can hold two
        // commas in a row.
        names += entry.m_identifiedName.value_or("");
        // Further names would be cut off anyway, so reading stops once the limit is passed. At 505
        // bytes, a separator and a 10-byte name make 517; the loop ends and the cut below brings
        // it back to 511 at most.
        if (names.size() > kOwnValueItemListMaxBytes) {
            break;
        }
    }
    names = CutAtCharacter(names, kOwnValueItemListMaxBytes);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(FormatMsg(kOwnValueItemListMsg, names), kOwnValueRed, 0);
}

void CGameMode::OnRecvRemainingTime(std::uint32_t plan, std::int32_t secondsLeft)
{
    // 125 seconds become 2 minutes and 5 seconds.
    const std::int32_t minutes = secondsLeft / 60;
    const std::int32_t seconds = secondsLeft % 60;
    std::string_view form;
    switch (GetServiceType()) {
    case kOwnValueKoreanService:
        switch (plan) {
        // The plan picks the wording: personal flat-rate time, personal metered time or PC-room
        // metered time. An unknown plan shows nothing.
        case 100: form = "개인 정액제 시간이 %d분 %d초 남았습니다."; break;
        case 200: form = "개인 정량제 시간이 %d분 %d초 남았습니다."; break;
        case 300: form = "PC방 정량제 시간이 %d분 %d초 남았습니다."; break;
        default: return;
        }
        break;
    // This form ignores the plan and names only the minutes, though the same two arguments are
    // passed below.
    case kOwnValueIndonesianService: form = "Sisa waktu voucher kamu adalah %d menit."; break;
    default: return;
    }
    const SMsgArg args[] = { minutes, seconds };
    m_host.AddChatLineOfKind(FormatMsgText(form, args), kOwnValueWhite, 0);
}

void CGameMode::OnRecvPartnerNotice(const std::string& partnerName)
{
    // The own name goes first and the partner's second; the message's placeholders are filled in
    // that order.
    const std::string text = FormatMsg(kOwnValuePartnerMsg, g_clientState.GetCharName(), partnerName);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(text, kOwnValuePartnerColor, 0);
}
