/*
 * Handles a mixed group of packets: sounds, cut-in images, number input, minimap marks, cell
 * changes, party experience setting, quit answer, shortcuts and short notices. The row table cuts
 * out the fields and each handler runs on its own, with no order needed among them. State that
 * outlives a packet is the list of repeating sounds, the blink marks, the party setting and the
 * pending item-use flag. Small tables map notice and result codes to a message and a colour, and
 * codes they do not hold are ignored.
 */
#include "mode/game/gamemode.h"

#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/gameobject.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// The name starts at byte 2, so the position byte follows at 2 + 64 = 66; with the 16-byte name it
// is at 18.
constexpr std::size_t kSoundMarkCutInNameBytes = 64;
constexpr std::size_t kSoundMarkCutInNameBytesV1 = 16;
constexpr std::uint8_t kSoundMarkCutInClose = 255;
constexpr int kSoundMarkNumberInputWnd = 56;
constexpr int kSoundMarkNumberInputMsg = 28;
constexpr std::int32_t kSoundMarkRemoveKind = 2;
// Sets the top byte of a mark's colour: 0x0000FF00 becomes 0xFF00FF00.
constexpr std::uint32_t kSoundMarkOpaque = 0xFF000000;
constexpr int kSoundMarkPartySettingWnd = 53;
constexpr int kSoundMarkRedrawMsg = 60;
constexpr int kSoundMarkPartyMsg = 291;
constexpr int kSoundMarkExpShareMsg = 292;
constexpr int kSoundMarkEachMsg = 287;
constexpr int kSoundMarkEvenMsg = 288;
constexpr int kSoundMarkEvenShareMsg = 373;
constexpr std::uint32_t kSoundMarkYellow = 0x00FFFF;
constexpr std::uint32_t kSoundMarkRed = 0x0000FF;
constexpr std::uint32_t kSoundMarkCyan = 0xFFFF00;
constexpr int kSoundMarkPartyKind = 11;
constexpr int kSoundMarkQuitRefusedMsg = 502;
constexpr int kSoundMarkPointThanksMsg = 387;

const SGamePacketRow kSoundMarkRows[] = {
    { 0x01D3, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvSound(p.Name(2), p.U8(26), p.I32(27), p.U32(31));
      }> },
    { 0x01B3, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvCutInImage(p.Text(2, kSoundMarkCutInNameBytes), p.U8(66));
      }> },
    { 0x0145, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvCutInImageV1(p.Text(2, kSoundMarkCutInNameBytesV1), p.U8(18));
      }> },
    { 0x0142, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvNumberInput(p.U32(2)); }> },
    { 0x0144, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          // Bytes 2 to 5 are not passed on; the fields used begin with the kind at 6.
          mode.OnRecvMinimapMark(p.I32(6), p.I32(10), p.I32(14), p.U8(18), p.U32(19));
      }> },
    { 0x0192, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvCellTypeChange(p.I16(2), p.I16(4), p.I16(6));
      }> },
    { 0x0101, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyExpSetting(p.I32(2)); }> },
    { 0x018B, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuitAnswer(p.I16(2)); }> },
    { 0x0B20, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvShortcutList(p); }> },
    { 0x0189, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvActionNotice(p.I16(2)); }> },
    { 0x014A, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvPointGiveResult(p.I32(2)); }> },
    { 0x014B, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvPointGiven(p.U8(2), p.Name(3)); }> },
};

// The lines of the action notices: message and colour by code.
struct SSoundMarkNotice {
    std::int16_t code;
    int msgId;
    std::uint32_t color;
};
constexpr SSoundMarkNotice kSoundMarkNotices[] = {
    { 0, 500, kSoundMarkRed },
    { 1, 501, kSoundMarkCyan },
    { 2, 1334, kSoundMarkCyan },
    { 3, 1335, kSoundMarkCyan },
};
// The one notice code that also clears the pending item use.
constexpr std::int16_t kSoundMarkItemUseNotice = 3;

// The answers to the own point request: message and colour by result.
struct SSoundMarkPointResult {
    std::int32_t result;
    int msgId;
    std::uint32_t color;
};
// The values between 0 and 3 have no row, so they produce no line.
constexpr SSoundMarkPointResult kSoundMarkPointResults[] = {
    { 0, 854, kSoundMarkCyan },
    { 3, 830, kSoundMarkYellow },
    { 4, 833, kSoundMarkYellow },
};

} // namespace

