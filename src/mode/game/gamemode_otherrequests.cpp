/*
 * Serves a further group of mode messages, most of them by filling a packet of fixed size for the
 * server. SendOtherRequest returns true for each message it recognises, even when a check drops
 * the request, and false only for those it does not know, so the caller can offer them elsewhere.
 * Cases that need lookups or checks go to the helpers below it. Fields are written at byte offsets
 * from the start of the packet, where the first two bytes belong to the packet id. A few messages
 * also change client state, chat or windows, and some send nothing at all.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "actor/aicommand.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "state/clientstate.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kOtherFoodMissingColor = 0x1E1EF5;
constexpr std::uint32_t kOtherFriendNameColor = 0x6EFA9B;
constexpr int kOtherFoodMissingMsg = 591;
constexpr int kOtherFeedingCommand = 1;
constexpr int kOtherMessengerFriendMsg = 6;
constexpr int kOtherMessengerFriendValue = 198;
// Name fields are 24 bytes apart, so a name may fill 23 and leaves the last byte of its field
// alone. In packet 0x0B34 the names start at 2 and 26 and the packet ends at 50.
constexpr std::size_t kOtherNameBytes = 23;
constexpr std::size_t kOtherNpcTextBytes = 361;
constexpr int kOtherExtraShortcutFirst = 36;
constexpr int kOtherHomunAiCommand = 9;
constexpr std::intptr_t kOtherRepairAll = -1;
constexpr int kOtherShakeShortKind = 1;
constexpr int kOtherShakeMinMs = 650;

// The number a text from a server record reads as; garbage reads as 0, and values beyond the
// 32-bit range are clamped to it.
std::int32_t OtherParseNumber(std::string_view text)
{
    // The text is copied because strtol needs a terminator, which a view does not promise. Cutting
    // at the first zero drops the unused tail of a fixed field; with no zero in it, the whole view
    // is taken.
    const std::string bytes(text.substr(0, text.find('\0')));
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    // The width of long differs between platforms, so the clamp makes the result the same on each:
    // "3000000000" gives 2147483647 whether long has 32 or 64 bits.
    return static_cast<std::int32_t>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// A 64-bit value as two little-endian 32-bit halves.
void OtherWriteU64(CPacketWriter& p, std::size_t offset, std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    // The low half goes first. The value 0x100000002 puts 2 at the offset and 1 four bytes further
    // on; a negative value keeps its bit pattern because the shift is done unsigned.
    p.U32(offset, static_cast<std::uint32_t>(bits));
    p.U32(offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

// A request of one optional 24-byte name field passed as the field itself, after a value.
void OtherWriteNameField(CPacketWriter& p, std::size_t offset, const SNameField* field)
{
    // The whole array is copied, including whatever follows the terminating zero. For a null field
    // nothing is written, and the caller still sends its packet.
    if (field) {
        p.Bytes(offset, std::span(reinterpret_cast<const std::uint8_t*>(field->data()), field->size()), field->size());
    }
}

} // namespace

bool CGameMode::SendOtherRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    // These cut an argument down to the width of its field without a range check: 0x12345 goes
    // into a 16-bit field as 0x2345.
    const auto u32 = [](std::intptr_t v) { return static_cast<std::uint32_t>(v); };
    const auto u16 = [](std::intptr_t v) { return static_cast<std::uint16_t>(v); };
    const auto u8 = [](std::intptr_t v) { return static_cast<std::uint8_t>(v); };
    switch (message) {
    case GMSG_REQ_USE_CARD:
        // The index is noted before the packet leaves, so it is already in place when an answer is
        // handled.
        pendingCardIndex = static_cast<std::int32_t>(value1);
        SendFixedPacket(0x017A, 4, [&](CPacketWriter& p) { p.U16(2, u16(value1)); });
        return true;
    case GMSG_REQ_MAKE_ITEM:
        RequestMakeItem(value1, FromArg<const SItemInfo>(value2));
        return true;
    case GMSG_REQ_843:
    case GMSG_REQ_842: {
        // The argument is the address of digits, not the number itself. Text without a number
        // still sends the packet, with 0 in it.
        const std::int32_t number = OtherParseNumber(TextArg(value1));
        SendFixedPacket(message == GMSG_REQ_843 ? 0x0843 : 0x0842, 6,
            [&](CPacketWriter& p) { p.U32(2, static_cast<std::uint32_t>(number)); });
        return true;
    }
    case GMSG_REQ_NPC_TEXT: {
        // A nonzero id must belong to an actor present in the world, otherwise the request is
        // dropped. It still counts as handled, so no other handler picks it up. Id 0 skips this
        // check.
        if (value1 != 0 && !(m_world && m_world->GetGameActorByAID(u32(value1)))) {
            return true;
        }
        // The text in the third argument wins over that in the second. If both are zero the text
        // is empty and the request goes out with the id alone.
        std::string text(TextArg(value3 != 0 ? value3 : value2).substr(0, kOtherNpcTextBytes));
        std::string body(4, '\0');
        for (std::size_t n = 0; n < 4; ++n) {
            // The id is put in front of the text with its lowest byte first, so 0x01020304 becomes
            // the bytes 04 03 02 01.
            body[n] = static_cast<char>(u32(value1) >> (8 * n));
        }
        SendVariablePacket(0x01D5, body + text);
        return true;
    }
    case GMSG_REQ_REPAIR:
        SendFixedPacket(0x01FD, 25, [&](CPacketWriter& p) {
            // The argument is either -1 or the address of a record, so -1 has to be tested before
            // it is used as a pointer. It writes only the 16-bit 0xFFFF, while a zero argument
            // sends the packet with no record written.
            if (value1 == kOtherRepairAll) {
                p.U16(2, 0xFFFF);
            } else if (const auto* record = FromArg<const SRepairRecord>(value1)) {
                p.Bytes(2, *record, record->size());
            }
        });
        return true;
    case GMSG_REQ_SAVE_SLOT:
        RequestSaveShortcutSlot(value1, value2);
        return true;
    case GMSG_REQ_B34: {
        const auto aid = static_cast<std::uint32_t>(g_clientState.m_accountId);
        const std::string_view name = TextArg(value1);
        // The request needs an account id from one of the two groups and a name of 1 to 23 bytes.
        // A longer name drops the request rather than being cut, since a shortened name could be
        // that of a different character.
        if ((IsPrivilegedAid(aid) || IsOperatorAid(aid)) && !name.empty() && name.size() <= kOtherNameBytes) {
            SendFixedPacket(0x0B34, 50, [&](CPacketWriter& p) {
                p.Text(2, g_clientState.GetCharName(), kOtherNameBytes);
                p.Text(26, name, kOtherNameBytes);
            });
        }
        return true;
    }
    case GMSG_REQ_197:
        // Only the exact value 1 means on, both for clearing the range start and for the field
        // sent; a value of 2 is sent as 0.
        if (value1 == 1) {
            g_clientState.ClearFirstSkillRangeStart();
        }
        SendFixedPacket(0x0197, 4, [&](CPacketWriter& p) { p.U16(2, value1 == 1 ? 1 : 0); });
        return true;
    case GMSG_REQ_198:
        SendFixedPacket(0x0198, 8, [&](CPacketWriter& p) {
            p.U16(2, u16(value1));
            p.U16(4, u16(value2));
            p.U16(6, value3 != 0 ? 1 : 0);
        });
        return true;
    case GMSG_REQ_PET_CATCH:
        SendFixedPacket(0x019F, 6, [&](CPacketWriter& p) { p.U32(2, u32(value1)); });
        return true;
    case GMSG_REQ_PET_COMMAND:
        RequestPetCommand(value1);
        return true;
    case GMSG_REQ_HOMUN_MENU:
        // The argument goes to offset 4. The two bytes at offset 2 are part of the layout but are
        // not written here.
        SendFixedPacket(0x022D, 5, [&](CPacketWriter& p) { p.U8(4, u8(value1)); });
        return true;
    case GMSG_REQ_HOMUN_RENAME:
        SendFixedPacket(0x0231, 26, [&](CPacketWriter& p) { p.Text(2, TextArg(value1), kOtherNameBytes); });
        return true;
    case GMSG_REQ_MERC_COMMAND:
        SendFixedPacket(0x029F, 3, [&](CPacketWriter& p) { p.U8(2, u8(value1)); });
        return true;
    case GMSG_REQ_COUPLE_REPLY:
    case GMSG_REQ_BABY_REPLY:
        // Both replies share a layout and take the proposer from the stored ids, not from the
        // message. Those ids must therefore still belong to the proposal being answered; the first
        // argument is not read.
        SendFixedPacket(message == GMSG_REQ_COUPLE_REPLY ? 0x01E3 : 0x01F7, 14, [&](CPacketWriter& p) {
            p.U32(2, proposerAccountId);
            p.U32(6, proposerCharId);
            p.U32(10, u32(value2));
        });
        return true;
    case GMSG_REQ_FRIEND_REPLY:
        // A nonzero answer opens the messenger window as well. The window has to be made before
        // the message is sent to it, or there would be nothing to receive the message.
        if (value3 != 0) {
            m_host.MakeWindow(kMessengerWnd);
            m_host.SendWindowMsg(kMessengerWnd, kOtherMessengerFriendMsg, kOtherMessengerFriendValue, 1);
        }
        SendFixedPacket(0x0208, 14, [&](CPacketWriter& p) {
            p.U32(2, u32(value1));
            p.U32(6, u32(value2));
            p.U32(10, u32(value3));
        });
        return true;
    case GMSG_REQ_FRIEND_REMOVE:
        SendFixedPacket(0x0203, 10, [&](CPacketWriter& p) {
            p.U32(2, u32(value1));
            p.U32(6, u32(value2));
        });
        return true;
    case GMSG_REQ_213:
    case GMSG_REQ_212: {
        const auto* field = FromArg<const SNameField>(value1);
        SendFixedPacket(message == GMSG_REQ_213 ? 0x0213 : 0x0212, 26,
            [&](CPacketWriter& p) { OtherWriteNameField(p, 2, field); });
        // Only one of the two messages echoes the name in the chat. The name ends at its first
        // zero, or at the end of the field if it holds none, so a completely filled field is not
        // read beyond its size.
        if (message == GMSG_REQ_213 && field) {
            const std::string name(field->data(), std::find(field->begin(), field->end(), '\0'));
            m_host.AddChatLine("[ " + name + " ]", kOtherFriendNameColor);
        }
        return true;
    }
    case GMSG_REQ_1F9:
        SendFixedPacket(0x01F9, 6, [&](CPacketWriter& p) { p.U32(2, u32(value1)); });
        return true;
    case GMSG_REQ_STAR_PLACE:
        SendFixedPacket(0x0254, 3, [&](CPacketWriter& p) { p.U8(2, u8(value1)); });
        return true;
    case GMSG_REQ_273:
        SendFixedPacket(0x0273, 30, [&](CPacketWriter& p) {
            p.U32(2, u32(value1));
            OtherWriteNameField(p, 6, FromArg<const SNameField>(value2));
        });
        return true;
    case GMSG_REQ_244:
        SendFixedPacket(0x0244, 6, [&](CPacketWriter& p) { p.U32(2, u32(value1)); });
        return true;
    case GMSG_REQ_CHECK_NAME: {
        const std::string_view name = TextArg(value1);
        // A name that RefuseLongName turns down sends nothing, so the Text call below is reached
        // only with accepted names.
        if (!RefuseLongName(name)) {
            SendFixedPacket(0x0A08, 26, [&](CPacketWriter& p) { p.Text(2, name, kOtherNameBytes); });
        }
        return true;
    }
    case GMSG_REQ_23F:
        SendFixedPacket(0x023F, 2, [](CPacketWriter&) { });
        return true;
    case GMSG_REQ_246:
        SendFixedPacket(0x0246, 4, [&](CPacketWriter& p) { p.U16(2, u16(value1)); });
        return true;
    case GMSG_REQ_MAIL_READ:
    case GMSG_REQ_MAIL_DELETE:
        // Mail ids travel as 64-bit values, unchanged.
        SendFixedPacket(message == GMSG_REQ_MAIL_READ ? 0x09EA : 0x09F5, 11, [&](CPacketWriter& p) {
            p.U8(2, u8(value2));
            OtherWriteU64(p, 3, static_cast<std::int64_t>(value1));
        });
        return true;
    case GMSG_REQ_MAIL_A04:
        // The client keeps the value in 32 bits, while the packet below carries only its low 16.
        g_clientState.m_lastMailPageValue = static_cast<std::int32_t>(value2);
        SendFixedPacket(0x0A04, 6, [&](CPacketWriter& p) {
            p.U16(2, u16(value1));
            p.U16(4, u16(value2));
        });
        return true;
    case GMSG_VIEW_SHAKE:
        ShakeView(value1);
        return true;
    case GMSG_HOMUN_AI_COMMAND_9:
        SendHomunAiCommand9();
        return true;
    case GMSG_REQ_ACE:
        RequestItemPreview(FromArg<const SItemInfo>(value1));
        return true;
    default:
        return false;
    }
}

void CGameMode::RequestMakeItem(std::intptr_t itemId, const SItemInfo* materials)
{
    // The packet goes out in every case; without an item id or materials its fields are simply not
    // written. A non-null pointer must lead to three consecutive items, because the loop reads all
    // three and puts them at offsets 6, 10 and 14. Item ids are stored as text, hence the parsing.
    SendFixedPacket(0x018E, 18, [&](CPacketWriter& p) {
        if (itemId == 0 || !materials) {
            return;
        }
        p.U32(2, static_cast<std::uint32_t>(itemId));
        for (std::size_t n = 0; n < 3; ++n) {
            p.U32(6 + 4 * n, static_cast<std::uint32_t>(OtherParseNumber(materials[n].m_itemId)));
        }
    });
}

void CGameMode::RequestPetCommand(std::intptr_t command)
{
    // Feeding is the one command checked on the client. The index 0xFFFF means that no such food
    // is carried; the player is then told so in both chats and no packet leaves. The item built
    // here exists only to look up the food's name.
    if (command == kOtherFeedingCommand) {
        const int food = g_clientState.GetPetFood(g_clientState.m_petInfo.job);
        if (g_clientState.GetItemIndexById(food) == 0xFFFF) {
            SItemInfo item;
            item.SetItemId(food);
            const std::string line = FormatMsg(kOtherFoodMissingMsg, item.GetBaseName());
            m_host.AddChatLine(line, kOtherFoodMissingColor);
            m_host.AddSecondChatLine(line, kOtherFoodMissingColor);
            return;
        }
    }
    SendFixedPacket(0x01A1, 3, [&](CPacketWriter& p) { p.U8(2, static_cast<std::uint8_t>(command)); });
}

void CGameMode::RequestSaveShortcutSlot(std::intptr_t slot, std::intptr_t set)
{
    // Slots of either bar, then the two extra entries; any other slot sends zeros.
    SShortcutEntry entry;
    std::uint16_t setFlag = 0;
    std::uint16_t slotField = 0;
    // The set is tested along with the slot because both index the banks. An unsuitable set is not
    // corrected but leaves the defaults in place.
    if (slot >= 0 && slot < CClientState::kShortcutSlots && (set == 0 || set == 1)) {
        entry = g_clientState.m_shortcutBanks[static_cast<std::size_t>(set)][static_cast<std::size_t>(slot)];
        setFlag = static_cast<std::uint16_t>(set);
        slotField = static_cast<std::uint16_t>(slot);
    } else if (slot == kOtherExtraShortcutFirst || slot == kOtherExtraShortcutFirst + 1) {
        // The extra slots 36 and 37 read entries 0 and 1 of the spare list. They go out under
        // their own slot number with the set field left at 0, whatever set was passed.
        entry = g_clientState.m_spareShortcuts[static_cast<std::size_t>(slot - kOtherExtraShortcutFirst)];
        slotField = static_cast<std::uint16_t>(slot);
    }
    SendFixedPacket(0x0B21, 13, [&](CPacketWriter& p) {
        p.U16(2, setFlag);
        p.U16(4, slotField);
        p.U32(6, entry.id);
        p.U16(10, entry.level);
        p.U8(12, entry.kind);
    });
}

// Does nothing while m_cmdQuake is 0. A length of 1 stays 1, lengths below 650 such as 400 become
// 0, and from 650 on the length is passed as it is. The test for 1 must come first, since 1 is
// also below the minimum.
void CGameMode::ShakeView(std::intptr_t length)
{
    if (!m_view || g_clientState.m_cmdQuake == 0) {
        return;
    }
    // The view's kinds: 1 the short shake, 0 the shortest long one, above that the length.
    const auto kind = static_cast<std::int32_t>(length == 1 ? kOtherShakeShortKind : length < kOtherShakeMinMs ? 0 : length);
    m_view->StartShake(true, kind, 1.0f, 0.24f, 0.2f);
}

void CGameMode::SendHomunAiCommand9()
{
    const int homunId = g_clientState.CompanionId(0);
    // An id of -1 stands for no companion, so the lookup is skipped then and also without a world.
    // The cast turns an actor of another class, or none at all, into null, which leaves one test
    // below for all these cases.
    auto* homun = homunId == -1 || !m_world
        ? nullptr
        : dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(static_cast<std::uint32_t>(homunId)));
    if (!homun || !homun->m_aiHost[0]) {
        return;
    }
    SAiCommand command;
    command.type = kOtherHomunAiCommand;
    homun->SetAIMsg(command.ToMessage(), 0);
}

void CGameMode::RequestItemPreview(const SItemInfo* item)
{
    // The item is tested first, so PassSwapAllWait is not consulted for a missing one. The packet
    // carries the item's index, not its item id.
    if (item && PassSwapAllWait(false)) {
        SendFixedPacket(0x0ACE, 4, [&](CPacketWriter& p) { p.U16(2, static_cast<std::uint16_t>(item->m_index)); });
    }
}
