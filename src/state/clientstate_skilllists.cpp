// The skill lists: look-ups by id range, the update rules of each list, the skill tree's tab
// and extra lists and the removal of a skill.
#include "state/clientstate.h"

#include "gamedata/serverlistlimits.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using SkillList = std::list<SSkillInfo>;

constexpr int kSkillRedrawMsg = 23;
constexpr int kSkillTreeWnd = 159;

bool IsGuildSkill(int id)
{
    return InRange(id, 10000, 10019);
}

// The look-ups return copies, so a miss cannot be a null pointer; a caller recognises it by the
// skill id -1.
SSkillInfo UnknownSkill()
{
    SSkillInfo unknown;
    unknown.m_skillId = -1;
    return unknown;
}

// Takes const and mutable lists alike, so the update rules can write through the iterator it
// returns. The first match wins, and a miss gives list.end(), which must be tested before use.
template <class List> auto FindSkill(List& list, int id)
{
    return std::find_if(list.begin(), list.end(), [id](const SSkillInfo& entry) { return entry.m_skillId == id; });
}

SSkillInfo CopyOf(const SkillList& list, int id)
{
    const auto it = FindSkill(list, id);
    return it != list.end() ? *it : UnknownSkill();
}

SSkillInfo CopyAt(const SkillList& list, int n)
{
    // std::next does not stop at the end of a list, so n has to lie in 0 to size - 1 before the
    // walk starts; anything else gives the unknown record.
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
        return UnknownSkill();
    }
    return *std::next(list.begin(), n);
}

// Yes leaves the listed entry's type alone, No takes over the record's.
enum class EKeepType { No, Yes };

// Only these fields follow a new record. The rest of the listed entry stays, for example m_value1
// and m_value2 as SetSkillValues stored them.
void CopyValues(SSkillInfo& listed, const SSkillInfo& record, EKeepType keepType)
{
    listed.m_level = record.m_level;
    listed.m_spCost = record.m_spCost;
    listed.m_range = record.m_range;
    listed.m_upgradable = record.m_upgradable;
    if (keepType == EKeepType::No) {
        listed.m_type = record.m_type;
    }
}

// True when the record was appended; a full list takes no new skill.
bool UpdateOrAppend(SkillList& list, const SSkillInfo& record, EKeepType keepType)
{
    const auto it = FindSkill(list, record.m_skillId);
    if (it == list.end()) {
        // The limit is tested only for an id that is not listed yet, so a full list still takes
        // updates of the skills it holds.
        if (list.size() >= kMaxSkillListEntries) {
            return false;
        }
        list.push_back(record);
        return true;
    }
    CopyValues(*it, record, keepType);
    // An update in place returns the same false as a record refused by a full list; the result
    // only tells whether the list grew.
    return false;
}

void Notify(EStateWindow window)
{
    // The hook may be unset, and then the redraw request is dropped.
    if (ClientStateHooks().notifyWindow) {
        ClientStateHooks().notifyWindow(window, kSkillRedrawMsg, 0);
    }
}

} // namespace

// The id alone picks the list, and there is no second try: an id that belongs to one range but is
// absent from its list gives the unknown record, even if another list holds it.
SSkillInfo CClientState::GetSkillInfo(int skillId) const
{
    if (IsSkillId8000Range(skillId)) {
        return GetSkillInfo8000(skillId);
    }
    if (IsSkillId8200Range(skillId)) {
        return GetSkillInfo8200(skillId);
    }
    if (IsGuildSkill(skillId)) {
        return GetGuildSkillInfo(skillId);
    }
    return GetSkillInfoGeneral(skillId);
}

SSkillInfo CClientState::GetSkillInfo8000(int skillId) const
{
    return CopyOf(m_homunSkillList, skillId);
}

SSkillInfo CClientState::GetSkillInfo8200(int skillId) const
{
    return CopyOf(m_mercSkillList, skillId);
}

SSkillInfo CClientState::GetGuildSkillInfo(int skillId) const
{
    return CopyOf(m_guildSkillList, skillId);
}

SSkillInfo CClientState::GetSkillInfoGeneral(int skillId) const
{
    return CopyOf(m_skillInfoList, skillId);
}

// Works on the general list only. Nothing is remembered for a skill that is not listed, so the
// skill's record has to arrive before its values; false reports that case.
bool CClientState::SetSkillValues(int skillId, int value1, int value2)
{
    const auto it = FindSkill(m_skillInfoList, skillId);
    if (it == m_skillInfoList.end()) {
        return false;
    }
    it->m_value1 = value1;
    it->m_value2 = value2;
    return true;
}