std::span<const SGamePacketRow> SoundMarkPacketRows()
{
    return kSoundMarkRows;
}

// Action 0 plays a sound once, placed relative to the player. Action 1 plays it now and keeps it
// in the list of repeating sounds. Action 2 takes it off that list by name; other actions do
// nothing.
void CGameMode::OnRecvSound(const std::string& name, std::uint8_t action, std::int32_t intervalMs, std::uint32_t actorId)
{
    switch (action) {
    case 0: {
        SWaveRequest request { name };
        const CGameObject* player = m_world ? m_world->Player() : nullptr;
        const CGameObject* actor = m_world ? m_world->GetGameActorByAID(actorId) : nullptr;
        // Without a world, a player or the actor, the request keeps its default offsets and the
        // sound still plays.
        if (player && actor) {
            const std::array<float, 3> from = player->Position();
            const std::array<float, 3> at = actor->Position();
            // The offset is player minus actor: a player at x = 100 and an actor at x = 80 give
            // 20. Height, index 1, is left out.
            request.x = from[0] - at[0];
            request.z = from[2] - at[2];
        }
        playSkillWave(request);
        break;
    }
    case 1: {
        // An interval below 0 is due at once, as 0 is; the per-frame player then plays it
        // once a frame.
        const auto interval = static_cast<std::uint32_t>(std::max(intervalMs, 0));
        STimedSound sound { name, actorId, interval, {} };
        // The timer starts with a full interval to wait, because the first play happens below and
        // not through the timer.
        sound.nextPlay.Start(plat::Ms32(), interval);
        // New sounds go to the back, so the front one is the oldest. Dropping it keeps the list
        // from growing past kMaxTimedSounds.
        if (m_timedSounds.size() >= kMaxTimedSounds) {
            m_timedSounds.erase(m_timedSounds.begin());
        }
        m_timedSounds.push_back(std::move(sound));
        // Uses the parameter and not the entry, whose string has been moved into the list by now.
        playSkillWave(SWaveRequest { name });
        break;
    }
    case 2: {
        // Matches by wave name alone and erases the first entry found; a name not in the list
        // changes nothing.
        const auto it = std::ranges::find(m_timedSounds, name, &STimedSound::waveName);
        if (it != m_timedSounds.end()) {
            m_timedSounds.erase(it);
        }
        break;
    }
    default:
        break;
    }
}

void CGameMode::OnRecvCutInImage(const std::string& name, std::uint8_t position)
{
    // The close value 255 is sent on as -1, other positions as they are. The name travels as a raw
    // pointer that is good only while the caller's string lives.
    SendMsg(GMSG_SHOW_ILLUST, reinterpret_cast<std::intptr_t>(name.c_str()),
        position == kSoundMarkCutInClose ? -1 : position);
}

void CGameMode::OnRecvCutInImageV1(const std::string& name, std::uint8_t position)
{
    // Only the width of the name field differs, so 255 closes the image here too.
    OnRecvCutInImage(name, position);
}

// Opens the input window only for an actor the world knows; the actor's id then goes to the window
// by message, once the window has been made.
void CGameMode::OnRecvNumberInput(std::uint32_t npcId)
{
    if (!m_world || !m_world->GetGameActorByAID(npcId)) {
        return;
    }
    if (m_host.MakeWindow(kSoundMarkNumberInputWnd)) {
        m_host.SendWindowMsg(kSoundMarkNumberInputWnd, kSoundMarkNumberInputMsg, static_cast<std::intptr_t>(npcId));
    }
}

// Marks are told apart by markId. Kind 2 removes one; any other kind is passed on with position
// and colour.
void CGameMode::OnRecvMinimapMark(
    std::int32_t kind, std::int32_t x, std::int32_t y, std::uint8_t markId, std::uint32_t color)
{
    if (kind == kSoundMarkRemoveKind) {
        RemoveBlinkMark(markId);
        return;
    }
    SetBlinkMark(markId, x, y, kind, color | kSoundMarkOpaque);
}

void CGameMode::OnRecvCellTypeChange(std::int16_t x, std::int16_t y, std::int16_t type)
{
    // A cell outside the map has no meaning; the world refuses it.
    if (m_world) {
        m_world->SetCellType(x, y, type);
    }
}

