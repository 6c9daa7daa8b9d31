/*
 * Turns a command id with up to three text arguments into a message, a packet or a window action.
 * ExecuteChatCommand tries the request table, the emotions, the macros, RunLocalChatCommand,
 * SendChatCommandPacket and its own switch in that order, and RunChatWindowCommand gets what is
 * left; the first taker ends the search. Plain chat is a command too: ids 0 and 50 go to
 * RoutePlainChat, which picks the channel. The chat text travels in the host's chat box, so it
 * must be there before a send message goes out.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/chatcommandswitches.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "platform/shell.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "world/navigationmgr.h"
#include "world/navirequest.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Highest id ExecuteChatCommand lets through. A command added above it is dropped before any table
// is searched, unless this limit is raised as well.
constexpr std::uint32_t kChatCmdLastId = 249;
constexpr int kChatCmdUnknownMsg = 95;
constexpr std::uint32_t kChatCmdUnknownColor = 0xFFFF;
constexpr int kChatCmdNoUserCountService = 4;
constexpr std::size_t kChatCmdBlockNameBytes = 24;

// What a request command passes with its message: nothing, a fixed value, text 1, or text 1
// in a zero-filled 24-byte name field (the message sends the whole field).
enum class EChatCmdArgs { None, Value, Text, NameField };

// The value member counts only when args is Value; the other kinds ignore it, hence the zeros in
// their rows.
struct SChatCmdRequest {
    int id;
    int message;
    EChatCmdArgs args;
    std::intptr_t value;
};

// The first row with the id wins and ends the command, so a row added here hides an emotion, a
// macro or a switch case with the same id further on. Several ids may share one message and differ
// in the value, as 144, 145, 150 and 159 do.
constexpr SChatCmdRequest kChatCmdRequests[] = {
    { 1, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 0 },
    { 87, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 1 },
    { 90, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 2 },
    { 91, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 3 },
    { 100, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 4 },
    { 101, GMSG_SEND_BROADCAST, EChatCmdArgs::Value, 5 },
    { 4, GMSG_REQ_0CC, EChatCmdArgs::Value, 0 },
    { 5, GMSG_REQ_0CE, EChatCmdArgs::None, 0 },
    { 6, GMSG_REQ_USER_COUNT, EChatCmdArgs::None, 0 },
    { 24, GMSG_REQ_CHATROOM_LEAVE, EChatCmdArgs::None, 0 },
    { 26, 58, EChatCmdArgs::Text, 0 }, // create a party
    { 27, 61, EChatCmdArgs::None, 0 }, // leave the party
    { 28, 62, EChatCmdArgs::Text, 0 }, // expel a party member
    { 43, GMSG_REQ_11D, EChatCmdArgs::None, 0 },
    { 48, GMSG_REQ_GM_TEXT, EChatCmdArgs::Text, 0 },
    { 55, 112, EChatCmdArgs::Text, 0 }, // create a guild
    { 56, 106, EChatCmdArgs::Text, 0 }, // break up the own guild
    { 61, 142, EChatCmdArgs::Value, 0 }, // reset request
    { 62, 142, EChatCmdArgs::Value, 1 },
    { 88, GMSG_REQ_19D, EChatCmdArgs::Value, 0x40 },
    { 93, 155, EChatCmdArgs::Text, 0 },
    { 94, GMSG_REQ_1BB, EChatCmdArgs::Text, 0 },
    { 95, 157, EChatCmdArgs::Text, 0 },
    { 96, GMSG_REQ_1BD, EChatCmdArgs::Text, 0 },
    { 99, GMSG_REQ_1C0, EChatCmdArgs::Text, 0 },
    { 141, GMSG_REQ_213, EChatCmdArgs::NameField, 0 },
    { 142, GMSG_REQ_212, EChatCmdArgs::NameField, 0 },
    { 144, GMSG_REQ_RANKING, EChatCmdArgs::Value, 0 },
    { 145, GMSG_REQ_RANKING, EChatCmdArgs::Value, 1 },
    { 150, GMSG_REQ_RANKING, EChatCmdArgs::Value, 2 },
    { 159, GMSG_REQ_RANKING, EChatCmdArgs::Value, 3 },
    { 161, GMSG_HOMUN_AI_COMMAND_9, EChatCmdArgs::None, 0 },
    { 182, 59, EChatCmdArgs::Text, 0 }, // party invitation by name
    { 194, GMSG_OPEN_WINDOW_168, EChatCmdArgs::Text, 0 },
    { 198, GMSG_OPEN_WINDOW_169, EChatCmdArgs::Text, 0 },
    { 209, 284, EChatCmdArgs::Text, 0 }, // guild invitation by name
    { 214, GMSG_REQ_9B4, EChatCmdArgs::None, 0 },
    { 249, 315, EChatCmdArgs::Text, 0 }, // prison request
};

constexpr int kChatCmdExchangeMsg = 49;
constexpr int kChatCmdMapCommandMsg = 143;
constexpr int kChatCmdVendingOpenMsg = 82;

// The emotion number a command id sends; none for a command that is no emotion. 158 (the
// dice) is drawn by the caller.
std::optional<int> ChatCmdEmotion(int id)
{
    struct SRange {
        int first, last, offset;
    };
    // Both ends are inclusive and the offset is subtracted from the id: 29..41 gives 0..12, 66..78
    // gives 15..27, 80..85 gives 28..33 and 185..191 gives 74..80. The ranges must not overlap,
    // since the first hit is returned.
    static constexpr SRange kRanges[] = {
        { 29, 41, 29 },
        { 66, 78, 51 },
        { 80, 85, 52 },
        { 121, 132, 85 },
        { 152, 157, 100 },
        { 173, 178, 105 },
        { 185, 191, 111 },
    };
    // Id 79 sits between two ranges but yields 14, one below the 15 of id 66, so no offset of its
    // neighbours fits it.
    if (id == 79) {
        return 14;
    }
    if (id == 169) {
        return 65;
    }
    for (const SRange& range : kRanges) {
        if (id >= range.first && id <= range.last) {
            return id - range.offset;
        }
    }
    return std::nullopt;
}

// The macro commands and the commands each runs in order (0 ends a shorter list).
struct SChatCmdMacro {
    int id;
    // Places left out of an initialiser are zero, and the runner skips zeros, so command 0 cannot
    // be a step. Seven is the length of the longest list, that of 164; a longer one needs a bigger
    // array.
    std::array<int, 7> steps;
};

constexpr SChatCmdMacro kChatCmdMacros[] = {
    { 113, { 111, 106, 107, 139 } },
    { 136, { 111, 106, 107, 118, 119, 139 } },
    { 164, { 111, 106, 107, 139, 163, 133, 165 } },
    { 120, { 118, 119 } },
};

constexpr int kChatCmdRoomWnd = 28;
constexpr int kChatCmdRoomMakeWnd = 27;
constexpr int kChatCmdVendingMakeWnd = 41;
constexpr int kChatCmdOwnVendingWnd = 45;
constexpr int kChatCmdBothOpenMsg = 587;
constexpr int kChatCmdTipWnd = 315;
constexpr int kChatCmdSaveChatMsg = 6;
constexpr int kChatCmdSaveRoomMsg = 7;
constexpr int kChatCmdNaviWnd = 203;
constexpr int kChatCmdNaviInvalid = -100;
// The fixed options of command 207, in the bits ChatCmdNaviFlags builds for 208: 5 is 1 + 4, so b
// and c set and a clear.
constexpr std::int32_t kChatCmdNaviKind = 5;
constexpr std::int32_t kChatCmdNaviNumber = 1002;
constexpr int kChatCmdNaviMaxCell = 500;

// The windows commands 216, 217 and 218 show or hide by their switch.
struct SChatCmdWindowSwitch {
    int id;
    int windowId;
    // A pointer to member, so one loop can flip a different CClientState field for each row.
    int CClientState::*flag;
};
constexpr SChatCmdWindowSwitch kChatCmdWindowSwitches[] = {
    { 216, 190, &CClientState::m_cmdCashShop },
    { 217, 267, &CClientState::m_cmdTarnPc },
    { 218, 268, &CClientState::m_cmdRoulette },
};

// A whole decimal number, as the navigation commands take them; none for anything else.
std::optional<int> ChatCmdNumber(std::string_view text)
{
    // The end check rejects trailing characters, so "12a" gives none, as do an empty text, a
    // leading blank or plus sign, and a number too big for int. A minus sign is accepted, which is
    // why ChatCmdNaviCell tests for negative values itself.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "x/y" with both parts 0..500.
std::optional<std::pair<int, int>> ChatCmdNaviCell(std::string_view text)
{
    // Splits at the first slash: "150/200" gives 150 and 200, while "1/2/3" fails because "2/3" is
    // no whole number.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto x = ChatCmdNumber(text.substr(0, slash));
    const auto y = ChatCmdNumber(text.substr(slash + 1));
    if (!x || !y || *x < 0 || *x > kChatCmdNaviMaxCell || *y < 0 || *y > kChatCmdNaviMaxCell) {
        return std::nullopt;
    }
    return std::pair { *x, *y };
}

// "a/b/c" with three flags, each 0 or 1; the kind bits they give (b 1, a 2, c 4).
std::optional<int> ChatCmdNaviFlags(std::string_view text)
{
    bool a = false;
    bool b = false;
    bool c = false;
    if (!CNavigationMgr::ParseRouteOptions(text, a, b, c)) {
        return std::nullopt;
    }
    // Each flag has a bit of its own, so the sum is unique: a and c set with b clear gives 2 + 4 =
    // 6.
    return (b ? 1 : 0) + (a ? 2 : 0) + (c ? 4 : 0);
}

// atoi as the commands read their numbers: leading blanks, a sign and digits; 0 for none.
std::intptr_t ChatCmdAtoi(const std::string& text)
{
    // More lenient than ChatCmdNumber: "12abc" reads as 12 and a missing argument as 0, so the
    // caller cannot tell a bad number from a typed zero.
    return std::atoi(text.c_str());
}

} // namespace

// Runs one command. A null arguments pointer means three empty texts. An id that nothing claims
// ends without effect in the default of RunChatWindowCommand.
void CGameMode::ExecuteChatCommand(int id, const std::array<std::string, 3>* arguments)
{
    // Static, so the reference below stays valid and text 1 is an empty string, not a null
    // pointer, when the caller passes no arguments.
    static const std::array<std::string, 3> kNoArguments;
    const std::array<std::string, 3>& args = arguments ? *arguments : kNoArguments;
    // Must come before the table search, which would otherwise find the row of id 6. As id 3 the
    // command passes through every table and prints the unknown-command line in the switch.
    if (GetServiceType() == kChatCmdNoUserCountService && id == 6) {
        id = 3;
    }
    // The id comes from outside the mode (message 42); a negative one must not index anything.
    if (static_cast<std::uint32_t>(id) > kChatCmdLastId) {
        return;
    }
    // Borrowed from the caller's string: it is good only while args lives, so a receiver of the
    // message that needs the text later has to copy it.
    const auto text1 = reinterpret_cast<std::intptr_t>(args[0].c_str());
    for (const SChatCmdRequest& request : kChatCmdRequests) {
        if (request.id != id) {
            continue;
        }
        if (request.args == EChatCmdArgs::NameField) {
            SNameField field {};
            // Copies at most the size of the field and adds no terminator. Shorter names are
            // followed by the zeros of the initialiser; a name that fills the field has none after
            // it.
            args[0].copy(field.data(), field.size());
            SendMsg(request.message, ToArg(&field));
            return;
        }
        const std::intptr_t value = request.args == EChatCmdArgs::Text ? text1 : request.value;
        SendMsg(request.message, request.args == EChatCmdArgs::None ? 0 : value);
        return;
    }
    if (const auto emotion = ChatCmdEmotion(id)) {
        SendMsg(GMSG_REQ_EMOTION, *emotion);
        return;
    }
    for (const SChatCmdMacro& macro : kChatCmdMacros) {
        if (macro.id == id) {
            for (const int step : macro.steps) {
                if (step != 0) {
                    // Each step comes back as a command message of its own, without arguments,
                    // instead of a direct call.
                    SendMsg(GMSG_RUN_CHAT_COMMAND, step, 0);
                }
            }
            return;
        }
    }
    // Both return true when the id was theirs, and the switch below must then not run.
    if (RunLocalChatCommand(id, args) || SendChatCommandPacket(id, args)) {
        return;
    }
    switch (id) {
    case 0:
    case 50:
        RoutePlainChat(id);
        return;
    case 3:
        m_host.AddChatLine(GetMsgString(kChatCmdUnknownMsg), kChatCmdUnknownColor);
        return;
    case 25:
        // An id of 0 means no name card matched, and then no exchange request is sent.
        if (const std::uint32_t partner = m_nameCards.FindIdByName(args[0]); partner != 0) {
            SendMsg(kChatCmdExchangeMsg, static_cast<std::intptr_t>(partner));
        }
        return;
    case 44: {
        std::string word = args[0];
        for (char& c : word) {
            // Lowers ASCII letters only, so "ON" and "On" both match "on". Any other word sends
            // nothing.
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (word == "on" || word == "off") {
            SendMsg(GMSG_NOP_85, word == "on" ? 1 : 0);
        }
        return;
    }
    case 49:
        SendMsg(GMSG_REQ_MAP_MOVE, text1, ChatCmdAtoi(args[1]), ChatCmdAtoi(args[2]));
        return;
    case 57:
    case 212:
        // The argument has to be in the chat box first, because the send message carries no text
        // and the sender reads the box.
        m_host.SetChatText(args[0]);
        SendMsg(id == 57 ? GMSG_SEND_GUILD_CHAT : GMSG_SEND_CLAN_CHAT);
        return;
    case 63:
        SendMsg(kChatCmdMapCommandMsg, ChatCmdAtoi(args[0]), ChatCmdAtoi(args[1]), ChatCmdAtoi(args[2]));
        return;
    case 158:
        // For a draw that is not negative this gives 58 to 63, the six numbers that follow the
        // 52..57 of ids 152 to 157.
        SendMsg(GMSG_REQ_EMOTION, 58 + randomDraw() % 6);
        return;
    case 183:
        // Asks for the opposite of the current switch. The switch itself is not changed here, so a
        // second command before it changes asks for the same value again.
        SendMsg(GMSG_REQ_EQUIP_WINDOW_OPTION, g_clientState.m_equipOpenSwitch == 0 ? 1 : 0);
        return;
    default:
        RunChatWindowCommand(id, args);
        return;
    }
}

// Chooses the channel from a leading marker, the held keys and the chosen chat channel. A marker
// or key asks for party or guild in the default route, but switches to public when that channel is
// already the chosen one.
void CGameMode::RoutePlainChat(int id)
{
    std::string text = m_host.GetChatText();
    bool party = false;
    bool guild = false;
    if (!text.empty() && (text.front() == '%' || text.front() == '$')) {
        // A marker alone is no line to send.
        if (text.size() == 1) {
            return;
        }
        (text.front() == '%' ? party : guild) = true;
        // The marker is taken out of the box itself, because the send routine reads its line from
        // there: "%hello" becomes "hello".
        m_host.SetChatText(text.substr(1));
    }
    party = party || keyHeld(plat::VK_CONTROL);
    guild = guild || keyHeld(plat::VK_MENU);
    // Command 50 is public whatever the marker, key or channel says, but the marker has already
    // been stripped by now.
    if (id == 50) {
        SendMsg(GMSG_SEND_PUBLIC_CHAT);
        return;
    }
    if (g_battlefieldChat != 0) {
        SendMsg(GMSG_SEND_CHAT_2DB);
        return;
    }
    const bool hasMembers = g_clientState.GetPartyMemberCount() != 0;
    const int mode = g_clientState.m_chatChannel;
    // In guild mode the guild marker or key turns the line public, and a party marker has no
    // effect. Without a guild the mode is passed over and the last line of the method decides.
    if (mode == 2 && g_GuildInfo.m_guildId != 0) {
        SendMsg(guild ? GMSG_SEND_PUBLIC_CHAT : GMSG_SEND_GUILD_CHAT);
        return;
    }
    if (mode == 1) {
        // The party marker works in reverse here: it makes the line public. With no party members
        // the line is public too.
        SendMsg(!party && hasMembers ? GMSG_SEND_PARTY_CHAT : GMSG_SEND_PUBLIC_CHAT);
        return;
    }
    if (mode == 3 && g_ClanInfoMgr && g_ClanInfoMgr->m_inClan) {
        SendMsg(GMSG_SEND_CLAN_CHAT);
        return;
    }
    // A line marked for the guild goes to the guild request, which drops it outside a guild:
    // it is never broadcast.
    SendMsg(party && hasMembers ? GMSG_SEND_PARTY_CHAT : guild ? GMSG_SEND_GUILD_CHAT : GMSG_SEND_PUBLIC_CHAT);
}

void CGameMode::RefuseBlockedWhispersAgain()
{
    const auto& names = GameModeHooks().whisperBlockNames;
    if (!names) {
        return;
    }
    for (const std::string& name : names()) {
        // Command 18 reads only the first text. Each call that sends also overwrites
        // lastBlockName, so after the loop it holds the last name that was sent.
        const std::array<std::string, 3> arguments { name, {}, {} };
        ExecuteChatCommand(18, &arguments);
    }
}

// Returns true when the id belongs here, even if nothing was sent, so that ExecuteChatCommand
// stops. The packet id fills bytes 0 and 1, so the fields start at offset 2.
bool CGameMode::SendChatCommandPacket(int id, const std::array<std::string, 3>& args)
{
    const auto withByte = [this](std::uint16_t packetId, std::uint8_t value) {
        SendFixedPacket(packetId, 3, [value](CPacketWriter& packet) { packet.U8(2, value); });
    };
    switch (id) {
    case 15:
        SendIdOnly(0x00D3);
        return true;
    case 16:
    case 17:
        withByte(0x00D0, id == 16 ? 0 : 1);
        blockRequestPending = 1;
        if (id == 17) {
            // Accepting everyone again also empties the local block lists, which would otherwise
            // still name people after the request. The hook is optional; blockedAids is cleared
            // either way.
            if (const auto& clear = GameModeHooks().clearWhisperBlocks) {
                clear();
            }
            g_clientState.m_play.blockedAids.clear();
        }
        return true;
    case 18:
    case 19: {
        const std::string& name = args[0];
        // A name the field cannot hold is refused; no answer is then awaited.
        if (name.size() > kChatCmdBlockNameBytes) {
            return true;
        }
        blockRequestPending = 1;
        lastBlockName = name;
        // 27 bytes are 2 for the id, 24 for the name and 1 for the flag at offset 26. Command 18
        // sends 0 there and 19 sends 1.
        SendFixedPacket(0x00CF, 27, [&name, id](CPacketWriter& packet) {
            packet.Text(2, name, kChatCmdBlockNameBytes);
            packet.U8(26, id == 18 ? 0 : 1);
        });
        return true;
    }
    case 180:
    case 181:
        withByte(0x02C8, id == 180 ? 0 : 1);
        return true;
    case 222:
    case 224:
        withByte(0x0A68, id == 222 ? 2 : 3);
        return true;
    case 223: {
        // Keeps the low 16 bits: 65541 is sent as 5, and text without a number as 0.
        const auto number = static_cast<std::uint16_t>(ChatCmdAtoi(args[0]));
        SendFixedPacket(0x0A69, 4, [number](CPacketWriter& packet) { packet.U16(2, number); });
        return true;
    }
    case 228:
        SendIdOnly(0x0A88);
        return true;
    case 229: {
        const std::uint32_t value = g_clientState.m_secondSettingSwitch == 0 ? 1 : 0;
        SendFixedPacket(0x02D8, 10, [value](CPacketWriter& packet) {
            packet.U32(2, 1);
            packet.U32(6, value);
        });
        return true;
    }
    case 237:
        SendIdOnly(0x0AE8);
        return true;
    default:
        return false;
    }
}

void CGameMode::RunChatWindowCommand(int id, const std::array<std::string, 3>& args)
{
    switch (id) {
    case 23: {
        // Without a room and an own shop the room is made, even beside an open vending
        // set-up; only a room already open makes the command give the set-up up.
        const bool ownVending = m_host.HasWindow(kChatCmdOwnVendingWnd);
        if (ownVending) {
            m_host.ShowMsgBox(GetMsgString(kChatCmdBothOpenMsg), kBoxTitle, kBoxWidth, kBoxHeight);
        } else if (!m_host.HasWindow(kChatCmdRoomWnd)) {
            m_host.MakeWindow(kChatCmdRoomMakeWnd);
        } else if (m_host.HasWindow(kChatCmdVendingMakeWnd)) {
            SendMsg(kChatCmdVendingOpenMsg);
        }
        return;
    }
    case 42:
        // The window's existence is the switch, so there is no flag to keep in step.
        if (m_host.HasWindow(kChatCmdTipWnd)) {
            m_host.DeleteWindow(kChatCmdTipWnd);
        } else {
            m_host.MakeWindow(kChatCmdTipWnd);
        }
        return;
    case 51:
    case 52:
        m_host.SendManagerMsg(id == 51 ? kChatCmdSaveChatMsg : kChatCmdSaveRoomMsg);
        return;
    case 203:
        if (const auto& toggle = GameModeHooks().toggleBrowserAddressBar) {
            toggle();
        }
        return;
    case 206:
        // Without the embedded browser the system's browser shows the page (web addresses
        // only).
        if (const auto& navigate = GameModeHooks().navigateBrowser) {
            navigate(args[0]);
        } else {
            plat::OpenUrl(args[0]);
        }
        return;
    case 207:
    case 208: {
        const auto cell = ChatCmdNaviCell(args[1]);
        // Only 208 reads the third argument; 207 has its options fixed. A bad cell or bad flags
        // end in the same printed result and leave the destination alone.
        const auto kind = id == 207 ? std::optional<int>(kChatCmdNaviKind) : ChatCmdNaviFlags(args[2]);
        if (!cell || !kind) {
            g_NavigationMgr.PrintResult(kChatCmdNaviInvalid, 1);
            return;
        }
        NaviRequest request;
        request.mapName = args[0];
        request.kind = 0;
        request.options = static_cast<std::uint8_t>(*kind);
        request.quiet = 1;
        request.x = cell->first;
        request.y = cell->second;
        request.monsterNumber = kChatCmdNaviNumber;
        g_NavigationMgr.SetDestination(request);
        return;
    }
    case 215:
        m_host.MakeWindow(kChatCmdNaviWnd);
        return;
    case 216:
    case 217:
    case 218:
        for (const SChatCmdWindowSwitch& entry : kChatCmdWindowSwitches) {
            // The flag flips only while the window exists. Without that test it could change with
            // nothing on screen to show it.
            if (entry.id == id && m_host.HasWindow(entry.windowId)) {
                int& flag = g_clientState.*entry.flag;
                flag = flag == 0 ? 1 : 0;
                m_host.ShowWindow(entry.windowId, flag != 0);
            }
        }
        return;
    case 248:
        m_host.ToggleShopTitles();
        return;
    default:
        return;
    }
}
