/*
 * Handles the server's pet and homunculus packets, which arrive through the row table at the top
 * of the anonymous namespace. Each row unpacks or forwards its packet to a CGameMode handler,
 * which copies the values into g_clientState and then tells the windows or the chat about them.
 * Homunculus packets come in two layouts that are first turned into one SHomunInfoRecord, so a
 * single handler serves both. Handlers store values before they refresh the windows that show
 * them, though a few fields are stored only after the refresh.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/homuninforecord.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kPetEggListWnd = 90;
constexpr int kSkillListWnd = 114;
constexpr int kShowPetItemMsg = 29;
constexpr int kEggListClearMsg = 75;
constexpr int kEggListAddMsg = 31;
constexpr int kEggListShowMsg = 60;
// Added to the level by the server to mark a pet held by an item: a level of 10005 means an item
// pet of level 5.
constexpr int kPetItemLevelBase = 10000;
constexpr std::size_t kPetEggIndexBytes = 2;
constexpr std::uint32_t kPetTalkColor = 0xFAFAFA;
constexpr std::uint32_t kPetNoticeColor = 0x0000FF;
constexpr int kHungryHomunMsg = 1018;
constexpr int kPetResultFirstMsg = 2571;
constexpr std::uint32_t kPetResultLineKinds = 6;
// The first value past the kinds that have a chat line, so the two branches of OnRecvPetResult
// cannot overlap.
constexpr std::uint32_t kPetGoneResult = 6;
constexpr std::int32_t kReactionEmotion = 2;
constexpr std::size_t kHomunNameAt = 2;

// The egg list is the one row without WholeOnly: its length varies, and its handler takes its
// bound from RecordCount instead.
const SGamePacketRow kPetInfoRows[] = {
    { 0x01A2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPetInfo(packet); }> },
    { 0x01A6, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPetEggList(packet); } },
    { 0x01AA, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvPetReaction(packet.U32(2), packet.I32(6));
     }> },
    { 0x022E, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvHomunInfo(SHomunInfoRecord::ReadNarrow(packet));
     }> },
    { 0x0B2F, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvHomunInfo(SHomunInfoRecord::ReadWide(packet));
     }> },
    { 0x09FC, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPetResult(packet.U32(2)); }> },
};

// The fields both homunculus layouts keep at the same offsets.
SHomunInfoRecord ReadHomunCommon(const CPacketView& packet)
{
    SHomunInfoRecord record;
    record.name = packet.Name(kHomunNameAt);
    record.flags = packet.U8(26);
    record.level = packet.I16(27);
    record.fullness = packet.I16(29);
    record.intimacy = packet.I16(31);
    record.sp = packet.I16(57);
    record.maxSp = packet.I16(59);
    record.exp = packet.I32(61);
    record.expNeeded = packet.I32(65);
    record.skillPoints = packet.I16(69);
    record.scriptValue = packet.I16(71);
    return record;
}

// Reads consecutive 16-bit values from the given offset. Both layouts leave 16 bytes between the
// start of the stats and hp (37 to 53, and 33 to 49), which is room for eight values, so the size
// of record.stats must agree with that.
void ReadHomunStats(const CPacketView& packet, std::size_t at, SHomunInfoRecord& record)
{
    for (std::size_t n = 0; n < record.stats.size(); ++n) {
        record.stats[n] = packet.I16(at + 2 * n);
    }
}

// Exact matches, not thresholds: a fullness that drops from 11 to 9 passes 10 without a warning.
bool IsHomunWarningLevel(std::int16_t fullness)
{
    return fullness == 1 || fullness == 5 || fullness == 10;
}

} // namespace

std::span<const SGamePacketRow> PetInfoPacketRows()
{
    return kPetInfoRows;
}

// The narrow layout has a 32-bit value at 33 that pushes the stats to 37, and 16-bit hp and maxHp.
// The wide one drops that value and uses 32-bit hp, so both reach offset 57 with the same shared
// fields after it: 33 + 4 + 16 + 2 + 2 and 33 + 16 + 4 + 4.
SHomunInfoRecord SHomunInfoRecord::ReadNarrow(const CPacketView& packet)
{
    SHomunInfoRecord record = ReadHomunCommon(packet);
    record.fourthValue = packet.I32(33);
    ReadHomunStats(packet, 37, record);
    record.hp = packet.I16(53);
    record.maxHp = packet.I16(55);
    return record;
}

// Leaves fourthValue unassigned, which is how OnRecvHomunInfo knows to keep the value it already
// has.
SHomunInfoRecord SHomunInfoRecord::ReadWide(const CPacketView& packet)
{
    SHomunInfoRecord record = ReadHomunCommon(packet);
    ReadHomunStats(packet, 33, record);
    record.hp = packet.I32(49);
    record.maxHp = packet.I32(53);
    return record;
}

// Decodes into a local SPetInfo first, because the level decides whether the data belongs to the
// player's stored pet or only to an item window. Only the stored pet's job is updated in both
// cases.
void CGameMode::OnRecvPetInfo(const CPacketView& packet)
{
    SPetInfo shown;
    shown.name.Set(packet.Name(2));
    shown.nameChanged = packet.U8(26);
    shown.level = packet.U16(27);
    shown.hunger = packet.I16(29);
    shown.intimacy = packet.I16(31);
    shown.accessory = packet.U16(33);
    shown.job = packet.I16(35);

    SPetInfo& pet = g_clientState.m_petInfo;
    pet.job = shown.job;
    if (shown.level >= kPetItemLevelBase) {
        // A pet that an item holds, shown in that item's information window.
        if (!m_host.MakeWindow(kItemInfoWnd)) {
            return;
        }
        // Must come before SetPetInfo, so that the window gets the real level without the item
        // marker.
        shown.level -= kPetItemLevelBase;
        if (auto* window = dynamic_cast<IPetItemInfo*>(m_host.GetWindow(kItemInfoWnd))) {
            window->SetPetInfo(shown);
        }
        m_host.SendWindowMsg(kItemInfoWnd, kShowPetItemMsg);
        return;
    }
    pet.name = shown.name;
    // Saves the old hunger before the next line overwrites it; swapping the two would make both
    // fields equal.
    pet.previousHunger = pet.hunger;
    pet.hunger = shown.hunger;
    pet.intimacy = shown.intimacy;
    pet.accessory = shown.accessory;
    if (UIWindow* window = RefreshPetInfoTexts()) {
        if (auto* display = dynamic_cast<IPetNameDisplay*>(window)) {
            display->SetPetName(pet.name.Get());
        }
        window->Invalidate();
    }
    pet.nameChanged = shown.nameChanged;
    pet.level = shown.level;
}

// Rebuilds the egg window's list in three steps: clear, add one entry per egg found, then show.
// Without the clear, a second packet would add to the entries of the first.
void CGameMode::OnRecvPetEggList(const CPacketView& packet)
{
    m_host.MakeWindow(kPetEggListWnd);
    m_host.SendWindowMsg(kPetEggListWnd, kEggListClearMsg);
    // Each record is looked up in the inventory; the window keeps no more than the bound.
    const std::size_t count = std::min(packet.RecordCount(kListHeadBytes, kPetEggIndexBytes), kMaxPickListEntries);
    for (std::size_t n = 0; n < count; ++n) {
        const int index = packet.U16(kListHeadBytes + n * kPetEggIndexBytes);
        const SItemInfo item = g_clientState.GetItemByIndex(index);
        // An index of 0 marks an item the inventory lookup did not find, so the record is skipped
        // and the rest of the list still loads.
        if (item.m_index == 0) {
            continue;
        }
        // The text pointer refers to this iteration's local item, so it is only good while the
        // message is being handled.
        m_host.SendWindowMsg(kPetEggListWnd, kEggListAddMsg, ToArg(item.m_itemId.c_str()), index);
    }
    m_host.SendWindowMsg(kPetEggListWnd, kEggListShowMsg);
}

// The value's last decimal digit is its type; C++'s truncating division and signed remainder
// are what the server's values are built for, negative ones included.
void CGameMode::OnRecvPetReaction(std::uint32_t petId, std::int32_t value)
{
    // The pet may not be in view, in which case the reaction is dropped without a chat line
    // either.
    CGameActor* pet = ViewedActor(petId);
    if (!pet) {
        return;
    }
    const std::int32_t type = value % 10;
    if (type == kReactionEmotion) {
        // For type 2 the remaining digits are the emotion: 1232 gives emotion 123.
        pet->SendMsg(nullptr, AMSG_EMOTION, value / 10, 0, 0, 0);
        return;
    }
    // Splits the digits above the type: 12340 has type 0 and calls GetPetTalk(12, 4, 3), the tens
    // digit before the hundreds digit.
    const std::string talk = g_clientState.GetPetTalk(value / 1000, (value / 10) % 10, (value / 100) % 10);
    if (talk.empty()) {
        return;
    }
    // Evaluates as (1 - type) != 0, so it is false for type 1 and true for the other types,
    // negative ones included.
    const bool femaleForms = 1 - type != 0;
    const std::string line = g_clientState.FormatTalkLine(talk, static_cast<int>(petId), femaleForms);
    if (line.empty()) {
        return;
    }
    pet->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(line.c_str()), 0, 0, 0);
    // Hiding the chat suppresses only the chat line; the balloon above the pet has already been
    // sent.
    if (!g_clientState.ChatHidden()) {
        m_host.AddChatLine(line, kPetTalkColor);
    }
}

void CGameMode::OnRecvHomunInfo(const SHomunInfoRecord& record)
{
    SHomunInfo& homun = g_clientState.m_homunInfo;
    SHomunValues& values = g_clientState.m_homun;
    homun.name.Set(record.name);

    homun.intimacy = record.intimacy;
    homun.flags = record.flags;
    std::copy(record.stats.begin(), record.stats.end(), homun.stats.begin());
    homun.level = record.level;
    homun.hp = record.hp;
    homun.maxHp = record.maxHp;
    homun.sp = record.sp;
    homun.maxSp = record.maxSp;
    homun.exp = record.exp;
    homun.expNeeded = record.expNeeded;
    homun.hunger = record.fullness;
    // Only the narrow layout carries this value, so a wide packet leaves the stored one unchanged.
    if (record.fourthValue) {
        values.m_fourthValue = *record.fourthValue;
    }
    g_clientState.RefreshHomunInfoWnd();

    values.m_skillPoints = record.skillPoints;
    g_clientState.RefreshItemWnd();

    // The companion scripts read the script value as the homunculus's GetV answer 4.
    g_clientState.m_companionAi.attackRange[0] = record.scriptValue;
    if (m_host.HasWindow(kSkillListWnd)) {
        m_host.SendWindowMsg(kSkillListWnd, kListRefreshMsg);
    }

    // Warns once per level: repeated packets with fullness 10 give one line. The last level
    // changes only on a warning, so 10, 9, 10 stays silent the second time, while 10, 5, 10 warns
    // three times.
    if (IsHomunWarningLevel(record.fullness) && record.fullness != values.m_lastWarnedFullness) {
        m_host.AddChatLine(GetMsgString(kHungryHomunMsg), kPetNoticeColor);
        values.m_lastWarnedFullness = record.fullness;
    }
}

void CGameMode::OnRecvPetResult(std::uint32_t kind)
{
    // Kinds 0 to 5 map to messages 2571 to 2576 in order. Kind 6 prints nothing and clears the
    // stored egg index and job to -1; larger kinds are ignored.
    if (kind < kPetResultLineKinds) {
        m_host.AddChatLine(GetMsgString(kPetResultFirstMsg + static_cast<int>(kind)), kPetNoticeColor);
    } else if (kind == kPetGoneResult) {
        g_clientState.m_petInfo.eggItemIndex = -1;
        g_clientState.m_petInfo.job = -1;
    }
}
