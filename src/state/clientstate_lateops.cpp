// Adoption, the low hit point warning, the held skill key, the names item links wait for, the
// self-feeding switches, the own job, the rank list display and the merchant mirror list.
#include "state/clientstate.h"

#include "appbase/schedule.h"
#include "appbase/timescheduler.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"
#include "state/clientstatehooks.h"
#include "state/inventoryindex.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// CanAdopt allows both limits themselves: an adopter of level 70 and an adoptee of level 50 pass,
// while 69 and 51 are refused.
constexpr int kMinAdopterLevel = 70;
constexpr int kMaxAdopteeLevel = 50;
constexpr std::uint32_t kLowHpWarningMs = 5000;
constexpr int kHeldSkillUsesKey = 2;
constexpr std::uint16_t kReleaseSkillPacket = 0x0B11;
constexpr std::uint16_t kHeldSkillId = 2036;
constexpr std::uint16_t kAutoFeedPacket = 0x02D8;
constexpr std::uint32_t kPetFeedSetting = 2;
constexpr std::uint32_t kHomunFeedSetting = 3;
// Two bytes of packet id, four of setting and four of flag make ten. It is also the shortest
// length SendAutoFeedSetting accepts, because its last PutLe writes up to index 9.
constexpr std::size_t kAutoFeedBytes = 10;
constexpr int kHomunFeedOnMsg = 3282;
constexpr int kHomunFeedOffMsg = 3283;
constexpr int kPetFeedOnMsg = 2579;
constexpr int kPetFeedOffMsg = 2580;
constexpr int kFeedChatKind = 1;
constexpr std::uint32_t kFeedChatColor = 0x64FFFF;
constexpr int kNameResolvedMsg = 154;
constexpr int kSkillListUpdateMsg = 60;

// Writes the low `bytes` bytes of value, lowest first, so 0x0B11 over two bytes becomes 11 0B. It
// neither grows the vector nor checks the range: the caller must have sized `out` to at least at +
// bytes.
void PutLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Without a sendPacket hook the bytes are dropped silently, so callers get no sign that nothing
// went out.
void Send(std::span<const std::uint8_t> bytes)
{
    if (ClientStateHooks().sendPacket) {
        ClientStateHooks().sendPacket(bytes);
    }
}

void FeedChatLine(int msgId)
{
    if (ClientStateHooks().addChatLine) {
        ClientStateHooks().addChatLine(GetMsgString(msgId), kFeedChatKind, kFeedChatColor);
    }
}

// Packet 0x02D8 at the length the packet table gives it, zero-padded beyond its ten bytes. A
// table that gives it a variable or shorter length is not trusted: nothing is sent.
void SendAutoFeedSetting(std::uint32_t setting, std::uint8_t flag)
{
    const auto lengthOf = ClientStateHooks().packetLength;
    if (!ClientStateHooks().sendPacket || !lengthOf) {
        return;
    }
    const int length = lengthOf(kAutoFeedPacket);
    // The constant is cast to int rather than the length to size_t, so a negative length also
    // counts as too short. Compared as unsigned, -1 would become a huge number and pass.
    if (length < static_cast<int>(kAutoFeedBytes)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "auto-feed setting not sent: packet length %d\n", length);
        }
        return;
    }
    std::vector<std::uint8_t> packet(static_cast<std::size_t>(length), 0);
    PutLe(packet, 0, kAutoFeedPacket, 2);
    PutLe(packet, 2, setting, 4);
    // The one-byte flag is widened to four bytes, so offsets 7 to 9 are zero.
    PutLe(packet, 6, flag, 4);
    Send(packet);
}

} // namespace

