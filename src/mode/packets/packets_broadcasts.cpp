/*
 * Turns five kinds of broadcast packet into chat lines and, for most of them, a balloon near the
 * top of the screen. A row table maps packet numbers to CGameMode handlers, which read fields at
 * fixed offsets, clean the text and pass it to m_host. The plain broadcast carries its style
 * inside its text, so it is parsed by prefix first. Two balloon slots are shared between handlers:
 * announceBalloon for announcements and timedBalloon for notices, colour broadcasts and item news.
 * Chat output does not depend on a balloon being available.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/mannerwords.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/text/tagmgr.h"
#include "ui/text/textwrap.h"
#include "ui/uihost.h"
#include "world/world.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

// Colours are 0x00BBGGRR, so 0x00FFFF is full red plus full green, and 0xFFFF00 is full green plus
// full blue.
constexpr std::uint32_t kBroadcastYellow = 0x00FFFF;
constexpr std::uint32_t kBroadcastBlue = 0xFFFF00;
constexpr std::uint32_t kBattlefieldColor = 0x9B00FF;
constexpr std::uint32_t kItemNoticeColor = 0x62B0FF;
constexpr int kBroadcastLineMsg = 1;
constexpr int kBroadcastSecondMsg = 19;
constexpr int kBroadcastAdminKind = 22;
constexpr int kBroadcastSelfKind = 13;
constexpr int kBroadcastBytesPerLine = 72;
constexpr int kBroadcastTop = 51;
// The limits act differently: 1023 and 255 shorten the text, 392 drops a "micc" message that
// reaches it, and 256 drops battlefield text only when exceeded.
constexpr std::size_t kBroadcastLongest = 1023;
constexpr std::size_t kMiccLongest = 392;
constexpr std::size_t kColorBroadcastLongest = 255;
constexpr std::size_t kBattlefieldLongest = 256;
constexpr int kFontSmallest = 6;
constexpr int kFontLargest = 48;
constexpr int kFontDefault = 12;

const SGamePacketRow kBroadcastRows[] = {
    { 0x009A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBroadcast(p); } },
    { 0x01C3, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvColorBroadcast(p); } },
    { 0x02DC, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBattlefieldChat(p); } },
    { 0x07FD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemObtainedNoticeV0(p); } },
    { 0x081F, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvColorChatLine(p); } },
};

// Six hexadecimal RRGGBB characters (read up to the first other one) as 0x00BBGGRR.
std::uint32_t BroadcastHexColor(std::string_view text, std::size_t at)
{
    // substr throws when the start lies past the end, so a text cut short before its colour gives
    // 0, black.
    if (at >= text.size()) {
        return 0;
    }
    const std::string_view digits = text.substr(at, 6);
    std::uint32_t value = 0;
    // A failed parse leaves value at 0. For "FF8000" value is 0xFF8000, and swapping the outer
    // bytes gives 0x0080FF.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ((value & 0xFF) << 16) | (((value >> 8) & 0xFF) << 8) | ((value >> 16) & 0xFF);
}

// Gives an empty string when the text ends before the offset, where a bare substr could throw.
std::string BroadcastFrom(std::string_view text, std::size_t at)
{
    return at < text.size() ? std::string(text.substr(at)) : std::string();
}

std::string BroadcastFiltered(std::string text)
{
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    return text;
}

// The text up to its first zero byte.
std::string BroadcastText(std::span<const std::uint8_t> bytes)
{
    std::string text(bytes.begin(), bytes.end());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// The full name of an identified item of the id.
std::string BroadcastItemName(std::uint32_t itemId)
{
    SItemInfo item;
    item.Clear();
    item.SetItemId(static_cast<int>(itemId));
    item.m_isIdentified = 1;
    return item.GetFullName();
}

} // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const SGamePacketRow> BroadcastPacketRows()
{
    return kBroadcastRows;
}

// Chooses colour, chat kind, panes and balloon slot from the first four bytes, compared without
// regard to ASCII case. Unmatched text keeps the defaults set here: yellow, admin kind, both
// panes, announcement balloon. For example, "toolFF0000Hi" shows "Hi" in 0x0000FF, pure red.
CGameMode::SBroadcastStyle CGameMode::ParseBroadcastPrefix(std::string_view text)
{
    std::string prefix(text.substr(0, 4));
    // Lowers only A to Z by hand, leaving the bytes of multibyte characters unchanged.
    for (char& c : prefix) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    SBroadcastStyle style;
    style.color = kBroadcastYellow;
    style.kind = kBroadcastAdminKind;
    style.secondPane = true;
    if (prefix == "tool") {
        style.color = BroadcastHexColor(text, 4);
        style.shown = BroadcastFrom(text, 10);
    } else if (prefix == "blue" || prefix == "블루") {
        style.color = kBroadcastBlue;
        style.shown = BroadcastFrom(text, 4);
    } else if (prefix == "micc") {
        // Fixed layout after the prefix: name from 4, six colour digits from 28, message from 34.
        style.color = BroadcastHexColor(text, 28);
        style.shown = BroadcastFrom(text, 34);
        const std::string name = BroadcastFrom(text, 4).substr(0, CPacketView::kNameBytes);
        style.extra = name.substr(0, name.find('\0'));
        style.kind = 0;
        style.notice = true;
        style.speakerLine = true;
    } else if (prefix == "ssss") {
        style.shown = BroadcastFrom(text, 4);
        style.kind = kBroadcastSelfKind;
        style.secondPane = false;
        style.notice = true;
    } else if (text.find('#') != std::string_view::npos) {
        style.shown = CutAtHashColon(text);
        // The '#' was found, so the text is not empty and front() is valid. A leading '#' keeps
        // the text whole and sends it to the announcement balloon.
        style.notice = text.front() != '#';
    } else {
        style.shown = std::string(text);
    }
    return style;
}

// Removes the part from the first '#' up to the next ':', so "Bob#12:hi" becomes "Bob:hi". With no
// ':' after it, everything from the '#' on is dropped.
std::string CGameMode::CutAtHashColon(std::string_view text)
{
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos || hash == 0) {
        return std::string(text);
    }
    std::string cut(text.substr(0, hash));
    // Only a ':' after the '#' ends the cut part; one before it would repeat the text.
    const std::size_t colon = text.find(':', hash);
    if (colon != std::string_view::npos) {
        cut += text.substr(colon);
    }
    return cut;
}

// Converts tags and links before wrapping, so the 72-byte limit applies to the text as displayed.
// If wrapping yields no lines the balloon's content is left alone, though the caller still moves
// it.
void CGameMode::FillBalloonLines(UITransBalloonText& balloon, std::string_view text, std::uint32_t color)
{
    const std::string converted
        = CTagMgr::ConvertNaviLinkToText(GetUIHost().ConvertTagText(text).value_or(std::string(text)));
    std::vector<std::string> lines;
    WrapText(converted, lines, kBroadcastBytesPerLine);
    if (lines.empty()) {
        return;
    }
    balloon.SetStringList(lines.front(), color);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        balloon.AddStringItem(lines[i], color);
    }
}

void CGameMode::OnRecvBroadcast(const CPacketView& packet)
{
    const std::span<const std::uint8_t> tail = packet.Tail(4);
    const std::string text = BroadcastText(tail.first(std::min(tail.size(), kBroadcastLongest)));
    SBroadcastStyle style = ParseBroadcastPrefix(text);
    if (style.speakerLine) {
        // Tested before anything is sent, so an overlong message leaves no trace in chat or
        // balloon.
        if (style.shown.size() >= kMiccLongest) {
            return;
        }
        style.shown = BroadcastFiltered(std::move(style.shown));
    }
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.SendChatLine(kBroadcastLineMsg, style.shown, style.color, style.kind, style.extra);
    if (style.secondPane) {
        m_host.SendChatLine(kBroadcastSecondMsg, style.shown, style.color, style.kind, style.extra);
    }
    if (!style.notice) {
        UITransBalloonText* balloon = TopBalloon(announceBalloon, announceBalloonTime);
        if (!balloon) {
            return;
        }
        FillBalloonLines(*balloon, style.shown, style.color);
        // Positioned after filling, because the centred X is worked out from the balloon itself.
        balloon->Move(CentredBalloonX(*balloon), kBroadcastTop);
        // A timed balloon already open is moved too, keeping its X, so that it stays below the
        // announcement just changed.
        if (UIWindow* notice = m_host.FindWindowBySerial(timedBalloon)) {
            notice->Move(notice->GetX(), BelowAnnouncementY());
        }
        return;
    }
    UITransBalloonText* balloon = TopBalloon(timedBalloon, timedBalloonTime);
    if (!balloon) {
        return;
    }
    FillBalloonLines(*balloon, style.shown, style.color);
    balloon->Move(CentredBalloonX(*balloon), BelowAnnouncementY());
}

void CGameMode::OnRecvColorBroadcast(const CPacketView& packet)
{
    const std::string raw = BroadcastText(packet.Tail(16));
    // The order matters: the length limit applies to the raw text, and the word filter sees the
    // part that the '#' cut then removes.
    const std::string text = CutAtHashColon(BroadcastFiltered(CutAtCharacter(raw, kColorBroadcastLongest)));
    const std::uint32_t color
        = (std::uint32_t { packet.U8(4) } << 16) | (std::uint32_t { packet.U8(5) } << 8) | packet.U8(6);
    if (UITransBalloonText* balloon = TopBalloon(timedBalloon, timedBalloonTime)) {
        balloon->SetTextColor(color);
        const std::string navigated = CTagMgr::ConvertNaviLinkToText(text);
        const std::string shown = GetUIHost().ConvertTagText(navigated).value_or(navigated);
        balloon->SetText(shown, kBroadcastBytesPerLine);
        const int size = packet.I16(10);
        // Sizes from 6 to 48 are used as sent; others, including zero and negatives, become 12.
        balloon->SetFontSize(size >= kFontSmallest && size <= kFontLargest ? size : kFontDefault);
        balloon->Move(CentredBalloonX(*balloon), kBroadcastTop);
    }
    m_host.SendManagerMsg(kChatShowMsg);
    // Chat gets the text without the tag and link conversion done for the balloon.
    m_host.SendChatLine(kBroadcastLineMsg, text, color, kBroadcastAdminKind, {});
    m_host.SendChatLine(kBroadcastSecondMsg, text, color, kBroadcastAdminKind, {});
}

// Takes kind from byte 4 and colour from bytes 5 to 8 unchanged, with no word filter; empty text
// prints nothing.
void CGameMode::OnRecvColorChatLine(const CPacketView& packet)
{
    const std::string text = BroadcastText(packet.Tail(9));
    if (!text.empty()) {
        m_host.SendChatLine(kBroadcastLineMsg, text, packet.U32(5), packet.U8(4), {});
    }
}

void CGameMode::OnRecvBattlefieldChat(const CPacketView& packet)
{
    const std::uint32_t speaker = packet.U32(4);
    if (g_clientState.m_play.IsBlocked(speaker)) {
        return;
    }
    const std::span<const std::uint8_t> bytes = packet.Tail(32);
    if (bytes.empty() || bytes.size() > kBattlefieldLongest) {
        return;
    }
    const std::string text = BroadcastFiltered(BroadcastText(bytes));
    // Hidden chat suppresses only the chat line; the speech balloon and the log still get the
    // text.
    if (!g_clientState.ChatHidden()) {
        m_host.SendChatLine(kBroadcastLineMsg, text, kBattlefieldColor, kChatKind, {});
    }
    if (auto* actor = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(speaker)) : nullptr) {
        // The pointer refers to the local string, so it is valid only until this function returns.
        actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
    }
    WriteChatLogIfSaving(text);
}

// The name's length shifts what follows. With length 5, the name fills bytes 10 to 14, byte 15
// holds a length and the source starts at 16. Kind 0 reads the source as an item id, kind 1 as
// text of that length.
void CGameMode::OnRecvItemObtainedNoticeV0(const CPacketView& packet)
{
    const std::uint8_t sourceKind = packet.U8(4);
    const std::size_t nameLength = packet.U8(9);
    const std::string name = BroadcastText(packet.Field(10, nameLength));
    std::string source;
    if (sourceKind == 0) {
        source = BroadcastItemName(packet.U32(11 + nameLength));
    } else if (sourceKind == 1) {
        source = BroadcastText(packet.Field(11 + nameLength, packet.U8(10 + nameLength)));
    }
    const std::string item = BroadcastItemName(packet.U32(5));
    // Kind 2 has no source and uses its own message; an unknown kind uses the three-part message
    // with an empty source.
    const std::string line = sourceKind == 2 ? FormatMsg(1868, name, item) : FormatMsg(1628, name, source, item);
    m_host.SendChatLine(kBroadcastLineMsg, line, kBroadcastYellow, 0, {});
    if (UITransBalloonText* balloon = TopBalloon(timedBalloon, timedBalloonTime)) {
        balloon->SetText(line, kBroadcastBytesPerLine);
        balloon->Move(CentredBalloonX(*balloon), kBroadcastTop);
        balloon->SetTextColor(kItemNoticeColor);
    }
}