SSkillInfo CClientState::GetHomunSkillInfoAt(int n) const
{
    return CopyAt(m_homunSkillList, n);
}

SSkillInfo CClientState::GetMercSkillInfoAt(int n) const
{
    return CopyAt(m_mercSkillList, n);
}

SSkillInfo CClientState::GetGuildSkillInfoAt(int n) const
{
    return CopyAt(m_guildSkillList, n);
}

// Guild skill ids have no branch here, unlike in GetSkillInfo, and end up in GetSkillUseLevel.
int CClientState::GetAnySkillUseLevel(int skillId) const
{
    if (IsSkillId8000Range(skillId)) {
        return GetSkillUseLevel8000(skillId);
    }
    if (IsSkillId8200Range(skillId)) {
        return GetSkillUseLevel8200(skillId);
    }
    return GetSkillUseLevel(skillId);
}

// True means the skill is new to the list. A listed skill keeps its type, and no redraw is sent
// from here.
bool CClientState::UpdateGuildSkillInfo(const SSkillInfo& record)
{
    return UpdateOrAppend(m_guildSkillList, record, EKeepType::Yes);
}

// Passing refresh as false for all but the last record of a batch gives a single redraw.
void CClientState::UpdateHomunSkillInfo(const SSkillInfo& record, bool refresh)
{
    UpdateOrAppend(m_homunSkillList, record, EKeepType::No);
    if (refresh) {
        RefreshHomunSkillWnd();
    }
}

void CClientState::UpdateMercSkillInfo(const SSkillInfo& record, bool refresh)
{
    UpdateOrAppend(m_mercSkillList, record, EKeepType::No);
    if (refresh) {
        RefreshMercSkillWnd();
    }
}

// The tree's own refresh is left to the end, so that the windows redraw once.
void CClientState::UpdateSkillInfo(const SSkillInfo& record, bool refresh)
{
    // The skill is kept twice: here in a tree tab or the extra list, and below in the general list
    // that GetSkillInfo reads.
    MergeSkillIntoTree(record, false);
    UpdateOrAppend(m_skillInfoList, record, EKeepType::No);
    if (refresh) {
        RefreshSkillWnds();
    }
}

// Only the general list keeps the listed type. A tree entry still takes the record's type, because
// MergeSkillIntoTree copies the whole record and restores just the script's fields.
void CClientState::UpdateSkillInfoKeepType(const SSkillInfo& record, bool refresh)
{
    MergeSkillIntoTree(record, false);
    UpdateOrAppend(m_skillInfoList, record, EKeepType::Yes);
    if (refresh) {
        RefreshSkillWnds();
    }
}

// Keeps the chosen use level between 1 and the record's level: for level 5 a choice of 0 or 7
// becomes 5, while 3 stays. A record of level 0 or less changes nothing.
void CClientState::ClampSkillUseLevel(const SSkillInfo& record)
{
    if (record.m_level <= 0 || !IsLevelUseSkill(record.m_skillId)) {
        return;
    }
    const int chosen = GetSkillUseLevel(record.m_skillId);
    if (chosen <= 0 || chosen > record.m_level) {
        SetSkillUseLevel(record.m_skillId, record.m_level);
    }
}

// A listed item skill takes over level, cost and the upgradable flag only; its range and type
// stay, which is why CopyValues is not used. True means appended.
bool CClientState::AddItemSkill(const SSkillInfo& record)
{
    for (SSkillInfo& listed : m_itemSkills) {
        if (listed.m_skillId == record.m_skillId) {
            listed.m_level = record.m_level;
            listed.m_spCost = record.m_spCost;
            listed.m_upgradable = record.m_upgradable;
            return false;
        }
    }
    if (m_itemSkills.size() >= kMaxSkillListEntries) {
        return false;
    }
    m_itemSkills.push_back(record);
    return true;
}

SSkillInfo CClientState::GetItemSkillInfo(int skillId) const
{
    return CopyOf(m_itemSkills, skillId);
}

// Does not look for the id itself, so the caller must have found it missing from the extra list,
// or it would be listed twice.
void CClientState::AppendExtraSkill(const SSkillInfo& record)
{
    if (m_extraSkillList.size() >= kMaxSkillListEntries) {
        return;
    }
    SSkillInfo placed = record;
    // An extra skill has no place in the tree, so the cell and raise limit of the record are
    // overwritten.
    placed.m_cell = -1;
    placed.m_maxLevel = 0;
    m_extraSkillList.push_back(std::move(placed));
    ClampSkillUseLevel(record);
}