// Checks the own character first, then the other one, who must be a known actor, a party member
// and within the level and job limits. Whatever cannot be looked up counts as a refusal.
bool CClientState::CanAdopt(int aid) const
{
    if (m_baseLevel < kMinAdopterLevel || IsScaledJob(GetDisplayJob()) || m_dispatcherValue == 0) {
        return false;
    }
    const std::optional<SActorView> actor = GetActorByAid(aid);
    if (!actor) {
        return false;
    }
    const auto nameOf = ClientStateHooks().actorName;
    // The party is searched by name, not by id, so without the actorName hook nobody can be
    // adopted.
    if (!nameOf || GetPartyMemberByName(nameOf(aid)).m_valid == 0) {
        return false;
    }
    // The job range is inclusive at both ends: 4001 and 4021 are refused, 4000 and 4022 are not
    // refused by it.
    return actor->baseLevel <= kMaxAdopteeLevel && !IsScaledJob(actor->job)
        && !(actor->job >= 4001 && actor->job <= 4021);
}

std::string CClientState::GetCurrentMapDisplayName() const
{
    // The length is bounded by the array size, so a name that fills m_mapName without a closing
    // zero is not read past its end.
    const std::size_t length = strnlen(m_mapName.data(), m_mapName.size());
    return GetMapDisplayName(std::string(m_mapName.data(), length) + ".rsw");
}

// Asking changes the state: a true answer starts a new five-second wait, so call it only when the
// warning will really be given. After a true answer, one 4999 ms later is false and one 5000 ms
// later is true. An empty m_lastLowHpWarningMs counts as due.
bool CClientState::IsLowHpWarningDue()
{
    const std::uint32_t now = plat::Ms32();
    if (m_lastLowHpWarningMs && plat::MsSince(now, *m_lastLowHpWarningMs) < kLowHpWarningMs) {
        return false;
    }
    m_lastLowHpWarningMs = now;
    return true;
}

// A key that was never set reads as 0, the same as a stored 0; FindKeyedValue tells the two apart.
// Both use find, because operator[] would add the missing key.
std::int64_t CClientState::GetKeyedValue(int key) const
{
    const auto found = m_keyedValues.find(key);
    return found != m_keyedValues.end() ? found->second : 0;
}

std::optional<std::int64_t> CClientState::FindKeyedValue(int key) const
{
    const auto found = m_keyedValues.find(key);
    return found != m_keyedValues.end() ? std::optional(found->second) : std::nullopt;
}

void CClientState::SetKeyedValue(int key, std::int64_t value)
{
    m_keyedValues[key] = value;
}

// A non-zero value under kHeldSkillUsesKey marks a skill as held. It is set to zero at the end, so
// a second call returns early and sends no second packet.
void CClientState::ReleaseHeldHotkey()
{
    if (GetKeyedValue(kHeldSkillUsesKey) == 0) {
        return;
    }
    m_heldKeyCode = 0;
    // The packet is just the id and the skill, both little-endian: 0x0B11 and 2036 (0x07F4) give
    // the bytes 11 0B F4 07.
    std::vector<std::uint8_t> packet(4);
    PutLe(packet, 0, kReleaseSkillPacket, 2);
    PutLe(packet, 2, kHeldSkillId, 2);
    Send(packet);
    SetKeyedValue(kHeldSkillUsesKey, 0);
}

// Other players' links may name any crafter, and an id the server never answers waits for good:
// a new id while kMaxPendingNameIds wait empties the list first, and the chat boxes' next
// re-layout adds the ids they still show.
void CClientState::AddPendingNameRequest(std::uint32_t charId)
{
    // An id that is already waiting does not empty a full list, since inserting it again would not
    // make the list longer.
    if (m_pendingNameIds.size() >= kMaxPendingNameIds && !m_pendingNameIds.contains(charId)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "quenmark: %zu crafters wait for their names; the list starts over\n",
                kMaxPendingNameIds);
        }
        m_pendingNameIds.clear();
    }
    m_pendingNameIds.insert(charId);
}

