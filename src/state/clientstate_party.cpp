/*
 * Keeps the party and friend lists, and beside them the window positions, skill records and a
 * plain list of ids. Both member lists share the same helpers: an entry is looked up by a match
 * function, then replaced in place or appended, and coloured by its position. Party entries are
 * matched by name when added and mostly by account id when updated, friends by m_gid. Adding or
 * removing a party member also starts or ends a marker effect on its actor through the client
 * hooks, which have to be set and in game mode. Look-ups return copies, so changing a result does
 * not change the list.
 */
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr int kEndEffectMsg = 109;
constexpr int kWhisperModeMsg = 11;

// The match keeps only a view of the name, so the string behind it must outlive the search. Names
// are compared exactly, case included.
auto ByName(std::string_view name)
{
    return [name](const SMemberInfo& member) { return member.m_name == name; };
}

auto ByAid(int aid)
{
    return [aid](const SMemberInfo& member) { return member.m_aid == aid; };
}

// Without a match the result is a default-made member, so callers have to recognise an empty
// result by its fields.
template <typename Match> SMemberInfo CopyOf(const std::list<SMemberInfo>& list, Match match)
{
    auto it = FindIn(list, match);
    return it != list.end() ? *it : SMemberInfo {};
}

SMemberInfo At(const std::list<SMemberInfo>& list, int n)
{
    // Checked before std::next, which must not be moved past the end of a list or back before its
    // start.
    if (n < 0 || n >= static_cast<int>(list.size())) {
        return {};
    }
    return *std::next(list.begin(), n);
}

bool HasGameMode()
{
    return ClientStateHooks().hasGameMode && ClientStateHooks().hasGameMode();
}

// Ends the party marker on the member's actor when it carries one; the actor takes the id of
// the effect to end from the first value.
void EndPartyMarker(const SMemberInfo& member)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    if (hooks.anyActorHasEffect && hooks.anyActorHasEffect(member.m_aid, CClientState::kPartyMarkerEffect)
        && hooks.sendActorMsg) {
        hooks.sendActorMsg(member.m_aid, kEndEffectMsg, CClientState::kPartyMarkerEffect, 0, 0);
    }
}

void StartPartyMarker(const SMemberInfo& member)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    // Markers need a running game mode and a world with actors; otherwise the member is listed
    // without one.
    if (!HasGameMode() || !hooks.worldHasActors || !hooks.worldHasActors() || !hooks.gameActorEffect) {
        return;
    }
    // Launched only when the actor reports no such effect, so a second marker is not stacked on
    // the first.
    if (hooks.gameActorEffect(member.m_aid, CClientState::kPartyMarkerEffect) == 0 && hooks.launchActorEffect) {
        hooks.launchActorEffect(member.m_aid, CClientState::kPartyMarkerEffect);
    }
}

// Copies the member over the first entry matching, coloured by that entry's position, or
// appends it coloured by the new position. Gives whether it was appended.
template <typename Match> bool AddOrReplace(std::list<SMemberInfo>& list, SMemberInfo& member, Match match)
{
    auto it = FindIn(list, match);
    // Without a match the iterator is the end, and the distance equals the list size, which is the
    // position the new entry will get: the fourth member gets position 3. It must be taken before
    // the append, and the colour is also set in the caller's object.
    member.m_color = CClientState::GetPartyColor(static_cast<int>(std::distance(list.begin(), it)));
    if (it != list.end()) {
        *it = member;
        return false;
    }
    list.push_back(member);
    return true;
}

