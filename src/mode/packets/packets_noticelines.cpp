/*
 * Turns short server notices into chat lines. Handlers choose a message by a result code, or take
 * the text from the packet, and pass it with a colour to the host. Notices here leave little
 * behind: apart from the whisper request flag, the chat log and the balloon over the own
 * character, they only show text. Own chat and character announcements go to the chat room window
 * instead of the main chat while that window is open.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "net/loginmode.h"
#include "state/clientstate.h"

#include <string>

namespace {

// Colours are written as blue, green, red from the high byte down: 0x00FFFF is yellow, and
// kKickColor 0x0032FF is red 255, green 50, blue 0.
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kCyan = 0xFFFF00;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kKickColor = 0x0032FF;
constexpr std::uint32_t kAdoptColor = 0x9B9BFF;
constexpr std::uint32_t kAnnounceRoomColor = 0x222222;
constexpr std::uint32_t kOwnChatRoomColor = 0x007800;
constexpr std::uint32_t kOwnChatColor = 0x00FF00;
// Counts the bytes after the 4-byte head, so the longest packet accepted is 365 bytes.
constexpr std::size_t kOwnChatLongest = 361;
constexpr int kUserCountService = 3;
constexpr std::size_t kBlockListHead = 4;

const SGamePacketRow kNoticeLineRows[] = {
    { 0x00C2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvUserCount(p.U32(2)); } },
    { 0x00D2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvWhisperSettingResult(p.U8(2), p.U8(3)); } },
    { 0x00D4, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvWhisperBlockList(p); } },
    { 0x00CD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvKickResult(p.U8(2)); } },
    { 0x0216, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvAdoptResult(p.U32(2)); } },
    { 0x011E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemoResult(p.U8(2)); } },
    { 0x0ADB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvColorLine(p.U32(4), p.TrailingText(8, false)); } },
    { 0x0B55, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPlainLine(p.TrailingText(4, true)); } },
    { 0x07DD,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCharacterAnnounce(p.Name(2), p.U32(26), p.U32(30)); } },
    { 0x008E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvOwnChat(p); } },
};

} // namespace

std::span<const SGamePacketRow> NoticeLinePacketRows()
{
    return kNoticeLineRows;
}

// The login's population words serve the user count: one rule for both.
std::string CGameMode::GetUserCountText(std::uint16_t count)
{
    return CLoginMode::GetPopulationText(count);
}

void CGameMode::OnRecvUserCount(std::uint32_t count)
{
    // The exact number is withheld only for this service type and only from accounts without
    // privileges.
    const bool vague = GetServiceType() == kUserCountService
        && !IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId));
    const std::string text
        = vague ? GetUserCountText(static_cast<std::uint16_t>(count)) : FormatMsg(178, static_cast<int>(count));
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(text, kYellow);
}

void CGameMode::OnRecvWhisperSettingResult(std::uint8_t type, std::uint8_t result)
{
    m_host.SendManagerMsg(kChatShowMsg);
    // Cleared before the range test, so an answer with unknown codes still ends the wait for a
    // reply.
    blockRequestPending = 0;
    if (type > 1 || result > 1) {
        return;
    }
    // The four messages lie in a row, two for each type: type 1 with result 0 gives 3427 + 2 + 0 =
    // 3429. The test above keeps the number within 3427 to 3430.
    m_host.AddChatLine(GetMsgString(3427 + 2 * type + result), kYellow);
}

void CGameMode::OnRecvWhisperBlockList(const CPacketView& packet)
{
    m_host.SendManagerMsg(kChatShowMsg);
    // Each name is a chat line of its own. One packet carries at most 2,730 names, and the chat
    // window keeps only its last lines, so the whole list is shown.
    const std::size_t count = packet.RecordCount(kBlockListHead, CPacketView::kNameBytes);
    // An empty list has a message of its own, and otherwise this line is the heading above the
    // names.
    m_host.AddChatLine(GetMsgString(count == 0 ? 3395 : 3396), kCyan);
    for (std::size_t i = 0; i < count; ++i) {
        m_host.AddChatLine(packet.Name(kBlockListHead + i * CPacketView::kNameBytes), kCyan);
    }
}

void CGameMode::OnRecvKickResult(std::uint8_t result)
{
    // Any result other than 0 picks message 151, and 0 picks 152.
    const std::string text = FormatMsg(result != 0 ? 151 : 152);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(text, kKickColor);
}

void CGameMode::OnRecvAdoptResult(std::uint32_t result)
{
    constexpr int kMessages[] = { 899, 900, 916 };
    // The result is the index into the table, so 2 gives message 916. The bound must be tested
    // first, as larger results have no entry and show nothing.
    if (result < std::size(kMessages)) {
        m_host.AddChatLine(GetMsgString(kMessages[result]), kAdoptColor);
    }
}

void CGameMode::OnRecvMemoResult(std::uint8_t result)
{
    struct SLine {
        int msgId;
        std::uint32_t color;
    };
    // The place in the table is the result code: 0 gives the cyan line and 1 to 3 the red ones, so
    // entries must not be reordered.
    constexpr SLine kLines[] = { { 217, kCyan }, { 214, kRed }, { 216, kRed }, { 2535, kRed } };
    if (result >= std::size(kLines)) {
        return;
    }
    const std::string text = GetMsgString(kLines[result].msgId);
    // The same text goes to both chat outputs in the same colour.
    m_host.AddChatLineOfKind(text, kLines[result].color, 0);
    m_host.AddSecondChatLine(text, kLines[result].color);
}

void CGameMode::OnRecvColorLine(std::uint32_t color, const std::string& text)
{
    // The packet's colour is used as it comes, in the byte order of the constants above.
    m_host.AddChatLine(text, color);
}

void CGameMode::OnRecvPlainLine(const std::string& text)
{
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(text, kYellow);
}

// An open chat room takes the line even while the main chat is hidden. The log step at the end
// does not depend on where, or whether, the line was shown.
void CGameMode::OnRecvCharacterAnnounce(const std::string& name, std::uint32_t job, std::uint32_t level)
{
    const std::string jobName = g_clientState.GetJobName(static_cast<int>(job), -1);
    const std::string text = FormatMsg(1930, static_cast<int>(level), name, jobName);
    if (m_host.HasWindow(kChatRoomWnd)) {
        m_host.SendChatLine(kChatRoomLineMsg, text, kAnnounceRoomColor, 0, {});
    } else if (!g_clientState.ChatHidden()) {
        m_host.AddChatLineOfKind(text, kCyan, kChatKind);
    }
    WriteChatLogIfSaving(text);
}

void CGameMode::OnRecvOwnChat(const CPacketView& packet)
{
    const std::size_t length = packet.Bytes().size();
    // The short case is tested first because length is unsigned: 3 - 4 would wrap to a huge
    // number. Exactly 4 bytes means there is no text.
    if (length <= 4 || length - 4 > kOwnChatLongest) {
        return;
    }
    std::string text = packet.TrailingText(4, true);
    // Filtered before the branches, so the room, the main chat, the balloon and the log share the
    // same text.
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    if (m_host.HasWindow(kChatRoomWnd)) {
        m_host.SendChatLine(kChatRoomLineMsg, text, kOwnChatRoomColor, 0, {});
    } else {
        m_host.AddChatLineOfKind(text, kOwnChatColor, kChatKind);
        // The balloon belongs to the main chat branch, so words said in a chat room raise none.
        // Without an own actor the line is still shown.
        if (CGameActor* player = OwnPlayer()) {
            player->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
        }
    }
    WriteChatLogIfSaving(text);
}