// Acts only on a non-empty name for an id that is waiting, and only while the chat window exists.
// In the other cases the id stays in the list, so a later answer can still resolve it.
void CClientState::ResolvePendingName(std::uint32_t charId, std::string_view name)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    if (name.empty() || !hooks.hasChatWnd || !hooks.hasChatWnd() || !m_pendingNameIds.contains(charId)) {
        return;
    }
    if (hooks.sendChatWndTextMsg) {
        hooks.sendChatWndTextMsg(kNameResolvedMsg, name);
    }
    if (hooks.sendWindowMgrTextMsg) {
        hooks.sendWindowMgrTextMsg(kNameResolvedMsg, name);
    }
    m_pendingNameIds.erase(charId);
}

// Only 1 means on; every other value is stored as off and announced as off.
void CClientState::SetHomunAutoFeed(std::uint8_t flag)
{
    m_homunAutoFeed = flag == 1 ? 1 : 0;
    FeedChatLine(flag == 1 ? kHomunFeedOnMsg : kHomunFeedOffMsg);
}

// Stores the flag like SetHomunAutoFeed, but a value other than 0 or 1 prints no chat line: 2
// switches feeding off silently.
void CClientState::SetPetAutoFeed(std::uint8_t flag)
{
    m_petAutoFeed = flag == 1 ? 1 : 0;
    if (flag == 1) {
        FeedChatLine(kPetFeedOnMsg);
    } else if (flag == 0) {
        FeedChatLine(kPetFeedOffMsg);
    }
}

// Only asks the server; m_homunAutoFeed and the chat line change in SetHomunAutoFeed.
void CClientState::SendHomunAutoFeed(std::uint8_t flag)
{
    SendAutoFeedSetting(kHomunFeedSetting, flag);
}

void CClientState::SendPetAutoFeedSetting(std::uint8_t flag)
{
    SendAutoFeedSetting(kPetFeedSetting, flag);
}

// The job is stored before the refreshes, so what they rebuild can already use the new one.
void CClientState::SetOwnJob(int job)
{
    m_job = job;
    RefreshItemWnd();
    BuildSkillTreeView();
    const SClientStateHooks& hooks = ClientStateHooks();
    if (hooks.notifyWindow) {
        hooks.notifyWindow(EStateWindow::SkillList, kSkillListUpdateMsg, 0);
    }
    if (hooks.basicInfoWndOpen && hooks.basicInfoWndOpen() && hooks.invalidateBasicInfoWnd) {
        hooks.invalidateBasicInfoWnd();
    }
}

// Flag 1 adds a schedule unless one is still waiting, flag 0 deactivates the waiting one, and
// other flags do nothing.
void CClientState::SetRankingSchedule(std::uint8_t flag, std::span<const std::uint8_t, kRankingRecordBytes> record)
{
    if (!g_TimeScheduler) {
        return;
    }
    // Id 0 means that none has been added yet. An id the scheduler no longer finds gives null too,
    // which lets flag 1 add a new schedule.
    CSchedule* waiting = m_rankingScheduleId != 0 ? g_TimeScheduler->FindSchedule(m_rankingScheduleId) : nullptr;
    if (flag == 0) {
        if (waiting) {
            waiting->SetActive(false);
        }
        return;
    }
    if (flag != 1 || waiting || !ClientStateHooks().makeRankingSchedule) {
        return;
    }
    std::unique_ptr<CSchedule> schedule = ClientStateHooks().makeRankingSchedule(plat::UnixTime(), record);
    if (schedule) {
        // The id must be read before the move, which leaves `schedule` null.
        m_rankingScheduleId = schedule->GetId();
        g_TimeScheduler->AddSchedule(std::move(schedule));
    }
}

// Replaces the whole list with copies of the inventory items, in the order of the indexes given.
// An index without an item is skipped, so the list can be shorter than the input, and a repeated
// index is listed twice.
void CClientState::SetMirrorItemList(std::span<const std::uint16_t> indexes)
{
    m_mirrorItemList.clear();
    const CInventoryIndex inventory(m_itemList);
    for (const std::uint16_t index : indexes) {
        if (const SItemInfo* item = inventory.Find(index)) {
            m_mirrorItemList.push_back(*item);
        }
    }
}
