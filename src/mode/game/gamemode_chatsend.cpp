/*
 * Takes the typed line from the host's chat box, checks and formats it, and sends it as public,
 * channel, whisper or broadcast chat. Public and channel chat call TakeChatLine and then
 * FormatOwnChatLine, which must come second because it empties the box. Whispers do their own
 * checks but share lastChatText and chatRepeatCount with TakeChatLine, so repeats count across
 * both. Public lines also enter a history that ScanChatHistory searches for floods and for the two
 * lines CallGuardianAngel looks for. SendBroadcast and SayRandomLine skip the repeat count and the
 * history.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "net/packetlengthtable.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "resource/file.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kChatRefusalColor = 0x0000FF;
constexpr std::uint32_t kChatNoticeColor = 0x6E96FF;
constexpr int kRepeatRefusedMsg = 49;
constexpr int kAngelCallMsg = 790;
constexpr int kAngelHelpMsg = 793;
constexpr int kAngelAtMaxLevelMsg = 2015;
constexpr int kChatForbiddenStatus = 107;

// Byte bounds of the chat buffers.
constexpr std::size_t kChatLineBytes = 360;
constexpr std::size_t kChatBodyBytes = 246;
constexpr std::size_t kVariantBytes = 247;
constexpr std::size_t kWhisperBytes = 222;
constexpr std::size_t kWhisperTaggedBytes = 219;
constexpr std::size_t kWhisperMaxSent = 221;
constexpr std::size_t kClanChatLimit = 221;
constexpr std::size_t kRandomLineBytes = 255;
constexpr std::size_t kWhisperNameField = 24;

// The history is full at ten lines; the eleventh slot keeps the newest.
constexpr int kChatHistoryFull = 10;
constexpr std::size_t kDuplicateMinBytes = 7;
constexpr std::size_t kVariantMinBytes = 7;
constexpr std::uint32_t kDuplicateWindowMs = 30000;
constexpr std::uint32_t kBurstMuteMs = 10000;
constexpr std::uint32_t kBurstNoticeMs = 30000;
constexpr std::size_t kBurstLongLine = 20;
constexpr int kDuplicatesForStrike = 3;
constexpr std::uint32_t kStrikeWindowMs = 90000;

// At most `maxBytes` of the text, never cutting a double-byte character in two.
std::string ChatSendCut(std::string_view text, std::size_t maxBytes)
{
    // The end moves by whole characters and stops before the one that would pass the limit. Three
    // double-byte characters cut to 5 bytes keep two of them, 4 bytes.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = plat::CharNext(0, text, end);
        if (next > maxBytes) {
            break;
        }
        end = next;
    }
    return std::string(text.substr(0, end));
}

std::string ChatSendCharsetTag()
{
    return g_Language ? g_Language->GetCharsetTag(false) : std::string();
}

// The text of a message string, from the raw table outside service type 0.
std::string ChatSendMsgText(int id)
{
    const char* text = GetServiceType() != 0 ? GetMsgStringRaw(id) : GetMsgString(id);
    return text ? text : "";
}

// Line k of a text file, counted by carriage returns (line k follows the k-th one); line
// feeds and tabs are skipped. Nothing when the file has no line k.
std::optional<std::string> ChatSendFileLine(std::string_view bytes, int k)
{
    // With "a", CR, LF, "b", CR and k = 1 the search stops after the first CR, skips the LF and
    // returns "b". k = 0 is the text before the first CR. The size limit counts only the bytes
    // kept.
    std::size_t pos = 0;
    for (int seen = 0; seen < k; ++seen) {
        pos = bytes.find('\r', pos);
        if (pos == std::string_view::npos) {
            return std::nullopt;
        }
        ++pos;
    }
    std::string line;
    for (; pos < bytes.size() && bytes[pos] != '\r' && line.size() < kRandomLineBytes; ++pos) {
        if (bytes[pos] != '\n' && bytes[pos] != '\t') {
            line += bytes[pos];
        }
    }
    return line;
}

} // namespace

// The count is 0 for a new line, 1 for its first repeat and 2 for the second, so the third
// identical line in a row is refused. A refusal also empties the box.
bool CGameMode::IsRepeatBlocked(int count)
{
    if (GetServerKind() == 3 || GetServiceType() == 10 || count < 2) {
        return false;
    }
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(kRepeatRefusedMsg), kChatRefusalColor);
    m_host.SetChatText("");
    return true;
}

void CGameMode::ReportSelfFlood()
{
    const auto aid = static_cast<std::uint32_t>(g_clientState.m_accountId);
    if (IsPrivilegedAid(aid) || GetServerKind() == 3) {
        return;
    }
    // Names the player's own account. 9 bytes are 2 for the id, 4 for the account, 1 and 2 for the
    // two fixed values.
    SendFixedPacket(0x0149, 9, [&](CPacketWriter& p) {
        p.U32(2, aid);
        p.U8(6, 2);
        p.U16(7, 10);
    });
}

bool CGameMode::SendVariablePacket(std::uint16_t id, std::string_view body)
{
    if (CPacketLengthTable::GetInfo(id).kind == 1) {
        LogRefusedRequest(id, "its length table entry is fixed");
        return false;
    }
    // The length field counts the id and itself: a body of 5 bytes gives 9. No terminator is
    // added, so a caller that needs one puts it into the body.
    const std::size_t total = body.size() + 4;
    if (total > 0xFFFF) {
        LogRefusedRequest(id, "it is longer than a packet can be");
        return false;
    }
    CPacketWriter packet(id, total);
    packet.U16(2, static_cast<std::uint16_t>(total));
    packet.Bytes(4, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), body.size());
    m_host.SendPacket(packet.Take());
    return true;
}

// Returns the line to send, or none when it must not go out. Lines refused for status or missing
// membership stay in the box; a refused repeat is cleared.
std::optional<std::string> CGameMode::TakeChatLine(int message)
{
    const std::string text = m_host.GetChatText();
    if (text.empty() || CClientState::HasStatus(kChatForbiddenStatus)) {
        return std::nullopt;
    }
    if (message == GMSG_SEND_CLAN_CHAT && !(g_ClanInfoMgr && g_ClanInfoMgr->m_inClan)) {
        return std::nullopt;
    }
    if (message == GMSG_SEND_GUILD_CHAT && g_GuildInfo.m_guildId == 0) {
        return std::nullopt;
    }
    std::string line = message == GMSG_SEND_CLAN_CHAT ? ChatSendCut(text, kChatBodyBytes) : text;
    // Filtering comes before the comparison, so the repeat count works on the text that is really
    // sent, and lastChatText never holds the unfiltered line.
    if (HasMannerWord(line)) {
        FilterMannerWords(line);
        m_host.SetChatText(line);
    }
    chatRepeatCount = line == lastChatText ? chatRepeatCount + 1 : 0;
    if (IsRepeatBlocked(chatRepeatCount)) {
        return std::nullopt;
    }
    lastChatText = line;
    return line;
}

std::string CGameMode::FormatOwnChatLine(std::string_view line)
{
    m_host.SetChatText("");
    // Gives "Name : hello", with the charset tag, if there is one, before the text. The limit
    // covers the whole result, so a long name leaves less room for the line.
    return ChatSendCut(g_clientState.GetCharName() + " : " + ChatSendCharsetTag() + std::string(line), kChatLineBytes);
}

void CGameMode::SendPublicChat()
{
    const std::optional<std::string> line = TakeChatLine(GMSG_SEND_PUBLIC_CHAT);
    if (!line) {
        return;
    }
    // The scan only reports; the line is sent whatever it finds.
    ScanChatHistory(*line);
    SendVariablePacket(0x00F3, FormatOwnChatLine(*line));
}

void CGameMode::ScanChatHistory(const std::string& line)
{
    // The line with one character added or dropped at its end floods as much as the line.
    std::vector<std::string> variants;
    if (line.size() >= kVariantMinBytes) {
        const std::size_t n = line.size();
        // One or two bytes are used because a character may be either. "hello!!" gives
        // "hello!!!!", "hello!!!", "hello!" and "hello".
        for (std::string variant : { line + line.substr(n - 2), line + line.substr(n - 1), line.substr(0, n - 1),
                 line.substr(0, n - 2) }) {
            if (variant.size() < kVariantBytes) {
                variants.push_back(std::move(variant));
            }
        }
    }
    const std::uint32_t now = plat::Ms32();
    // Once the count is ten it stays there: slots 1 to 10 move down by one, slot 0 is lost and the
    // new line goes into slot 10. The count must not pass ten, as it is also the index written to.
    if (chatHistoryCount == kChatHistoryFull) {
        std::move(chatHistoryText.begin() + 1, chatHistoryText.end(), chatHistoryText.begin());
        std::move(chatHistoryTime.begin() + 1, chatHistoryTime.end(), chatHistoryTime.begin());
    }
    chatHistoryText[chatHistoryCount] = line;
    chatHistoryTime[chatHistoryCount] = now;
    chatHistoryCount = std::min(chatHistoryCount + 1, kChatHistoryFull);

    // Slot 0 always holds a line here: the scan runs after the line was stored, so it also
    // counts the line itself once.
    const std::uint32_t sinceOldest = now - chatHistoryTime[0];
    int dup = 0;
    // The bound is inclusive so that a full history reaches slot 10, where the burst tests run.
    // Three matches in earlier slots return before that.
    for (int o = 0; o <= chatHistoryCount; ++o) {
        if (o == kChatHistoryFull) {
            // Ten lines or more since slot 0 within 10 seconds are reported and end the scan.
            // Between 10 and 30 seconds it takes lines of at least 20 bytes in slots 0 to 9, and
            // the scan then goes on.
            if (sinceOldest != 0 && sinceOldest < kBurstMuteMs) {
                ReportSelfFlood();
                floodStrikes = 0;
                return;
            }
            if (sinceOldest != 0 && sinceOldest < kBurstNoticeMs) {
                const bool allLong = std::all_of(chatHistoryText.begin(), chatHistoryText.begin() + chatHistoryCount,
                    [](const std::string& text) { return text.size() >= kBurstLongLine; });
                if (allLong) {
                    m_host.AddChatLine("TOO FAST CHATTING!", kChatNoticeColor);
                    ReportSelfFlood();
                    floodStrikes = 0;
                }
            }
            CallGuardianAngel();
        }
        const std::string& kept = chatHistoryText[o];
        const bool same = kept == line || std::ranges::find(variants, kept) != variants.end();
        // The new line counts as one match, so two earlier ones make the strike: "hello!!",
        // "hello!" and then "hello!!!" within 30 seconds is enough.
        if (line.size() >= kDuplicateMinBytes && same && now - chatHistoryTime[o] < kDuplicateWindowMs
            && sinceOldest != 0 && ++dup == kDuplicatesForStrike) {
            StrikeFlood();
            return;
        }
    }
}

// Reports when three strikes fall within 90 seconds, sliding over the last three times. Strikes at
// 0, 50 and 100 seconds span 100 and pass; one more at 120 leaves 50, 100 and 120, which span 70
// and are reported.
void CGameMode::StrikeFlood()
{
    const std::uint32_t now = plat::Ms32();
    if (floodStrikes == 3) {
        floodStrikeTime[0] = floodStrikeTime[1];
        floodStrikeTime[1] = floodStrikeTime[2];
        floodStrikes = 2;
    }
    floodStrikeTime[floodStrikes] = now;
    if (floodStrikes >= 2 && floodStrikeTime[2] - floodStrikeTime[0] < kStrikeWindowMs) {
        ReportSelfFlood();
        floodStrikes = 0;
    } else if (floodStrikes < 3) {
        ++floodStrikes;
    }
}

void CGameMode::CallGuardianAngel()
{
    const CGameActor* own = OwnPlayer();
    if (!own) {
        return;
    }
    const int job = own->GetDisplayJob();
    // Slots 7 and 9 are read by fixed index, so this is called only with a full history. The text
    // in slot 8 is not looked at.
    if (!CClientState::IsJobSet23(job) || chatHistoryText[9] != ChatSendMsgText(kAngelHelpMsg)
        || chatHistoryText[7] != ChatSendMsgText(kAngelCallMsg) || own->m_actionKind == CRenderObject::kDeadActionKind) {
        return;
    }
    const int level = g_clientState.m_baseLevel;
    // The two job groups have different top levels, so each is compared with its own limit. At the
    // limit a chat line replaces the request.
    if ((CClientState::IsJobSet23Only(job) && level >= g_clientState.m_maxBaseLevel)
        || (CClientState::IsJob4190To4193(job) && level >= g_clientState.m_maxBaseLevel3rd)) {
        m_host.AddChatLine(GetMsgString(kAngelAtMaxLevelMsg), kChatRefusalColor);
        return;
    }
    SendFixedPacket(0x01ED, 2, [](CPacketWriter&) { });
}

void CGameMode::SendChannelChat(int message)
{
    const std::optional<std::string> line = TakeChatLine(message);
    if (!line) {
        return;
    }
    std::string text = FormatOwnChatLine(*line);
    switch (message) {
    case GMSG_SEND_PARTY_CHAT:
        SendVariablePacket(0x0108, text);
        break;
    case GMSG_SEND_GUILD_CHAT:
        SendVariablePacket(0x017E, text);
        break;
    case GMSG_SEND_CHAT_2DB:
        SendVariablePacket(0x02DB, text.append(1, '\0'));
        break;
    default:
        // The default branch serves clan chat. Up to 220 bytes go out, 221 with the terminator; a
        // longer text is dropped, although the box is already empty.
        if (text.size() < kClanChatLimit) {
            SendVariablePacket(0x098D, text.append(1, '\0'));
        }
        break;
    }
}

void CGameMode::SendWhisper(std::string_view target)
{
    const std::string typed = m_host.GetChatText();
    if (typed.empty() || CClientState::HasStatus(kChatForbiddenStatus)) {
        return;
    }
    std::string line = ChatSendCut(typed, kWhisperBytes);
    if (HasMannerWord(line)) {
        FilterMannerWords(line);
        m_host.SetChatText(line);
    }
    // Whispers to every friend at once carry one text: the repeat check waits until their
    // results have come back.
    if (g_clientState.m_play.whisperEchoes <= 0) {
        chatRepeatCount = line == lastChatText ? chatRepeatCount + 1 : 0;
        // While an away reply is set, the repeat is still counted but never refused.
        if (g_clientState.m_play.awayReply == 0 && IsRepeatBlocked(chatRepeatCount)) {
            return;
        }
    }
    lastChatText = line;

    // Ends at the first zero byte and at 23 bytes, so the 24-byte field keeps at least one zero
    // after the name.
    const std::string name = ChatSendCut(target.substr(0, target.find('\0')), kWhisperNameField - 1);
    lastWhisperName = name;
    if (name == g_clientState.GetCharName()) {
        m_host.SetChatText("");
        return;
    }
    const bool tagged = g_Language && g_Language->IsMultiLanguageInput();
    const std::string text
        = tagged ? ChatSendCharsetTag() + ChatSendCut(line, kWhisperTaggedBytes) : ChatSendCut(line, kWhisperBytes);
    // Stored before the size check, so it can also hold a text that is not sent, when that is
    // empty or longer than 221 bytes.
    lastWhisperText = text;
    m_host.SetChatText("");
    if (text.empty() || text.size() > kWhisperMaxSent) {
        return;
    }
    RecordReplayWhisper(name, text);
    std::string body(kWhisperNameField, '\0');
    std::copy(name.begin(), name.end(), body.begin());
    SendVariablePacket(0x0096, body + text);
}

void CGameMode::SendBroadcast(int form)
{
    const std::string typed = m_host.GetChatText();
    std::string line;
    // Forms 0 and 1 carry the name, 4 and 5 the prefix "blue", the rest the bare text. Odd and
    // even forms use different packets: form 5 with "hi" sends "bluehi" in 0x019C.
    if (form == 0 || form == 1) {
        line = g_clientState.GetCharName() + ": " + typed;
    } else if (form == 4 || form == 5) {
        line = "blue" + typed;
    } else {
        line = typed;
    }
    line = ChatSendCut(line, kChatBodyBytes);
    // Tests the typed text, not the line, because a prefix makes the line non-empty even when
    // nothing was typed.
    if (!typed.empty()) {
        SendVariablePacket(form % 2 == 0 ? 0x0099 : 0x019C, line.append(1, '\0'));
    }
    m_host.SetChatText("");
}

void CGameMode::SayRandomLine(int which)
{
    const bool english = GetServiceType() == 10;
    const char* file = which == 0 ? "DC_scream.txt" : "BA_frostjoke.txt";
    const int lines = which == 0 ? 114 : 117;
    // For a draw that is not negative k runs from 1 to the line count, so the text before the
    // first carriage return is never picked.
    const int k = randomDraw() % lines + 1;
    CFile text;
    if (!text.Open(english ? std::string("english\\") + file : std::string(file), CFile::kModeRead)) {
        return;
    }
    const std::uint32_t size = text.GetSize();
    const std::uint8_t* bytes = text.Advance(size);
    if (!bytes) {
        return;
    }
    std::optional<std::string> line = ChatSendFileLine(std::string_view(reinterpret_cast<const char*>(bytes), size), k);
    if (!line) {
        return;
    }
    // The scramble call changes a zero-terminated buffer in place, hence the copy with its own
    // terminator.
    std::vector<char> scrambled(line->begin(), line->end());
    scrambled.push_back('\0');
    ToggleTextScramble(scrambled.data());
    std::string said = ChatSendCut(g_clientState.GetCharName() + " : " + scrambled.data(), kChatBodyBytes);
    m_host.SetChatText("");
    SendVariablePacket(0x00F3, said.append(1, '\0'));
}
