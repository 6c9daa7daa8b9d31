/*
 * Keeps the own guild's record in step with what the server reports: lists of members, relations,
 * positions and expelled characters are edited in place, mostly by finding the first entry with a
 * matching id. Position titles live in a map by position id and are copied into the members, so
 * they have to be filled in again after names change. Changes reach the world's actors and the
 * open guild pages through the optional hooks, and several adding operations leave the refresh
 * out.
 */
#include "gamedata/guildinfo.h"

#include "gamedata/guildhooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"

#include <algorithm>

CGuildInfo g_GuildInfo;

namespace {

// The player-name dictionary's text for a name it does not hold yet.
constexpr int kMsgNameless = 581;

void RefreshGuildWnds()
{
    if (GuildHooks().refreshGuildWnds) {
        GuildHooks().refreshGuildWnds();
    }
}

void SetActorGuildId(int charId, int guildId)
{
    if (GuildHooks().setActorGuildIdByCharId) {
        GuildHooks().setActorGuildIdByCharId(charId, guildId);
    }
}

// Answers the end iterator when nothing matches, so callers compare with end() before they use the
// result.
template <class List, class Pred> auto FindFirst(List& list, Pred pred)
{
    return std::find_if(list.begin(), list.end(), pred);
}

auto ByCharId(int charId)
{
    return [charId](const auto& entry) { return entry.charId == charId; };
}

} // namespace

// Runs for g_GuildInfo during static initialization. The hook record starts with constant null
// pointers, so Clear finds no hook to call then, whichever of the two objects comes first.
CGuildInfo::CGuildInfo()
{
    Clear();
}

void CGuildInfo::Clear()
{
    m_guildId = 0;
    if (GuildHooks().clearOwnActorGuildId) {
        GuildHooks().clearOwnActorGuildId();
    }
    m_inviteRight = 0;
    m_expelRight = 0;
    m_isMaster = 0;
    // -1 has every bit set, so it must be told apart from a real access mask before single bits
    // are tested.
    m_pageAccess = -1;
    m_requestFlags.fill(0);
    m_guildName.clear();
    m_masterName.clear();
    m_noticeSubject.clear();
    m_noticeText.clear();
    m_level = 0;
    m_memberCount = 0;
    m_maxMemberCount = 0;
    m_averageLevel = 0;
    m_managedTerritory.clear();
    m_exp = 0;
    m_nextLevelExp = 0;
    m_guildValues.fill(0);
    m_positions.clear();
    m_members.clear();
    m_relations.clear();
    m_expelled.clear();
    m_ranking.clear();
    m_positionNames.clear();
    // Prepared edits that were not sent yet are lost with the guild they belong to.
    m_pendingMemberPositions.clear();
    m_pendingPositions.clear();
    m_agitIds.clear();
}

void CGuildInfo::ClearMembers()
{
    m_members.clear();
}

bool CGuildInfo::AddMember(const SGuildMemberInfo& member)
{
    if (m_members.size() >= kMaxGuildMembers) {
        return false;
    }
    m_members.push_back(member);
    // The actor takes the guild id held at this moment, so m_guildId has to be set before the
    // members are added; after Clear it would be 0.
    SetActorGuildId(member.charId, m_guildId);
    return true;
}

// Needs the whole member list, since each share depends on the total: tributed exp of 300 and 100
// gives 75 and 25 percent. Call it again after members, their exp or the position names change.
void CGuildInfo::UpdateMemberShares()
{
    // Summed as a double because the sum of many int values could overflow an int.
    double total = 0.0;
    for (const SGuildMemberInfo& member : m_members) {
        total += member.tributedExp;
    }
    for (SGuildMemberInfo& member : m_members) {
        // A guild that gave nothing has total 0; everyone then gets 0 percent instead of a
        // division by zero.
        member.contribution
            = total == 0.0 ? 0.0f : static_cast<float>(member.tributedExp) * 100.0f / static_cast<float>(total);
        member.positionTitle = PositionTitle(member.positionId);
    }
}

bool CGuildInfo::RemoveMember(int charId)
{
    // Done before the search, so the actor loses its guild id even when the character is not in
    // the list.
    SetActorGuildId(charId, 0);
    const auto found = FindFirst(m_members, ByCharId(charId));
    if (found == m_members.end()) {
        return false;
    }
    m_members.erase(found);
    RefreshGuildWnds();
    return true;
}

bool CGuildInfo::RemoveMemberByName(std::string_view name)
{
    // Only the list entry goes; unlike RemoveMember, this does not touch the guild id of the
    // actor.
    const auto found = FindFirst(m_members, [name](const SGuildMemberInfo& member) { return member.name == name; });
    if (found == m_members.end()) {
        return false;
    }
    m_members.erase(found);
    RefreshGuildWnds();
    return true;
}

void CGuildInfo::SetMemberPosition(int accountId, int charId, int positionId)
{
    const auto found = FindFirst(m_members,
        [&](const SGuildMemberInfo& member) { return member.accountId == accountId && member.charId == charId; });
    if (found != m_members.end()) {
        found->positionId = positionId;
        // The title is a copy, so a later SetPositionName does not show in this member until the
        // title is filled again.
        found->positionTitle = PositionTitle(positionId);
    }
}

void CGuildInfo::SetMasterCharId(int charId)
{
    m_masterCharId = charId;
    // Compared once, here: the own character id must be known by now, and a later change of it
    // does not update m_isMaster.
    m_isMaster = charId == GuildOwnCharId() ? 1 : 0;
}

