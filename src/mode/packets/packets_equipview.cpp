/*
 * Stores another character's worn items and looks from the equipment view packets, and applies the
 * switches for equipment and feeding settings. The five view handlers differ just in record
 * layout, head length and one extra look word, and pass these to ApplyEquipView. That method
 * replaces the viewed data in g_clientState before it toggles the view window. Both switch packets
 * end in OnRecvConfigSwitch.
 */
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <cstdio>

namespace {

// The view packets' head: name, job, head, look words 1 to 4, 7 and 6, then the sex, or (the
// newest) look word 8 and then the sex.
constexpr std::size_t kViewNameAt = 4;
constexpr std::size_t kViewHeadBytes = 45;
constexpr std::size_t kViewHeadBytesV5 = 47;
// The oldest view packet may arrive as short as 43 bytes; it is read with the 45-byte head.
constexpr std::size_t kShortViewHeadBytes = 43;
constexpr int kViewEquipWnd = 139;
constexpr int kEquipWndRedrawMsg = 60;
constexpr std::uint32_t kSwitchColor = 0x64FFFF;

// These numbers are compared with the setting field of the packet, so they must not be renumbered.
enum ESetting : std::uint32_t { kEquipOpen = 0, kSecondSetting = 1, kPetAutoFeed = 2, kHomunAutoFeed = 3 };

// The 0x02D7 records are read after the 45-byte head; a length that only fits a 43-byte head
// hints at a peer speaking another layout, worth one line in the log.
void NoteShortViewHead(const CPacketView& packet)
{
    static bool logged = false;
    const std::size_t size = packet.Size();
    const std::size_t record = kEquip38.size;
    // Packets shorter than 45 bytes leave here, because the unsigned subtraction below would wrap
    // to a huge number.
    if (logged || size < kViewHeadBytes) {
        return;
    }
    // A length that fits both heads is not reported, since it says nothing about the layout.
    if ((size - kViewHeadBytes) % record != 0 && (size - kShortViewHeadBytes) % record == 0) {
        logged = true;
        std::fprintf(stderr, "equipment view 0x02D7 of %zu bytes fits a 43-byte head\n", size);
    }
}

// 0x02D7 and 0x0859 share one handler, but just the former has its length checked first.
const SGamePacketRow kEquipViewRows[] = {
    { 0x02D7,
        [](CGameMode& mode, const CPacketView& packet) {
            NoteShortViewHead(packet);
            mode.OnRecvEquipView(packet);
        } },
    { 0x0859, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipView(packet); } },
    { 0x0906, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipViewV2(packet); } },
    { 0x0997, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipViewV3(packet); } },
    { 0x0A2D, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipViewV4(packet); } },
    { 0x0B03, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipViewV5(packet); } },
    { 0x02D9,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvConfigSwitch(packet.U32(2), packet.U32(6)); } },
    { 0x02DA, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEquipOpenSwitch(packet.U8(2)); } },
};

} // namespace

std::span<const SGamePacketRow> EquipViewPacketRows()
{
    return kEquipViewRows;
}

void CGameMode::OnRecvEquipView(const CPacketView& packet)
{
    ApplyEquipView(packet, kEquip38, kViewHeadBytes, false);
}

void CGameMode::OnRecvEquipViewV2(const CPacketView& packet)
{
    ApplyEquipView(packet, kEquip37, kViewHeadBytes, false);
}

void CGameMode::OnRecvEquipViewV3(const CPacketView& packet)
{
    ApplyEquipView(packet, kEquip41, kViewHeadBytes, false);
}

void CGameMode::OnRecvEquipViewV4(const CPacketView& packet)
{
    ApplyEquipView(packet, kEquip67, kViewHeadBytes, false);
}

void CGameMode::OnRecvEquipViewV5(const CPacketView& packet)
{
    ApplyEquipView(packet, kEquip67, kViewHeadBytesV5, true);
}