// Looks in the tree tabs first, then in the extra list, and appends last. A record with m_valid 0
// still updates a tree entry but neither changes nor adds an extra skill.
void CClientState::MergeSkillIntoTree(const SSkillInfo& record, bool refresh)
{
    if (SSkillInfo* listed = FindSkillTreeEntry(record.m_skillId)) {
        // A server's record names no place in the tree: the cell, the raise limit, the
        // raisable flag and the needed skills that the skill-tree script gave stay the entry's.
        SSkillInfo merged = record;
        merged.m_cell = listed->m_cell;
        merged.m_maxLevel = listed->m_maxLevel;
        merged.m_raisable = listed->m_raisable;
        // Moving from the listed entry is fine because the whole entry is overwritten right after.
        merged.m_neededSkills = std::move(listed->m_neededSkills);
        *listed = std::move(merged);
        ClampSkillUseLevel(record);
        if (refresh) {
            RefreshSkillWnds();
        }
        return;
    }
    if (record.m_valid == 0) {
        return;
    }
    const auto it = FindSkill(m_extraSkillList, record.m_skillId);
    if (it != m_extraSkillList.end()) {
        *it = record;
        if (refresh) {
            RefreshSkillWnds();
        }
        return;
    }
    AppendExtraSkill(record);
}

// Unlike MergeSkillIntoTree, this changes a listed skill through CopyValues, so its cell and raise
// limit stay, and it does so even when m_valid is 0; that flag only bars a new entry.
void CClientState::UpdateExtraSkillInfo(const SSkillInfo& record, bool refresh)
{
    const auto it = FindSkill(m_extraSkillList, record.m_skillId);
    if (it != m_extraSkillList.end()) {
        CopyValues(*it, record, EKeepType::No);
        if (refresh) {
            RefreshSkillWnds();
        }
        return;
    }
    if (record.m_valid == 0) {
        return;
    }
    AppendExtraSkill(record);
}

// A skill found in a tree tab stays in that tab and moves to its end. Only a skill in no tab is
// deleted, through RemoveSkillFromLists.
void CClientState::RemoveSkill(int skillId)
{
    for (SkillList& tab : m_skillTreeLists) {
        const auto it = FindSkill(tab, skillId);
        if (it == tab.end()) {
            continue;
        }
        // Copied before the erase below, which destroys the entry the iterator refers to.
        SSkillInfo moved = *it;
        // A level the server raised above the learnt one falls back to the learnt level.
        if (const auto kept = m_skillRangeMap.find(skillId); kept != m_skillRangeMap.end()) {
            moved.m_level = kept->second.first;
        }
        tab.erase(it);
        tab.push_back(std::move(moved));
        RefreshSkillWnds();
        return;
    }
    RemoveSkillFromLists(skillId);
}

void CClientState::RemoveSkillFromLists(int skillId)
{
    const auto matches = [skillId](const SSkillInfo& entry) { return entry.m_skillId == skillId; };
    m_skillInfoList.remove_if(matches);
    // Since C++20 remove_if returns the number of entries removed, so the windows redraw only if
    // an extra skill went away.
    if (m_extraSkillList.remove_if(matches) > 0) {
        RefreshSkillWnds();
    }
}

// The pointer refers to the list's own entry. Additions to the tab leave it valid, but RemoveSkill
// erases the entry and appends a copy, and clearing the tab destroys it.
SSkillInfo* CClientState::FindSkillTreeEntry(int skillId)
{
    for (SkillList& tab : m_skillTreeLists) {
        const auto it = FindSkill(tab, skillId);
        if (it != tab.end()) {
            return &*it;
        }
    }
    return nullptr;
}

void CClientState::RefreshHomunSkillWnd()
{
    Notify(EStateWindow::HomunSkillList);
    Notify(EStateWindow::SharedSkillList);
}

void CClientState::RefreshMercSkillWnd()
{
    Notify(EStateWindow::MercSkillList);
    Notify(EStateWindow::SharedSkillList);
}

// The tree window is addressed by number through a second hook, so either hook may be unset
// without stopping the other's messages.
void CClientState::RefreshSkillWnds()
{
    Notify(EStateWindow::SkillList);
    Notify(EStateWindow::SharedSkillList);
    if (ClientStateHooks().sendWindowMsg) {
        ClientStateHooks().sendWindowMsg(kSkillTreeWnd, kSkillRedrawMsg, 0);
    }
}