void CGuildInfo::UpdateMemberState(int state, int charId, std::int16_t sex, std::int16_t head, std::int16_t headPalette)
{
    const auto found = FindFirst(m_members, ByCharId(charId));
    if (found != m_members.end()) {
        found->sex = sex;
        found->head = head;
        found->headPalette = headPalette;
        found->onlineState = state;
    }
    // Counting afresh, rather than adding or subtracting one, keeps the number right when the same
    // state arrives twice.
    RecountOnline();
    RefreshGuildWnds();
}

void CGuildInfo::SetMemberStateByAccount(int accountId, int state)
{
    // An account stands for its first listed member here; further members with the same account id
    // keep their state.
    const auto found
        = FindFirst(m_members, [accountId](const SGuildMemberInfo& member) { return member.accountId == accountId; });
    if (found != m_members.end()) {
        found->onlineState = state;
    }
    RecountOnline();
    RefreshGuildWnds();
}

// Any nonzero state counts as online. Within this class only the two state updates call it, so
// adding or removing a member leaves the count as it was.
void CGuildInfo::RecountOnline()
{
    m_onlineMemberCount = static_cast<int>(std::count_if(
        m_members.begin(), m_members.end(), [](const SGuildMemberInfo& m) { return m.onlineState != 0; }));
}

void CGuildInfo::AddExpelledMember(const SGuildBanInfo& banned)
{
    if (m_expelled.size() >= kMaxGuildExpelled) {
        m_expelled.pop_front();
    }
    m_expelled.push_back(banned);
    RefreshGuildWnds();
}

bool CGuildInfo::AddRelation(SGuildRelationInfo relation)
{
    // Neither outcome refreshes the pages, unlike RemoveRelation.
    if (m_relations.size() >= kMaxGuildRelations) {
        return false;
    }
    m_relations.push_back(std::move(relation));
    return true;
}

void CGuildInfo::RemoveRelation(int guildId, int relation)
{
    // Both values have to match because one guild id may be listed under more than one relation.
    const auto found = FindFirst(m_relations,
        [&](const SGuildRelationInfo& entry) { return entry.guildId == guildId && entry.relation == relation; });
    if (found == m_relations.end()) {
        return;
    }
    m_relations.erase(found);
    RefreshGuildWnds();
}

int CGuildInfo::CountRelations(int relation) const
{
    return static_cast<int>(std::count_if(m_relations.begin(), m_relations.end(),
        [relation](const SGuildRelationInfo& entry) { return entry.relation == relation; }));
}

bool CGuildInfo::IsAlliedGuild(int guildId) const
{
    return std::any_of(m_relations.begin(), m_relations.end(), [guildId](const SGuildRelationInfo& entry) {
        return entry.guildId == guildId && entry.relation == kRelationAllied;
    });
}

void CGuildInfo::UpdatePosition(SGuildPositionInfo position)
{
    // A position id that is not listed is ignored, not appended. The title map is separate and
    // stays unchanged.
    const auto found = FindFirst(
        m_positions, [&](const SGuildPositionInfo& entry) { return entry.positionId == position.positionId; });
    if (found != m_positions.end()) {
        *found = std::move(position);
    }
}

// Not a plain look-up: a miss stores an empty title, which reserves the id's place.
// SetPositionName can then still fill it when the map has become full.
std::string CGuildInfo::PositionTitle(int positionId)
{
    if (const auto found = m_positionNames.find(positionId); found != m_positionNames.end()) {
        return found->second;
    }
    if (m_positionNames.size() < kMaxGuildPositionNames) {
        m_positionNames.emplace(positionId, std::string());
    }
    return {};
}

void CGuildInfo::SetPositionName(int positionId, std::string title)
{
    if (HasRoomFor(m_positionNames, positionId, kMaxGuildPositionNames)) {
        m_positionNames[positionId] = std::move(title);
    }
}

// The master name is replaced without a test, while the lists take the name only where none is
// known yet. In each list only the first entry with the id is looked at.
void CGuildInfo::UpdateCharName(int charId, std::string_view name)
{
    if (charId == m_masterCharId) {
        m_masterName = name;
    }
    const std::string_view placeholder = GetMsgString(kMsgNameless);
    const auto replacePlaceholder = [&](auto& list) {
        const auto found = FindFirst(list, ByCharId(charId));
        // A real name already stored stays, even when it differs from the new one.
        if (found != list.end() && (found->name.empty() || found->name == placeholder)) {
            found->name = name;
        }
    };
    replacePlaceholder(m_members);
    replacePlaceholder(m_expelled);
    if (GuildHooks().invalidateOpenGuildPage) {
        GuildHooks().invalidateOpenGuildPage();
    }
}

void CGuildInfo::AddAgitId(int id)
{
    // Ids are kept once each, so GetAgitCount counts distinct ids.
    if (std::find(m_agitIds.begin(), m_agitIds.end(), id) == m_agitIds.end()) {
        m_agitIds.push_back(id);
    }
}

void CGuildInfo::RemoveAgitId(int id)
{
    const auto found = std::find(m_agitIds.begin(), m_agitIds.end(), id);
    if (found != m_agitIds.end()) {
        // Later ids move down one index, so a loop over GetAgitId that removes as it goes must not
        // step past the moved one.
        m_agitIds.erase(found);
    }
}

void CGuildInfo::ClearAuxList()
{
    m_agitIds.clear();
}

int CGuildInfo::GetAgitCount() const
{
    return static_cast<int>(m_agitIds.size());
}

int CGuildInfo::GetAgitId(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. With ids 3 and 5,
    // index 1 gives 5 and index 2 gives 0.
    return index >= 0 && static_cast<std::size_t>(index) < m_agitIds.size() ? m_agitIds[static_cast<std::size_t>(index)]
                                                                            : 0;
}

void CGuildInfo::ClearExpelled()
{
    m_expelled.clear();
}