// The viewed character's worn items and looks replace the last viewed ones; the own items stay.
// The view window opens, or closes when it is open.
void CGameMode::ApplyEquipView(
    const CPacketView& packet, const SEquipLayout& layout, std::size_t headBytes, bool lookWord8)
{
    // Both slot sets are emptied first, so a slot the packet does not mention ends up empty
    // instead of showing the last character's item.
    g_clientState.ClearViewEquipSlots();
    g_clientState.ClearViewedEquipSlots();
    const std::size_t count = packet.RecordCount(headBytes, layout.size);
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = ReadEquipRecord(packet, headBytes + n * layout.size, layout);
        // A wear location of 0 means the item is not worn, so it has no slot to go to.
        if (item.m_wearLocation == 0) {
            continue;
        }
        // The mask test decides which of the two slot sets takes the item, so both sets come from
        // one record list.
        if (CClientState::IsEquipLocationMask(item.m_wearLocation)) {
            g_clientState.SetViewedEquipItem(item);
        } else {
            g_clientState.SetViewEquipItem(item);
        }
    }
    SViewedCharacter& viewed = g_clientState.m_viewedChar;
    viewed.name = packet.Name(kViewNameAt);
    viewed.job = packet.I16(28);
    viewed.head = packet.I16(30);
    for (std::size_t n = 0; n < 4; ++n) {
        viewed.looks[n] = packet.I16(32 + 2 * n);
    }
    // The packet sends look word 7 before word 6, hence the swapped indexes; reading them in a
    // loop with the first four would exchange the two.
    viewed.looks[6] = packet.I16(40);
    viewed.looks[5] = packet.I16(42);
    // Word 8 takes bytes 44 and 45 and moves the sex from 44 to 46, which is why the head grows
    // from 45 to 47 bytes.
    if (lookWord8) {
        viewed.looks[7] = packet.I16(44);
        viewed.sex = packet.U8(46);
    } else {
        viewed.sex = packet.U8(44);
    }
    if (m_host.HasWindow(kViewEquipWnd)) {
        m_host.DeleteWindow(kViewEquipWnd);
    } else {
        m_host.MakeWindow(kViewEquipWnd);
    }
}

void CGameMode::OnRecvConfigSwitch(std::uint32_t setting, std::uint32_t value)
{
    // The sign matters for the two feeding switches: 0xFFFFFFFF reads as -1 and so counts as off.
    const bool positive = static_cast<std::int32_t>(value) > 0;
    int msg = 0;
    switch (setting) {
    case kEquipOpen:
        g_clientState.m_equipOpenSwitch = static_cast<int>(value);
        // The first two settings keep the raw value, but their texts test differently: a value of
        // 2 gives 1359 here, the same as 1, while for the second setting it gives 2978, the same
        // as 0.
        msg = value == 0 ? 1358 : 1359;
        break;
    case kSecondSetting:
        g_clientState.m_secondSettingSwitch = static_cast<int>(value);
        msg = value == 1 ? 2979 : 2978;
        break;
    case kPetAutoFeed:
        g_clientState.m_petAutoFeed = positive ? 1 : 0;
        msg = positive ? 2579 : 2580;
        break;
    case kHomunAutoFeed:
        g_clientState.m_homunAutoFeed = positive ? 1 : 0;
        msg = positive ? 3282 : 3283;
        break;
    // Unknown settings leave before the chat line, so message id 0 is not looked up.
    default: return;
    }
    m_host.AddChatLine(GetMsgString(msg), kSwitchColor);
    if (setting == kEquipOpen && m_host.HasWindow(kEquipWnd)) {
        m_host.SendWindowMsg(kEquipWnd, kEquipWndRedrawMsg);
    }
}

void CGameMode::OnRecvEquipOpenSwitch(std::uint8_t value)
{
    // Widens the one-byte form and takes the shared path, so storing, chat line and redraw stay
    // the same for both packets.
    OnRecvConfigSwitch(kEquipOpen, value);
}
