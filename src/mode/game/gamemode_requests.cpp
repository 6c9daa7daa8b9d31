/*
 * Turns request messages, each a message number with up to three pointer-sized values, into
 * outgoing packets. SendFixedRequest first searches a table of packets whose fields are plain
 * copies of the values, then a switch for requests that need a check, a state change or computed
 * bytes, and last offers the message to other Send...Request methods until one accepts it. The
 * Request... helpers hold the longer checks. Their timers and pending flags are members of the
 * mode, so one call can hold back a later one.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "net/packetlengthtable.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>

// The set lives as long as the process and is shared by all callers: insert reports true only for
// a new id, so a second call with the same id prints nothing, even with another reason.
void LogRefusedRequest(std::uint16_t id, const char* why)
{
    static std::set<std::uint16_t> logged;
    if (logged.insert(id).second) {
        std::fprintf(stderr, "quenmark: request 0x%04X is not sent: %s\n", id, why);
    }
}

namespace {

constexpr std::uint32_t kRefusalColor = 0x0000FF;
constexpr int kRidingRefusalMsg = 1885;
// Contacts with NPCs of this class are limited by contactLock; see RequestContactNpc.
constexpr std::uint32_t kLockingNpcClass = 45;

// Message values arrive as signed pointer-sized integers, and these casts keep just the low bits:
// U16 of 0x12345 is 0x2345, U8 of -1 is 0xFF. A value that must not wrap has to be limited before
// the cast.
std::uint32_t U32(std::intptr_t value) { return static_cast<std::uint32_t>(value); }
std::uint16_t U16(std::intptr_t value) { return static_cast<std::uint16_t>(value); }
std::uint8_t U8(std::intptr_t value) { return static_cast<std::uint8_t>(value); }

// Serves both as a marker in SPlainField::width and as the field's size in bytes, so it must
// differ from the real widths 1, 2 and 4.
constexpr std::uint8_t kNameField = 24;
constexpr int kNameTooLongMsg = 531;

// A request whose fields are the message's values as they are: up to three fields, each a
// value (1 to 3) written at an offset with a width of 1, 2 or 4 bytes, or a name passed by
// address.
struct SPlainField {
    // Counted from the start of the packet. The id fills bytes 0 and 1, so the first field sits at
    // 2.
    std::uint8_t offset = 0;
    std::uint8_t width = 0; // 0: no field; kNameField: a name, cut to 23 bytes
    // Index into the values array in SendFixedRequest; the 0 of an unused field points at a dummy
    // entry there.
    std::uint8_t value = 0;
};
struct SPlainRequest {
    int message;
    std::uint16_t id;
    // Whole packet in bytes, the two id bytes included: an id and one 4-byte field make 6.
    std::uint8_t length;
    std::array<SPlainField, 3> fields;
};

// Shorthands for the commonest field, the first value directly after the id, as offset, width,
// value.
constexpr SPlainField P1U32 { 2, 4, 1 };
constexpr SPlainField P1U16 { 2, 2, 1 };
constexpr SPlainField P1U8 { 2, 1, 1 };

// Fields left out of a row keep width 0 and are skipped. GMSG_REQ_NPC_CHOICE, for example, makes 7
// bytes: the id, the second value in four bytes at 2, the first value in one byte at 6. Offset
// plus width must stay within the length, and a length may be larger than its fields need, as in
// 0x02D8, where no field covers bytes 2 to 5. The table is searched before the switch, so a
// message listed here never reaches a case of its own.
constexpr SPlainRequest kPlainRequests[] = {
    { GMSG_REQ_0CC, 0x00CC, 6, { P1U32 } },
    { GMSG_REQ_0CE, 0x00CE, 2, {} },
    { GMSG_REQ_NPC_NEXT, 0x00B9, 6, { P1U32 } },
    { GMSG_REQ_NPC_CHOICE, 0x00B8, 7, { SPlainField { 2, 4, 2 }, SPlainField { 6, 1, 1 } } },
    { GMSG_REQ_RESTART, 0x00B2, 3, { P1U8 } },
    { GMSG_REQ_TRADE_LOCK, 0x00EB, 2, {} },
    { GMSG_REQ_TRADE_CANCEL, 0x00ED, 2, {} },
    { GMSG_REQ_TRADE_COMMIT, 0x00EF, 2, {} },
    { GMSG_REQ_118, 0x0118, 2, {} },
    { GMSG_REQ_11D, 0x011D, 2, {} },
    { GMSG_REQ_B35, 0x0B35, 3, { P1U8 } },
    { GMSG_REQ_VENDING_CLOSE, 0x012E, 2, {} },
    { GMSG_REQ_102, 0x0102, 6, { P1U32 } },
    { GMSG_REQ_18A, 0x018A, 4, {} },
    { GMSG_REQ_PICKUP, 0x0362, 6, { P1U32 } },
    { GMSG_REQ_CHANGE_DIR, 0x0361, 5, { SPlainField { 2, 2, 2 }, SPlainField { 4, 1, 1 } } },
    { GMSG_REQ_19D, 0x019D, 6, { P1U32 } },
    { GMSG_REQ_1C0, 0x01C0, 2, {} },
    { GMSG_REQ_SELECT_SPELL, 0x01CE, 6, { P1U32 } },
    { GMSG_REQ_279, 0x0279, 2, {} },
    { GMSG_REQ_292, 0x0292, 2, {} },
    { GMSG_REQ_EQUIP_WINDOW_OPTION, 0x02D8, 10, { SPlainField { 6, 4, 1 } } },
    { GMSG_REQ_443, 0x0443, 8, { SPlainField { 2, 4, 2 }, SPlainField { 6, 2, 1 } } },
    { GMSG_REQ_8B5, 0x08B5, 6, { P1U32 } },
    { GMSG_REQ_RANKING, 0x097C, 4, { P1U16 } },
    { GMSG_REQ_A06, 0x0A06, 6, { P1U16, SPlainField { 4, 2, 2 } } },
    { GMSG_REQ_A8C, 0x0A8C, 2, {} },
    { GMSG_REQ_A94, 0x0A94, 2, {} },
    { GMSG_REQ_A80, 0x0A80, 6, { P1U32 } },
    { GMSG_REQ_B14, 0x0B14, 2, {} },
    { GMSG_REQ_B16, 0x0B16, 2, {} },
    { GMSG_REQ_B19, 0x0B19, 2, {} },
    { GMSG_REQ_CHATROOM_ROLE, 0x00E0, 30, { SPlainField { 2, 4, 2 }, SPlainField { 6, 24, 1 } } },
    { GMSG_REQ_CHATROOM_KICK, 0x00E2, 26, { SPlainField { 2, 24, 1 } } },
    { GMSG_REQ_GUILD_INFO, 0x014D, 2, {} },
    { GMSG_REQ_GUILD_PAGE, 0x014F, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_GUILD_157, 0x0157, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_GUILD_JOIN_REPLY, 0x016B, 10, { SPlainField { 2, 4, 1 }, SPlainField { 6, 4, 2 } } },
    { GMSG_REQ_GUILD_ALLY_REPLY, 0x0172, 10, { SPlainField { 2, 4, 1 }, SPlainField { 6, 4, 2 } } },
    { GMSG_REQ_IDENTIFY, 0x0178, 4, { SPlainField { 2, 2, 1 } } },
    { GMSG_REQ_INSERT_CARD, 0x017C, 6, { SPlainField { 2, 2, 2 }, SPlainField { 4, 2, 1 } } },
    { GMSG_REQ_180, 0x0180, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_183, 0x0183, 10, { SPlainField { 2, 4, 1 }, SPlainField { 6, 4, 2 } } },
    { GMSG_REQ_PET_RENAME, 0x01A5, 26, { SPlainField { 2, 24, 1 } } },
    { GMSG_REQ_PET_EGG_SELECT, 0x01A7, 4, { SPlainField { 2, 2, 1 } } },
    { GMSG_REQ_1A8, 0x01A8, 4, { SPlainField { 2, 2, 1 } } },
    { GMSG_REQ_MAKE_ARROW, 0x01AE, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_1BB, 0x01BB, 26, { SPlainField { 2, 24, 1 } } },
    { GMSG_REQ_1BD, 0x01BD, 26, { SPlainField { 2, 24, 1 } } },
    { GMSG_REQ_1E7, 0x01E7, 2, {} },
    { GMSG_REQ_WEAPON_REFINE, 0x0222, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_25B, 0x025B, 8, { SPlainField { 2, 2, 2 }, SPlainField { 4, 4, 1 } } },
    { GMSG_REQ_PARTY_OPTION, 0x07D7, 8, { SPlainField { 2, 4, 1 }, SPlainField { 6, 1, 2 }, SPlainField { 7, 1, 3 } } },
    { GMSG_REQ_PARTY_LEADER, 0x07DA, 6, { SPlainField { 2, 4, 1 } } },
    { GMSG_REQ_BUYING_CLOSE, 0x0815, 2, {} },
};

} // namespace

// True means that the message was recognised, not that a packet went out: requests refused by a
// check return true as well. False comes back only when the table, the switch and all the methods
// in the default case pass on it.
bool CGameMode::SendFixedRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    // The leading 0 lets a field's value number, 1 to 3, be used as the index directly.
    const std::intptr_t values[] = { 0, value1, value2, value3 };
    const auto plain = std::ranges::find(kPlainRequests, message, &SPlainRequest::message);
    if (plain != std::end(kPlainRequests)) {
        // The lambdas here capture arguments and locals by reference, so they have to run before
        // this function returns.
        SendFixedPacket(plain->id, plain->length, [&](CPacketWriter& p) {
            for (const SPlainField& field : plain->fields) {
                const std::intptr_t v = values[field.value];
                switch (field.width) {
                case 1:
                    p.U8(field.offset, U8(v));
                    break;
                case 2:
                    p.U16(field.offset, U16(v));
                    break;
                case 4:
                    p.U32(field.offset, U32(v));
                    break;
                case kNameField:
                    // The value is the address of a name here, so the text must still be alive
                    // during the call. One byte of the 24 is kept out of the text.
                    p.Text(field.offset, TextArg(v), kNameField - 1);
                    break;
                default:
                    break;
                }
            }
        });
        return true;
    }
    switch (message) {
    case GMSG_REQ_0BA:
    case GMSG_REQ_STAT_UP:
        RequestStatChange(message, value1, value2);
        return true;
    case GMSG_REQ_EMOTION:
        RequestEmotion(value1);
        return true;
    case GMSG_REQ_USER_COUNT:
        // Service types 3, 8 and 9 send nothing, yet the message still counts as handled.
        if (const int service = GetServiceType(); service != 3 && service != 8 && service != 9) {
            SendFixedPacket(0x00C1, 2, [](CPacketWriter&) { });
        }
        return true;
    case GMSG_REQ_SHOP_BUY_MODE:
    case GMSG_REQ_SHOP_SELL_MODE:
        if (playerDead == 0) {
            SendFixedPacket(0x00C5, 7, [&](CPacketWriter& p) {
                p.U32(2, U32(value1));
                // Both modes share one packet; the last byte tells them apart, 1 to buy and 0 to
                // sell.
                p.U8(6, message == GMSG_REQ_SHOP_BUY_MODE ? 1 : 0);
            });
        }
        return true;
    case GMSG_REQ_TRADE_REPLY:
        // The trade windows are closed and the shop lists emptied before the answer goes out,
        // whatever answer value1 holds.
        SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
        g_clientState.ClearShopItemLists();
        SendFixedPacket(0x00E6, 3, [&](CPacketWriter& p) { p.U8(2, U8(value1)); });
        return true;
    case GMSG_REQ_SKILL_UP:
        SendFixedPacket(0x0112, 4, [&](CPacketWriter& p) { p.U16(2, U16(value1)); });
        skillUpPending = 1;
        return true;
    case GMSG_REQ_WARP_CHOICE:
        // The values are swapped against the packet: the second is the number at 2, the first the
        // text at 4. With 16 bytes of text that gives 2 + 2 + 16 = 20.
        SendFixedPacket(0x011B, 20, [&](CPacketWriter& p) {
            p.U16(2, U16(value2));
            p.Text(4, TextArg(value1), 16);
        });
        return true;
    case GMSG_REQ_VENDING_LIST:
        RequestVendingList(0x0130, kVendingListWnd, U32(value1));
        return true;
    case GMSG_REQ_BUYING_LIST:
        RequestVendingList(0x0817, kBuyingListWnd, U32(value1));
        return true;
    case GMSG_REQ_CHATROOM_JOIN:
        RequestChatRoomJoin(U32(value1), TextArg(value2));
        return true;
    case GMSG_REQ_CHATROOM_LEAVE:
        if (m_host.HasWindow(kChatRoomWnd)) {
            SendFixedPacket(0x00E3, 2, [](CPacketWriter&) { });
        }
        return true;
    case GMSG_REQ_SELECT_CART:
        // The second value picks the packet. Nonzero, it is sent itself in four bytes with the
        // first value as one byte; zero selects the shorter packet, which carries the first value
        // in two bytes.
        if (value2 != 0) {
            SendFixedPacket(0x0980, 7, [&](CPacketWriter& p) {
                p.U32(2, U32(value2));
                p.U8(6, U8(value1));
            });
        } else {
            SendFixedPacket(0x01AF, 4, [&](CPacketWriter& p) { p.U16(2, U16(value1)); });
        }
        return true;
    case GMSG_FORWARD_128:
        // Goes back through the mode's message entry instead of building a packet here; the packet
        // for GMSG_REQ_18A is described in kPlainRequests.
        SendMsg(GMSG_REQ_18A);
        return true;
    case GMSG_REQ_NPC_CLOSE:
        // The dialog state and both windows are dropped at once, without waiting for a reply.
        npcDialogOpen = 0;
        DeleteWindows({ 16, 17 });
        SendFixedPacket(0x0146, 6, [&](CPacketWriter& p) { p.U32(2, U32(value1)); });
        return true;
    case GMSG_REQ_GM_TEXT:
        if (value1 != 0) {
            SendFixedPacket(0x09CE, 102, [&](CPacketWriter& p) { p.Text(2, TextArg(value1), 99); });
        }
        return true;
    case GMSG_REQ_MAP_MOVE:
        SendFixedPacket(0x0140, 22, [&](CPacketWriter& p) {
            p.Text(2, TextArg(value1), 16);
            p.U16(18, U16(value2));
            p.U16(20, U16(value3));
        });
        return true;
    case GMSG_REQ_NPC_NUMBER:
        // The number is sent only while the actor it answers is still in the world; otherwise the
        // answer is dropped quietly.
        if (m_world && m_world->GetGameActorByAID(U32(value1))) {
            SendFixedPacket(0x0143, 10, [&](CPacketWriter& p) {
                p.U32(2, U32(value1));
                p.U32(6, U32(value2));
            });
        }
        return true;
    case GMSG_REQ_CHAT_BAN:
        if (GetServerKind() != 3) {
            SendFixedPacket(0x0149, 9, [&](CPacketWriter& p) {
                p.U32(2, U32(value1));
                p.U8(6, U8(value2));
                // Clamped before it is narrowed: 70000 becomes 30000, where the cast alone would
                // wrap it to 4464. Negative values become 0.
                p.U16(7, U16(std::clamp<std::intptr_t>(value3, 0, 30000)));
            });
        }
        return true;
    case GMSG_REQ_ACTION:
        RequestAction(value1, value2);
        return true;
    case GMSG_REQ_CONTACT_NPC:
        RequestContactNpc(FromArg<const SContactNpcRequest>(value1));
        return true;
    case GMSG_REQ_MOVE: {
        // Ten bits of x, ten of y and four of direction (0) packed into three bytes.
        const auto x = U32(value1);
        const auto y = U32(value2);
        SendFixedPacket(0x035F, 5, [&](CPacketWriter& p) {
            // For x = 150 and y = 200 the bytes are 0x25, 0x8C and 0x80: the upper eight bits of
            // x, its lower two bits joined to the upper six of y, then the lower four of y above
            // an empty direction. Bits above the tenth are lost, so coordinates must stay below
            // 1024.
            p.U8(2, U8(x >> 2));
            p.U8(3, U8((x << 6) | ((y >> 4) & 0x3F)));
            p.U8(4, U8(y << 4));
        });
        return true;
    }
    case GMSG_REQ_9B4:
        SendFixedPacket(0x09B4, 6, [](CPacketWriter& p) { p.U32(2, U32(g_clientState.m_accountId)); });
        return true;
    case GMSG_REQ_9D4:
    case GMSG_REQ_9D8:
    case GMSG_REQ_B12:
        SendIdOnly(message == GMSG_REQ_9D4 ? 0x09D4 : message == GMSG_REQ_9D8 ? 0x09D8 : 0x0B12);
        return true;
    case GMSG_REQ_A03:
        SendFixedPacket(0x0A03, 2, [](CPacketWriter&) { });
        // Attachments are given back as soon as the packet is handed over, not when an answer
        // arrives.
        g_clientState.ReturnMailAttachments();
        return true;
    case GMSG_REQ_MEMORIAL_COMMAND:
        SendFixedPacket(0x02CF, 6, [](CPacketWriter& p) { p.U32(2, 3); });
        return true;
    case GMSG_REQ_B28:
    case GMSG_REQ_B2C:
        // Zero sends nothing but is still reported as handled.
        if (value1 != 0) {
            SendFixedPacket(message == GMSG_REQ_B28 ? 0x0B28 : 0x0B2C, 3, [&](CPacketWriter& p) { p.U8(2, U8(value1)); });
        }
        return true;
    default:
        // The || chain stops at the first method that returns true, so the order decides who gets
        // a message that two of them know.
        return SendTradeRequest(message, value1, value2) || SendPartyRequest(message, value1, value2, value3)
            || SendGuildRequest(message, value1, value2, value3) || SendOtherRequest(message, value1, value2, value3)
            || SendListRequest(message, value1, value2, value3);
    }
}

void CGameMode::RequestStatChange(int message, std::intptr_t status, std::intptr_t amount)
{
    // One request at a time: once the flag is set, further calls are refused until code outside
    // this method clears it.
    if (statRaiseWait != 0) {
        return;
    }
    statRaiseWait = 1;
    if (playerDead != 0) {
        return;
    }
    if (message == GMSG_REQ_0BA) {
        SendFixedPacket(0x00BA, 2, [](CPacketWriter&) { });
        return;
    }
    SendFixedPacket(0x00BB, 5, [&](CPacketWriter& p) {
        p.U16(2, U16(status));
        p.U8(4, U8(amount));
    });
}

void CGameMode::RequestEmotion(std::intptr_t emotion)
{
    const std::uint32_t now = plat::Ms32();
    // Refuses numbers from kEmotionCount up, a second request while one is pending, and one that
    // follows too soon. The unsigned difference stays right when the millisecond clock wraps: now
    // = 5 and a last time of 0xFFFFFFFB give 10.
    if (emotion >= kEmotionCount || emotionPending != 0 || now - lastEmotionTime <= kEmotionGapMs) {
        return;
    }
    // Noted only for requests that pass, so refused tries do not lengthen the wait.
    lastEmotionTime = now;
    emotionPending = 1;
    SendFixedPacket(0x00BF, 3, [&](CPacketWriter& p) { p.U8(2, U8(emotion)); });
}

// Serves both vending and buying shops. They share one timer, so asking for one kind of list also
// holds back the other for kShopListGapMs.
void CGameMode::RequestVendingList(std::uint16_t packetId, int listWindow, std::uint32_t vendorId)
{
    const std::uint32_t now = plat::Ms32();
    // Also refused are the player's own shop and a list whose window is already open.
    if (vendorId == static_cast<std::uint32_t>(g_clientState.m_accountId) || m_host.HasWindow(listWindow)
        || now - lastShopListRequestTime <= kShopListGapMs) {
        return;
    }
    lastShopListRequestTime = now;
    SendFixedPacket(packetId, 6, [&](CPacketWriter& p) { p.U32(2, vendorId); });
}

void CGameMode::RequestChatRoomJoin(std::uint32_t roomId, std::string_view password)
{
    const std::uint32_t now = plat::Ms32();
    // A pending join expires after kChatRoomJoinGapMs. This must come before the test below, or a
    // join that was never answered would block all later ones.
    if (chatRoomJoinPending != 0 && now - chatRoomJoinTime > kChatRoomJoinGapMs) {
        chatRoomJoinPending = 0;
    }
    if (m_host.HasWindow(kChatRoomWnd) || chatRoomJoinPending != 0) {
        return;
    }
    chatRoomJoinPending = 1;
    chatRoomJoinTime = now;
    SendFixedPacket(0x00D9, 14, [&](CPacketWriter& p) {
        p.U32(2, roomId);
        p.Text(6, password, 8);
    });
}

void CGameMode::RequestAction(std::intptr_t action, std::intptr_t targetId)
{
    const CGameActor* own = OwnPlayer();
    // Only actions 0 and 7 are refused while riding, with a line in the chat; others go through,
    // and so does everything when there is no own actor to ask.
    if (own && own->GetRiding() != 0 && (action == 0 || action == 7)) {
        ClearAndReport(kRidingRefusalMsg, kRefusalColor);
        return;
    }
    SendFixedPacket(0x0437, 7, [&](CPacketWriter& p) {
        p.U32(2, U32(targetId));
        p.U8(6, U8(action));
    });
}

void CGameMode::RequestContactNpc(const SContactNpcRequest* request)
{
    if (!request) {
        return;
    }
    // The character is told to stand before the lock is tested, so this happens even when the
    // contact is then refused.
    if (CGameActor* own = OwnPlayer()) {
        own->SendMsg(nullptr, AMSG_STAND, 0, 0, 0, 0);
    }
    // Other NPC classes neither take the lock nor respect it. It stays set when this method
    // returns, and the time is kept beside it.
    if (request->npcClass == kLockingNpcClass) {
        if (contactLock == 1) {
            return;
        }
        contactLock = 1;
        contactLockTime = plat::Ms32();
    }
    SendFixedPacket(0x0090, 7, [&](CPacketWriter& p) {
        p.U32(2, request->id);
        p.U8(6, request->kind);
    });
}

void CGameMode::SendIdOnly(std::uint16_t id)
{
    // Low byte first: 0x0B12 goes out as 0x12, 0x0B. This packet is handed to the host directly,
    // without SendFixedPacket.
    const std::uint8_t packet[2] = { static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8) };
    m_host.SendPacket(packet);
}

int CGameMode::ShowModeMsgBox(int msgId)
{
    return ShowModeMsgBox(GetMsgString(msgId));
}

int CGameMode::ShowModeMsgBox(std::string_view text)
{
    return m_host.ShowMsgBox(text, kBoxTitle, kBoxWidth, kBoxHeight);
}

// The manager message goes first, then the text is added to the chat as a new line.
void CGameMode::ClearAndReport(int msgId, std::uint32_t color)
{
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(msgId), color);
}

// True means refused, with the message box already shown, so the caller only has to stop. The
// limit matches the cut in the table and counts bytes, not characters: 23 pass, 24 do not.
bool CGameMode::RefuseLongName(std::string_view name)
{
    if (name.size() < kNameField) {
        return false;
    }
    ShowModeMsgBox(kNameTooLongMsg);
    return true;
}
