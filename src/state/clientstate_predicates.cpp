// Yes/no questions about ids, jobs, the own units, statuses and the current map. The id
// ranges are fixed by the game's data; each is listed once here.
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Answers small membership and lookup questions, many of them by testing a number against fixed
// ranges or lists. Several broad tests are built from narrower ones, so editing a narrow set also
// changes the tests that call it. The member queries read the units, party, buying store, map
// number and disguise slots that the client state holds. Guild and world answers come through
// optional hooks, and without the hook the answer is false.
bool OneOf(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

} // namespace

bool CClientState::IsScaledJob(int job)
{
    // The single values at the end leave gaps: 4241, 4242 and 4244 pass, while 4243, 4245 and 4246
    // do not.
    return InRange(job, 4023, 4045) || InRange(job, 4096, 4112) || InRange(job, 4158, 4182) || job == 4191
        || InRange(job, 4193, 4196) || InRange(job, 4205, 4210) || job == 4220 || InRange(job, 4222, 4238)
        || OneOf(job, { 4241, 4242, 4244, 4247, 4248 });
}

bool CClientState::IsJob1285To1287(int job)
{
    return InRange(job, 1285, 1287);
}

bool CClientState::IsJob6001To6016(int job)
{
    // Also takes in the 6048 to 6052 block, so 6050 passes and 6030 does not.
    return InRange(job, 6001, 6016) || IsJob6048To6052(job);
}

bool CClientState::IsJob6048To6052(int job)
{
    return InRange(job, 6048, 6052);
}

bool CClientState::IsJob6018To6052(int job)
{
    return InRange(job, 6018, 6052);
}

bool CClientState::IsJob6001To6052(int job)
{
    // Overlaps the three tests above: 6050 passes all four, so code that tells these sets apart
    // has to test the narrow ones first.
    return InRange(job, 6001, 6052);
}

bool CClientState::IsJob4190To4193(int job)
{
    return InRange(job, 4190, 4193);
}

bool CClientState::IsJobSet23Only(int job)
{
    return OneOf(job, { 23, 4045, 4128, 4172 });
}

bool CClientState::IsJobSet23(int job)
{
    // 4191 passes here but fails IsJobSet23Only.
    return IsJobSet23Only(job) || IsJob4190To4193(job);
}

bool CClientState::IsJobSet4211(int job)
{
    return InRange(job, 4211, 4216) || OneOf(job, { 4223, 4224, 4229, 4231, 4232 }) || InRange(job, 4239, 4242);
}

bool CClientState::IsPcJobEx(int job)
{
    return IsPcJob(job);
}

bool CClientState::IsMonsterActor(const SActorView* actor)
{
    // A null actor gives false. The test uses the displayed job, and numbers between the two
    // bands, such as 4023, fail.
    return actor && (InRange(actor->displayJob, 1001, 3998) || InRange(actor->displayJob, 20021, 31999));
}

bool CClientState::IsSkillId8000Range(int id)
{
    return InRange(id, 8000, 8044);
}

bool CClientState::IsSkillId8200Range(int id)
{
    return InRange(id, 8200, 8241) || InRange(id, 8400, 8442);
}

bool CClientState::IsHiddenNameSkill(int id)
{
    // 296 lies between the two ranges and gives false.
    return InRange(id, 291, 295) || InRange(id, 297, 303);
}

bool CClientState::IsItemId9001To9499(int id)
{
    return InRange(id, 9001, 9499);
}

bool CClientState::IsSpPercentItem(int id)
{
    return id == 2039 || id == 2464;
}

bool CClientState::IsEquipLocationMask(int mask)
{
    // Compares the whole mask, not its bits. 3072 is listed as 1024 + 2048, but 9216, which is
    // 8192 + 1024, is not listed and fails.
    return OneOf(mask,
        { 1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192, 16384, 65536, 131072, 262144, 524288, 1048576, 2097152 });
}

bool CClientState::IsItemTypeGroupA(int type)
{
    // Groups A, B and C share no type and together cover 0 to 19. A new type has to join one of
    // them, or filters 20 to 22 will miss it.
    return OneOf(type, { 0, 1, 2, 18 });
}

bool CClientState::IsItemTypeGroupB(int type)
{
    return OneOf(type, { 4, 5, 8, 9, 11, 12, 13, 14, 15 });
}

bool CClientState::IsItemTypeGroupC(int type)
{
    return OneOf(type, { 3, 6, 7, 10, 16, 17, 19 });
}

bool CClientState::IsItemType18(int type)
{
    return type == 18;
}

bool CClientState::ItemTypeMatchesFilter(int type, int filter)
{
    // Filters 20 to 22 name groups and lie above the grouped types. Type 18 matches filters -1, 18
    // and 20 but not 21.
    switch (filter) {
    case -1:
        return true;
    case 20:
        return IsItemTypeGroupA(type);
    case 21:
        return IsItemTypeGroupB(type);
    case 22:
        return IsItemTypeGroupC(type);
    default:
        return type == filter;
    }
}