// A map name of the ground file's form, "<name>.gat" (ASCII case ignored) with a name of at
// least one byte. Other names are kept as they came, never cut by a fixed count.
bool EndsWithGat(std::string_view mapName)
{
    constexpr std::string_view kGat = ".gat";
    // Equal length is refused too, because ".gat" alone has no name before it.
    if (mapName.size() <= kGat.size()) {
        return false;
    }
    const std::string_view tail = mapName.substr(mapName.size() - kGat.size());
    // Only the map name's letters are lowered, since the suffix compared with is already in lower
    // case.
    return std::equal(tail.begin(), tail.end(), kGat.begin(),
        [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

} // namespace

std::uint32_t CClientState::GetPartyColor(int position)
{
    static constexpr std::uint32_t kColors[]
        = { 0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800, 0xFF780078, 0xFF783200, 0xFF787878,
              0xFF000078, 0xFF003232, 0xFF320000, 0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000 };
    // The table covers positions 0 to 15; any other position shares one dark grey, so longer lists
    // need no further check.
    if (position < 0 || position >= static_cast<int>(std::size(kColors))) {
        return 0xFF323232;
    }
    return kColors[position];
}

void CClientState::AddPartyMember(SMemberInfo& member)
{
    if (EndsWithGat(member.m_mapName)) {
        // Replaces the last three letters and keeps the dot: "town.gat" becomes "town.rsw". This
        // happens before the member can be refused, so the caller's object is changed in either
        // case.
        member.m_mapName.replace(member.m_mapName.size() - 3, 3, "rsw");
    }
    if (RefusesNew(m_partyList, kMaxPartyMembers, ByName(member.m_name))) {
        return;
    }
    // Only a newly appended member starts a marker; an update of a known name leaves the actor
    // alone.
    if (AddOrReplace(m_partyList, member, ByName(member.m_name))) {
        StartPartyMarker(member);
    }
}

// Outside game mode the entry stays in the list, unlike in ClearPartyList, which empties the list
// in any case.
void CClientState::RemovePartyMemberByName(std::string_view name)
{
    if (!HasGameMode()) {
        return;
    }
    auto it = FindIn(m_partyList, ByName(name));
    if (it != m_partyList.end()) {
        // Must come before the erase, which destroys the entry whose account id is needed here.
        EndPartyMarker(*it);
        m_partyList.erase(it);
    }
}

void CClientState::ClearPartyList()
{
    if (HasGameMode()) {
        for (const SMemberInfo& member : m_partyList) {
            EndPartyMarker(member);
        }
    }
    m_partyList.clear();
    m_isPartyLeader = 0;
    m_partyName.clear();
}

int CClientState::GetPartyMemberCount() const
{
    return static_cast<int>(m_partyList.size());
}

int CClientState::GetOnlinePartyMemberCount() const
{
    return static_cast<int>(std::count_if(
        m_partyList.begin(), m_partyList.end(), [](const SMemberInfo& member) { return member.m_isOffline == 0; }));
}

SMemberInfo CClientState::GetPartyMemberAt(int n) const
{
    return At(m_partyList, n);
}
SMemberInfo CClientState::GetPartyMemberByAid(int aid) const
{
    return CopyOf(m_partyList, ByAid(aid));
}
SMemberInfo CClientState::GetPartyMemberByName(std::string_view name) const
{
    return CopyOf(m_partyList, ByName(name));
}

// An unknown name gives the id of a default-made member.
int CClientState::GetPartyMemberAidByName(std::string_view name) const
{
    return CopyOf(m_partyList, ByName(name)).m_aid;
}

void CClientState::SetPartyMemberRole(int aid, int role)
{
    auto it = FindIn(m_partyList, ByAid(aid));
    if (it != m_partyList.end()) {
        it->m_role = role;
    }
}

void CClientState::SetPartyMemberPos(int aid, int x, int y)
{
    auto it = FindIn(m_partyList, ByAid(aid));
    if (it != m_partyList.end()) {
        // Coordinates are kept in 16 bits, so the int arguments must fit that range.
        it->m_mapX = static_cast<std::int16_t>(x);
        it->m_mapY = static_cast<std::int16_t>(y);
    }
}

void CClientState::SetPartyMemberState(int aid, int state)
{
    auto it = FindIn(m_partyList, ByAid(aid));
    if (it != m_partyList.end()) {
        it->m_state = state;
    }
}

void CClientState::AddFriend(SMemberInfo& member)
{
    const int gid = member.m_gid;
    // The id is captured by value, so the match does not depend on the member that AddOrReplace
    // modifies.
    const auto sameGid = [gid](const SMemberInfo& entry) { return entry.m_gid == gid; };
    if (RefusesNew(m_friendList, kMaxFriends, sameGid)) {
        return;
    }
    AddOrReplace(m_friendList, member, sameGid);
}

int CClientState::RemoveFriendByGid(int gid)
{
    auto it = FindIn(m_friendList, [gid](const SMemberInfo& entry) { return entry.m_gid == gid; });
    if (it == m_friendList.end()) {
        return 0;
    }
    m_friendList.erase(it);
    return 1;
}

void CClientState::ClearFriendList()
{
    m_friendList.clear();
}
int CClientState::GetFriendCount() const
{
    return static_cast<int>(m_friendList.size());
}
SMemberInfo CClientState::GetFriendAt(int n) const
{
    return At(m_friendList, n);
}

void CClientState::SendGreetingToFriends(const char* text)
{
    // A null text gives "(Hi) *^_^*"; adding a null pointer to a std::string would be undefined.
    const std::string greeting = std::string("(Hi) ") + (text ? text : "*^_^*");
    const SClientStateHooks& hooks = ClientStateHooks();
    for (const SMemberInfo& member : m_friendList) {
        // The text is set anew for each friend, because the message sent next carries only the
        // name.
        if (hooks.setChatText) {
            hooks.setChatText(greeting);
        }
        if (hooks.sendModeTextMsg) {
            hooks.sendModeTextMsg(kWhisperModeMsg, member.m_name);
        }
        // Raised once per friend, whether or not the hooks are set, and stops at the limit.
        if (m_play.whisperEchoes < kMaxPendingWhispers) {
            ++m_play.whisperEchoes;
        }
    }
}

SWindowPos CClientState::FindWindowPos(int key) const
{
    auto it = FindIn(m_windowPosList, [key](const SWindowPos& entry) { return entry.m_key == key; });
    return it != m_windowPosList.end() ? *it : SWindowPos {};
}

void CClientState::ClearWindowPosList()
{
    m_windowPosList.clear();
}

bool CClientState::AddOrUpdateSkillInfo(const SSkillInfo& record)
{
    auto it
        = FindIn(m_skillInfoList, [&record](const SSkillInfo& entry) { return entry.m_skillId == record.m_skillId; });
    if (it == m_skillInfoList.end()) {
        m_skillInfoList.push_back(record);
        return true;
    }
    // Only these fields are taken over; whatever else the stored entry holds is kept. The result
    // is true only for a new skill.
    it->m_skillId = record.m_skillId;
    it->m_level = record.m_level;
    it->m_spCost = record.m_spCost;
    it->m_upgradable = record.m_upgradable;
    return false;
}

void CClientState::NoteSkillRange(const SSkillEntry& record)
{
    if (record.m_value == 0) {
        return;
    }
    for (const std::list<SSkillInfo>& list : m_skillTreeLists) {
        auto it = FindIn(list, [&record](const SSkillInfo& entry) { return entry.m_skillId == record.m_skillId; });
        if (it == list.end()) {
            continue;
        }
        // With level 5 and a value of 9, the pair 5 and 9 is stored and the flag set; a value of 5
        // or less stores nothing.
        if (it->m_level < record.m_value) {
            m_skillRangeMap[record.m_skillId] = { it->m_level, record.m_value };
            m_skillRangeFlags[record.m_skillId] = 1;
        }
        // The first list holding the skill decides, even when nothing was stored; later lists are
        // not searched.
        return;
    }
}

void CClientState::AddId(int id)
{
    m_idList.push_back(id);
}

// Removes only the first match, while AddId accepts duplicates: 7, 8, 7 without 7 leaves 8, 7.
void CClientState::RemoveId(int id)
{
    auto it = std::find(m_idList.begin(), m_idList.end(), id);
    if (it != m_idList.end()) {
        m_idList.erase(it);
    }
}

void CClientState::ClearIdList()
{
    m_idList.clear();
}