// Builds "party - topic : value", with the note in brackets when there is one. A noteMsg of 0
// means no note.
void CGameMode::ShowPartySettingLine(int topicMsg, int valueMsg, int noteMsg)
{
    const SMsgArg args[] = { GetMsgString(kSoundMarkPartyMsg), GetMsgString(topicMsg), GetMsgString(valueMsg),
        noteMsg != 0 ? GetMsgString(noteMsg) : "" };
    // The shorter format has three places, so it gets only the first three arguments and the empty
    // fourth is left off.
    const std::string line = noteMsg != 0 ? FormatMsgText("%s - %s : %s(%s)", args)
                                          : FormatMsgText("%s - %s : %s", std::span(args, 3));
    m_host.AddChatLineOfKind(line, kSoundMarkYellow, kSoundMarkPartyKind);
}

// Settings 0 and 1 share one line layout and 2 has its own message. Any other value is stored
// without a settings line.
void CGameMode::OnRecvPartyExpSetting(std::int32_t setting)
{
    // Stored before the window is told to redraw, so a redraw that reads the setting finds the new
    // value.
    g_clientState.m_partySettings[0] = setting;
    if (m_host.HasWindow(kSoundMarkPartySettingWnd)) {
        m_host.SendWindowMsg(kSoundMarkPartySettingWnd, kSoundMarkRedrawMsg);
    }
    m_host.SendManagerMsg(kChatShowMsg);
    if (setting == 0 || setting == 1) {
        ShowPartySettingLine(kSoundMarkExpShareMsg, setting == 0 ? kSoundMarkEachMsg : kSoundMarkEvenMsg);
    } else if (setting == 2) {
        m_host.AddChatLineOfKind(FormatMsg(kSoundMarkEvenShareMsg, GetMsgString(kSoundMarkExpShareMsg),
                                     GetMsgString(kSoundMarkEvenMsg)),
            kSoundMarkYellow, kSoundMarkPartyKind);
    }
}

// Result 0 closes the connection first and then quits the mode. Result 1 only shows the refusal,
// and the game goes on; other results are ignored.
void CGameMode::OnRecvQuitAnswer(std::int16_t result)
{
    if (result == 0) {
        m_host.Connection().Disconnect();
        SendMsg(MM_QUIT);
    } else if (result == 1) {
        m_host.AddChatLineOfKind(GetMsgString(kSoundMarkQuitRefusedMsg), kSoundMarkRed, 0);
    }
}

void CGameMode::OnRecvShortcutList(const CPacketView& packet)
{
    // Copies the block that starts at byte 5 into a local array; the span passed below points at
    // that copy and is good only for the call.
    const std::array<std::uint8_t, kShortcutListBytes> data = packet.Array<kShortcutListBytes>(5);
    ApplyShortcutList(packet.I8(2), std::span<const std::uint8_t, kShortcutListBytes>(data), packet.U16(3));
}

void CGameMode::OnRecvActionNotice(std::int16_t code)
{
    // Searched by code, so the order of the rows does not matter. An unknown code returns before
    // any state is touched.
    const auto notice = std::ranges::find(kSoundMarkNotices, code, &SSoundMarkNotice::code);
    if (notice == std::end(kSoundMarkNotices)) {
        return;
    }
    if (code == kSoundMarkItemUseNotice) {
        itemUsePending = 0;
    }
    const std::string text = GetMsgString(notice->msgId);
    m_host.AddChatLineOfKind(text, notice->color, 0);
    // The same text goes to both chat outputs.
    m_host.AddSecondChatLine(text, notice->color);
}

void CGameMode::OnRecvPointGiveResult(std::int32_t result)
{
    const auto answer = std::ranges::find(kSoundMarkPointResults, result, &SSoundMarkPointResult::result);
    if (answer != std::end(kSoundMarkPointResults)) {
        m_host.AddChatLineOfKind(GetMsgString(answer->msgId), answer->color, 0);
    }
}

// Only kind 0 gives a thank-you line with the name; other kinds are ignored.
void CGameMode::OnRecvPointGiven(std::uint8_t kind, const std::string& name)
{
    if (kind == 0) {
        m_host.AddChatLineOfKind(FormatMsg(kSoundMarkPointThanksMsg, name), kSoundMarkCyan, 0);
    }
}