bool CClientState::IsAttackType0Or4(int type)
{
    return type == 0 || type == 4;
}

// The own units are the companions whose packets named them: the pet (object type 7), the
// homunculus (8), the mercenary (9) and the elemental; -1 stands for a unit the player lacks.
bool CClientState::IsOwnUnitType7Id(int id) const
{
    // While m_petAid is 0, id 0 does not match; the other unit tests exclude just -1.
    return id != -1 && m_petAid != 0 && id == m_petAid;
}

bool CClientState::IsOwnUnitType8Id(int id) const
{
    return id != -1 && id == m_homun.m_id;
}

bool CClientState::IsOwnUnitType9Id(int id) const
{
    return id != -1 && id == m_merc.m_id;
}

bool CClientState::IsOwnUnitId(int id) const
{
    // The elemental has no test of its own, so the -1 guard is repeated for it.
    return IsOwnUnitType7Id(id) || IsOwnUnitType8Id(id) || IsOwnUnitType9Id(id)
        || (id != -1 && id == m_elementalInfo.id);
}

bool CClientState::IsOwnGuildId(int guildId) const
{
    const auto ownGuild = ClientStateHooks().ownPlayerGuildId;
    // Guild id 0 is refused before the hook is called, so two zero ids do not count as a shared
    // guild.
    if (guildId == 0 || !ownGuild) {
        return false;
    }
    const std::optional<int> own = ownGuild();
    return own && *own == guildId;
}

bool CClientState::IsPartyMember(int aid, bool onlyOnline) const
{
    const auto found = std::find_if(
        m_partyList.begin(), m_partyList.end(), [aid](const SMemberInfo& member) { return member.m_aid == aid; });
    // The first entry with this aid decides: if its m_state is not 0, onlyOnline gives false even
    // when a later duplicate has 0.
    return found != m_partyList.end() && (!onlyOnline || found->m_state == 0);
}

bool CClientState::IsStatusActive(int statusId)
{
    // The sign is tested before the cast, since -1 would turn into 4294967295.
    return statusId >= 0 && g_ownStatusList.IsActive(static_cast<std::uint32_t>(statusId));
}

bool CClientState::HasStatus(int statusId)
{
    return IsStatusActive(statusId);
}

bool CClientState::HasStatus107()
{
    return IsStatusActive(107);
}

bool CClientState::HasStatus29()
{
    return IsStatusActive(29);
}

bool CClientState::HasBuyingStoreItems() const
{
    return !m_buyingStore.records.empty();
}

bool CClientState::HasBuyingStoreItem(int itemId) const
{
    return std::any_of(m_buyingStore.records.begin(), m_buyingStore.records.end(),
        [itemId](const SItemInfo& record) { return record.ItemIdNumber() == itemId; });
}

const int* CClientState::CurrentMapProperty(int property) const
{
    // Gives null without a manager, so callers have to test the pointer before reading through it.
    return g_MapPropertyMgr ? g_MapPropertyMgr->FindProperty(m_mapNumber, property) : nullptr;
}

const int* CClientState::GetMapProperty() const
{
    return CurrentMapProperty(19);
}

const int* CClientState::GetMapProperty7() const
{
    return CurrentMapProperty(7);
}

const int* CClientState::GetMapProperty8() const
{
    return CurrentMapProperty(8);
}

const int* CClientState::GetMapProperty9() const
{
    return CurrentMapProperty(9);
}

const int* CClientState::GetMapProperty15() const
{
    return CurrentMapProperty(15);
}

const int* CClientState::GetMapProperty16() const
{
    return CurrentMapProperty(16);
}

const int* CClientState::GetMapProperty17() const
{
    return CurrentMapProperty(17);
}

const int* CClientState::GetMapProperty18() const
{
    return CurrentMapProperty(18);
}

bool CClientState::GetWorldFlagA() const
{
    const auto flag = ClientStateHooks().worldFlag;
    return flag && flag(9);
}

bool CClientState::GetWorldFlagB() const
{
    const auto flag = ClientStateHooks().worldFlag;
    return flag && flag(19);
}

void CClientState::SetOwnDisguiseJob(int job, int priority)
{
    // Priorities outside the slots are ignored. Storing -1 empties a slot, which lets a lower one
    // show again.
    if (priority >= 0 && priority < int(m_ownDisguiseJobs.size())) {
        m_ownDisguiseJobs[std::size_t(priority)] = job;
    }
}

int CClientState::GetOwnDisguiseJob() const
{
    // Walks from the highest priority down: with 1002 in slot 0 and 1010 in slot 1 the answer is
    // 1010, and once slot 1 is -1 it is 1002.
    for (auto it = m_ownDisguiseJobs.rbegin(); it != m_ownDisguiseJobs.rend(); ++it) {
        if (*it != -1) {
            return *it;
        }
    }
    return -1;
}
