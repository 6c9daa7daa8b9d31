/*
 * Applies the packets that fill the own, homun and merc skill lists, report a failed skill, or
 * offer a choice of auto spells. The row table pairs a packet id with a reader that takes fields
 * at fixed offsets and hands plain values to a CGameMode method. A list packet replaces its whole
 * list: the old one is cleared, the records are added, and the windows are refreshed once at the
 * end. A failure becomes zero or more chat lines chosen by its cause. The last method switches the
 * own character's state icons by comparing a new state with the one still held in g_clientState.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/skilllistelement.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Skill lists: a 4-byte head, then records of 37 bytes (the name at 12 is not read; the
// skill table gives it).
constexpr std::size_t kSkillRecordBytes = 37;
// These three ids are both the keys of the packet rows and the cases ApplySkillList switches on,
// so a new list needs its id in both places.
constexpr std::uint16_t kOwnSkillList = 0x010F;
constexpr std::uint16_t kHomunSkillList = 0x0235;
constexpr std::uint16_t kMercSkillList = 0x029D;
// The highest id IsListedSkillId takes outside the 8000 and 8200 ranges.
constexpr int kLastOwnSkillId = 5252;

constexpr std::uint32_t kSkillFailureColor = 0x0000FF;
constexpr int kSkillFailureKind = 10;
constexpr std::size_t kFailureLineMaxBytes = 255;
constexpr int kSpellListWnd = 99;
constexpr int kSpellListAddMsg = 31;
// The auto-spell packet has a fixed number of slots; a zero id marks an unused one.
constexpr std::size_t kSpellListSkills = 7;

// The values a state icon is switched with: a status lasting "9999" with no further values.
constexpr std::uint32_t kStateIconTime = 9999;

// Copies the records into elements and leaves the choice of list to ApplySkillList, which gets the
// packet id. With the 4-byte head and 37-byte records, record 1 starts at byte 41 and its level is
// read at 47.
void ApplyListPacket(CGameMode& mode, const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kSkillRecordBytes);
    std::vector<SSkillListElement> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kListHeadBytes + i * kSkillRecordBytes;
        SSkillListElement element;
        element.skillId = packet.U16(at);
        element.targetKind = packet.U32(at + 2);
        element.level = packet.I16(at + 6);
        element.spCost = packet.I16(at + 8);
        element.range = packet.I16(at + 10);
        element.upgradable = packet.U8(at + 36);
        element.levelCopy = element.level;
        elements.push_back(element);
    }
    mode.ApplySkillList(packet.Id(), elements);
}

// The ids are 32-bit values straight after the 2-byte packet id: slot 0 is at byte 2 and slot 6 at
// byte 26.
void HandleAutoSpellList(CGameMode& mode, const CPacketView& packet)
{
    std::array<std::uint32_t, kSpellListSkills> ids {};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = packet.U32(2 + 4 * i);
    }
    mode.OnRecvAutoSpellList(ids);
}

const SGamePacketRow kSkillListRows[] = {
    { kOwnSkillList, &ApplyListPacket },
    { kHomunSkillList, &ApplyListPacket },
    { kMercSkillList, &ApplyListPacket },
    { 0x0110,
        [](CGameMode& mode, const CPacketView& p) {
            // The cause comes last in the packet, at byte 13, after the result at 12; the method
            // takes them in that same order.
            mode.OnRecvSkillFailure(p.U16(2), p.I32(4), p.U32(8), p.U8(12), p.U8(13));
        } },
    { 0x01CD, &HandleAutoSpellList },
};

// The same test serves all three lists, so it does not check that an id belongs to the list it
// came in. Id 0 fails it, and so does 5253 unless one of the two range tests takes it.
bool IsListedSkillId(int id)
{
    return (id >= 1 && id <= kLastOwnSkillId) || CClientState::IsSkillId8000Range(id)
        || CClientState::IsSkillId8200Range(id);
}

// The message of each cause that prints one fixed message; 0 where the cause has a rule of
// its own or prints nothing.
int FixedFailureMsg(int cause)
{
    // A run of consecutive causes that maps onto a run of consecutive message ids. Cause 13 falls
    // in { 11, 16, 1396 } and gives 1396 + (13 - 11) = 1398.
    struct SRange {
        int firstCause;
        int lastCause;
        int firstMsg;
    };
    // The ranges do not overlap, so their order does not affect the result. Causes in the gaps,
    // such as 38 and 39, give 0.
    static constexpr SRange kRanges[] = { { 1, 1, 202 }, { 2, 2, 203 }, { 3, 3, 808 }, { 5, 5, 233 }, { 6, 6, 239 },
        { 7, 7, 246 }, { 8, 8, 247 }, { 9, 9, 580 }, { 11, 16, 1396 }, { 17, 23, 1411 }, { 24, 24, 1425 },
        { 25, 25, 1864 }, { 26, 26, 1427 }, { 27, 27, 1428 }, { 28, 28, 1929 }, { 29, 29, 1932 }, { 30, 30, 1937 },
        { 31, 33, 1433 }, { 34, 34, 1948 }, { 35, 35, 1952 }, { 36, 36, 1951 }, { 37, 37, 1439 }, { 40, 40, 1450 },
        { 43, 43, 1453 }, { 50, 50, 1462 }, { 51, 54, 1474 }, { 57, 57, 1519 }, { 60, 60, 1522 }, { 79, 79, 1748 },
        { 80, 82, 1823 }, { 83, 83, 1954 }, { 84, 84, 2466 }, { 87, 87, 2563 }, { 88, 88, 2626 }, { 89, 89, 2982 },
        { 93, 93, 3482 }, { 94, 94, 3483 }, { 95, 95, 3529 }, { 96, 96, 3530 }, { 97, 97, 3533 }, { 99, 99, 3604 } };
    for (const SRange& range : kRanges) {
        if (cause >= range.firstCause && cause <= range.lastCause) {
            return range.firstMsg + (cause - range.firstCause);
        }
    }
    return 0;
}

// The causes whose message takes the value B as its one number.
int NumberFailureMsg(int cause)
{
    // None of these causes is in the ranges of FixedFailureMsg, which is asked first; a cause
    // added to both would print only the fixed message.
    static constexpr std::pair<int, int> kRows[] = { { 90, 2997 }, { 91, 3006 }, { 92, 3458 }, { 98, 3584 } };
    for (const auto& [rowCause, msg] : kRows) {
        if (rowCause == cause) {
            return msg;
        }
    }
    return 0;
}

// Cause 78 by its value B.
int Cause78Msg(std::int32_t value)
{
    // The values 13 and 14 share a message. A value without a case gives 0, and the caller then
    // prints nothing.
    switch (value) {
    case 4:
        return 1863;
    case 11:
        return 1691;
    case 13:
    case 14:
        return 1692;
    case 17:
        return 2557;
    case 18:
        return 2556;
    case 19:
        return 2554;
    case 20:
        return 2555;
    case 21:
        return 2561;
    case 22:
        return 1994;
    default:
        return 0;
    }
}

// The name comes from a temporary item that holds only the id and, if asked for, the identified
// mark. Nothing else about the real item, which the failure packet does not carry, can show in the
// name.
std::string ItemFullName(std::uint32_t itemId, bool identified)
{
    SItemInfo item;
    item.SetItemId(static_cast<int>(itemId));
    if (identified) {
        item.m_isIdentified = 1;
    }
    return item.GetFullName();
}

} // namespace

std::span<const SGamePacketRow> SkillListPacketRows()
{
    return kSkillListRows;
}

// Replaces one list with the given elements. An unknown packet id returns before anything is
// cleared, and that is what lets the later switches treat their default case as the merc list.
void CGameMode::ApplySkillList(std::uint16_t packetId, std::span<const SSkillListElement> elements)
{
    switch (packetId) {
    case kOwnSkillList:
        g_clientState.m_skillInfoList.clear();
        // The tree's tabs are emptied and laid out again by the skill-tree script, so that the
        // records below find their cells (nothing changes when the script has no inheritance).
        g_clientState.BuildSkillTreeView();
        break;
    case kHomunSkillList:
        g_clientState.m_homunSkillList.clear();
        break;
    case kMercSkillList:
        g_clientState.m_mercSkillList.clear();
        break;
    default:
        return;
    }
    for (const SSkillListElement& element : elements) {
        // A record with an unlisted id is skipped by itself; the rest of the list still loads.
        if (!IsListedSkillId(element.skillId)) {
            continue;
        }
        SSkillInfo record;
        record.m_valid = 1;
        record.m_skillId = element.skillId;
        record.m_type = static_cast<int>(element.targetKind);
        record.m_level = element.level;
        record.m_spCost = element.spCost;
        record.m_upgradable = element.upgradable;
        record.m_range = element.range;
        record.m_idName = GetSkillIdName(element.skillId);
        // A level the skill tree still shows rising keeps its mark until the server reports
        // the level it rises to.
        g_clientState.UpdateSkillRange(record);
        // Runs on the finished record before it is stored, in the same order as in
        // OnRecvSkillChanged: first the range update, then the clamp.
        g_clientState.ClampSkillUseLevel(record);
        // The last argument is false here, while the handlers of a single skill pass true; the
        // windows of a whole list are refreshed once after the loop.
        switch (packetId) {
        case kOwnSkillList:
            g_clientState.UpdateSkillInfo(record, false);
            break;
        case kHomunSkillList:
            g_clientState.UpdateHomunSkillInfo(record, false);
            break;
        default:
            g_clientState.UpdateMercSkillInfo(record, false);
            break;
        }
    }
    // This also runs for a list with no records, so that the windows follow a list that has just
    // been emptied.
    switch (packetId) {
    case kOwnSkillList:
        g_clientState.RefreshSkillWnds();
        break;
    case kHomunSkillList:
        g_clientState.RefreshHomunSkillWnd();
        break;
    default:
        g_clientState.RefreshMercSkillWnd();
        break;
    }
}

// Gathers the lines for the cause first and prints them together at the end, all in one color and
// kind. A cause may give no line, one line, or two, as cause 0 does for skill 1 with the value 7.
// The meaning of value depends on the cause: a number to print, a skill id, or a message id.
void CGameMode::OnRecvSkillFailure(
    std::uint16_t skillId, std::int32_t value, std::uint32_t itemId, std::uint8_t result, std::uint8_t cause)
{
    CGameActor* player = OwnPlayer();
    if (player) {
        // Cleared before the result is looked at, so any packet of this kind ends the hold, even
        // one that prints nothing.
        player->m_motionHeld = 0;
    }
    if (result != 0) {
        return;
    }
    // This setting gates only the general notices: cause 0 for skills without a case of their own,
    // cause 4 and cause 10. The other messages print whatever it says.
    const bool notices = g_clientState.m_cmdSkillFail == 1;
    std::vector<std::string> lines;
    const auto msg = [&lines](int id) { lines.emplace_back(GetMsgString(id)); };
    switch (cause) {
    case 0:
        // Sent for every cause 0, even when no line follows because notices are off.
        m_host.SendManagerMsg(kChatShowMsg);
        switch (skillId) {
        case 1:
            // The values 0 to 6 map onto the messages 159 to 165, so the value 3 prints 162. The
            // values 7 and 8 lie outside that run, and both print 1304.
            if (value >= 0 && value <= 6) {
                msg(159 + value);
            } else if (value == 7) {
                msg(383);
                msg(1304);
            } else if (value == 8) {
                msg(1304);
            }
            // Apart from printing message 160, the value 1 also ends the wait for an emotion.
            if (value == 1) {
                emotionPending = 0;
            }
            break;
        case 27:
            msg(214);
            break;
        case 50:
            msg(205);
            break;
        case 52:
            msg(207);
            break;
        default:
            if (notices) {
                msg(204);
            }
            break;
        }
        break;
    case 4:
        if (notices) {
            lines.push_back(FormatMsg(1460, GetSkillName(skillId)));
        }
        break;
    case 10:
        // The effects go to the own character and do not depend on the notices setting; only the
        // text below does.
        if (skillId >= 2217 && skillId <= 2221 && player) {
            for (const int effectId : { 735, 736, 737, 738 }) {
                player->SendMsg(nullptr, AMSG_EFFECT_FORWARD, effectId, 0, 0, 0);
            }
        }
        if (notices) {
            msg(285);
        }
        break;
    case 71:
        // The name is asked for without the identified mark here, and with it for cause 72.
        lines.push_back(FormatMsg(1536, ItemFullName(itemId, false), value));
        break;
    case 72:
        lines.push_back(FormatMsg(1538, ItemFullName(itemId, true)));
        break;
    case 73:
        // For this cause the value is a skill id, and 0 means that no skill is named, so the
        // message without a name is used.
        if (value == 0) {
            msg(1560);
        } else {
            lines.push_back(FormatMsg(1559, GetSkillName(value)));
        }
        break;
    case 74:
        if (value == 0) {
            msg(1562);
        } else {
            lines.push_back(FormatMsg(1561, value));
        }
        break;
    case 78:
        // Some values of this cause have no message; the zero check keeps id 0 from being looked
        // up and printed.
        if (const int id = Cause78Msg(value); id != 0) {
            msg(id);
        }
        break;
    case 85:
        // Both forms are cut to at most 255 bytes. A value of 0 or less takes the message that has
        // no number in it.
        if (value > 0) {
            lines.push_back(CutAtCharacter(FormatMsg(2553, value), kFailureLineMaxBytes));
        } else {
            lines.push_back(CutAtCharacter(GetMsgString(2552), kFailureLineMaxBytes));
        }
        break;
    case 86:
        // The server picks the text itself: the value is used directly as the message id.
        msg(value);
        break;
    default:
        // The two tables cover the remaining causes. One found in neither, such as 38, prints
        // nothing.
        if (const int id = FixedFailureMsg(cause); id != 0) {
            msg(id);
        } else if (const int numberId = NumberFailureMsg(cause); numberId != 0) {
            lines.push_back(FormatMsg(numberId, value));
        }
        break;
    }
    for (const std::string& line : lines) {
        m_host.AddChatLineOfKind(line, kSkillFailureColor, kSkillFailureKind);
    }
}

// Opens the choice window and adds one entry for each id that is not zero.
void CGameMode::OnRecvAutoSpellList(std::span<const std::uint32_t> skillIds)
{
    // With nothing to choose from, no window is opened. An empty span also ends here, since all_of
    // is true for it.
    if (std::all_of(skillIds.begin(), skillIds.end(), [](std::uint32_t id) { return id == 0; })) {
        return;
    }
    // The window has to exist before the messages that add its entries are sent to it.
    m_host.MakeWindow(kSpellListWnd);
    for (const std::uint32_t id : skillIds) {
        if (id != 0) {
            m_host.SendWindowMsg(kSpellListWnd, kSpellListAddMsg, static_cast<std::intptr_t>(id));
        }
    }
}

// Health is a set of bits that can be on together, while the body state is a single value. The old
// body state is read from g_clientState, so this must be called before the new one is stored
// there; otherwise the old icon is never switched off.
void CGameMode::UpdateOwnStateIcons(int bodyState, int healthState)
{
    // The health bits 0x0010 to 0x0040 (887 to 889) have no icon of their own.
    static const std::vector<std::pair<int, std::uint32_t>> kHealthIcons
        = { { 0x0001, 883 }, { 0x0002, 884 }, { 0x0004, 885 }, { 0x0008, 886 }, { 0x0080, 890 }, { 0x0100, 891 } };
    // The states 0 and 5 have the status id 0 in place of an icon id. A state that is not in the
    // map switches nothing.
    static const std::map<int, std::uint32_t> kBodyIcons
        = { { 0, 0 }, { 1, 875 }, { 2, 876 }, { 3, 877 }, { 4, 878 }, { 5, 0 }, { 6, 880 }, { 7, 881 }, { 8, 882 } };
    const auto own = static_cast<std::uint32_t>(g_clientState.m_accountId);
    // The icons go through ApplyStatusChange under the own account id, with the same fixed time
    // for on and off.
    const auto icon = [this, own](std::uint32_t statusId, bool on) {
        ApplyStatusChange(own, on ? 1 : 0, statusId, kStateIconTime, 0, 0, 0, 0, kStateIconTime);
    };
    // Each of the six bits is sent on every call, on or off, so the old health state is not
    // needed.
    for (const auto& [bit, statusId] : kHealthIcons) {
        icon(statusId, (healthState & bit) != 0);
    }
    // The old icon goes off before the new one comes on. From state 1 to 3, 875 is switched off
    // and then 877 on; if the state stays at 1, 875 goes off and on again.
    if (const auto previous = kBodyIcons.find(g_clientState.m_own.m_stateValues[0]); previous != kBodyIcons.end()) {
        icon(previous->second, false);
    }
    // State 0 is in the map for the lookup of the old state, so it has to be excluded here.
    if (const auto next = kBodyIcons.find(bodyState); bodyState != 0 && next != kBodyIcons.end()) {
        icon(next->second, true);
    }
}
