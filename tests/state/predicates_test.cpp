/*
 * Asks the client state's yes/no questions about ids, items, units, statuses and the world, mostly
 * with values at the edges of what they accept. The id predicates need only a number and run from
 * one table of cases. Others read a local CClientState, which the tests fill through its members.
 * Some answers come from state shared by the whole process, namely g_ownStatusList, the hooks and
 * the map property manager, so a test that changes these puts them back before it ends.
 */
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"
#include "support/ownunits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A plain std::function<bool(int)> can hold &CClientState::IsScaledJob and its like only because
// they are static members; a member that needs an object would not convert.
struct PredicateCase {
    const char* name;
    std::function<bool(int)> predicate;
    std::vector<int> trueFor;
    std::vector<int> falseFor;
};

} // namespace

TEST(Predicates, IdRanges)
{
    // Values stand on both sides of a bound, so a bound moved by one breaks a row: 8000 and 8044
    // pass, 7999 and 8045 fail. Some sets have gaps that their names hide: IsJob6001To6016 also
    // takes 6048 and 6052, but not 6047. IsEquipLocationMask is no test for a single bit: 9216 is
    // 8192 + 1024 and fails, although 1024 alone passes.
    const std::vector<PredicateCase> cases = {
        { "IsScaledJob", &CClientState::IsScaledJob, { 4023, 4045, 4191, 4220, 4248 }, { 4022, 4046, 4192, 4221 } },
        { "IsJob1285To1287", &CClientState::IsJob1285To1287, { 1285, 1287 }, { 1284, 1288 } },
        { "IsJob6001To6016", &CClientState::IsJob6001To6016, { 6001, 6016, 6048, 6052 }, { 6017, 6047, 6053 } },
        { "IsJob6018To6052", &CClientState::IsJob6018To6052, { 6018, 6052 }, { 6017, 6053 } },
        { "IsJob6001To6052", &CClientState::IsJob6001To6052, { 6001, 6030 }, { 6000, 6053 } },
        { "IsJobSet23", &CClientState::IsJobSet23, { 23, 4172, 4190, 4193 }, { 22, 4194 } },
        { "IsJobSet23Only", &CClientState::IsJobSet23Only, { 23, 4045 }, { 4190 } },
        { "IsJobSet4211", &CClientState::IsJobSet4211, { 4211, 4216, 4229, 4242 }, { 4217, 4230, 4243 } },
        { "IsPcJobEx", &CClientState::IsPcJobEx, { 0, 30, 4001 }, { 31, 6000 } },
        { "IsSkillId8000Range", &CClientState::IsSkillId8000Range, { 8000, 8044 }, { 7999, 8045 } },
        { "IsSkillId8200Range", &CClientState::IsSkillId8200Range, { 8200, 8241, 8400, 8442 },
            { 8242, 8399, 8443 } },
        { "IsHiddenNameSkill", &CClientState::IsHiddenNameSkill, { 291, 295, 297, 303 }, { 290, 296, 304 } },
        { "IsItemId9001To9499", &CClientState::IsItemId9001To9499, { 9001, 9499 }, { 9000, 9500 } },
        { "IsSpPercentItem", &CClientState::IsSpPercentItem, { 2039, 2464 }, { 2040 } },
        { "IsEquipLocationMask", &CClientState::IsEquipLocationMask, { 1024, 3072, 6144, 7168, 2097152 },
            { 9216, 32768, 0, 1 } },
        { "IsItemTypeGroupA", &CClientState::IsItemTypeGroupA, { 0, 1, 2, 18 }, { 3, 19 } },
        { "IsItemTypeGroupB", &CClientState::IsItemTypeGroupB, { 4, 15 }, { 16, 10 } },
        { "IsItemTypeGroupC", &CClientState::IsItemTypeGroupC, { 3, 19 }, { 18 } },
        { "IsAttackType0Or4", &CClientState::IsAttackType0Or4, { 0, 4 }, { 1, 8 } },
    };
    for (const PredicateCase& c : cases) {
        // All rows share these two checks, so the failure message has to name the predicate and
        // the value.
        for (const int value : c.trueFor) {
            EXPECT_TRUE(c.predicate(value)) << c.name << " " << value;
        }
        for (const int value : c.falseFor) {
            EXPECT_FALSE(c.predicate(value)) << c.name << " " << value;
        }
    }
}

TEST(Predicates, MonsterActorsAndItemFilters)
{
    // Both bands leave out their end values: 1000 and 3999 fail while 1001 and 3998 pass, and
    // likewise 20020 and 32000 around the second band.
    for (const int job : { 1000, 3999, 20020, 32000 }) {
        SActorView actor;
        actor.displayJob = job;
        EXPECT_FALSE(CClientState::IsMonsterActor(&actor)) << job;
    }
    for (const int job : { 1001, 3998, 20021, 31999 }) {
        SActorView actor;
        actor.displayJob = job;
        EXPECT_TRUE(CClientState::IsMonsterActor(&actor)) << job;
    }
    EXPECT_FALSE(CClientState::IsMonsterActor(nullptr));

    struct FilterCase {
        int type;
        int filter;
        bool accepted;
    };
    // Filter -1 takes type 7, and an ordinary filter wants the same type. Filters 20 to 22 stand
    // for groups instead: 18 passes under 20 but not under 21. The last row shows that a group
    // filter does not fall back to equality, since type 20 fails under filter 20.
    for (const FilterCase& c : std::vector<FilterCase> { { 18, 20, true }, { 18, 21, false }, { 11, 21, true },
             { 19, 22, true }, { 7, -1, true }, { 7, 7, true }, { 6, 7, false }, { 20, 20, false } }) {
        EXPECT_EQ(CClientState::ItemTypeMatchesFilter(c.type, c.filter), c.accepted) << c.type << " " << c.filter;
    }
}

TEST(Predicates, OwnUnitsPartyStatusesAndBuyingStore)
{
    CClientState state;
    // The -1 goes to the type 8 slot and means no unit there, so asking for -1 must not match it.
    SetOwnUnits(70, -1, 90, 100, state);
    EXPECT_TRUE(state.IsOwnUnitType7Id(70));
    EXPECT_FALSE(state.IsOwnUnitType8Id(-1)) << "-1 is no unit even where the id is -1";
    EXPECT_FALSE(state.IsOwnUnitId(-1));
    EXPECT_TRUE(state.IsOwnUnitType9Id(90));
    EXPECT_TRUE(state.IsOwnUnitId(100));

    SMemberInfo away;
    away.m_aid = 5;
    // A member in state 1 is found only when the second argument is false; true asks for more than
    // being on the list.
    away.m_state = 1;
    state.m_partyList.push_back(away);
    EXPECT_FALSE(state.IsPartyMember(5, true));
    EXPECT_TRUE(state.IsPartyMember(5, false));
    EXPECT_FALSE(state.IsPartyMember(6, false));

    // The status predicates are static and read this global list, so no CClientState is involved.
    g_ownStatusList.Add(29, 0, 1000, 1000, 0);
    g_ownStatusList.Add(12, 0, 1000, 1000, 0);
    EXPECT_TRUE(CClientState::HasStatus29());
    EXPECT_FALSE(CClientState::HasStatus107());
    EXPECT_TRUE(CClientState::IsStatusActive(12));
    EXPECT_FALSE(CClientState::IsStatusActive(-1));
    // Without this the two statuses would still be there for later tests in the same process.
    g_ownStatusList.Clear();
    EXPECT_FALSE(CClientState::HasStatus(12));

    EXPECT_FALSE(state.HasBuyingStoreItems());
    SItemInfo wanted;
    // The item id is text in the record, while HasBuyingStoreItem is asked with a number.
    wanted.m_itemId = "501";
    state.m_buyingStore.records.push_back(wanted);
    EXPECT_TRUE(state.HasBuyingStoreItems());
    EXPECT_TRUE(state.HasBuyingStoreItem(501));
    EXPECT_FALSE(state.HasBuyingStoreItem(502));
}

TEST(Predicates, TheWorldAndTheMapWithAndWithoutAGameMode)
{
    CClientState state;
    // These four checks must come before the hooks and the manager are set up, as they pin the
    // answers given without either.
    EXPECT_FALSE(state.IsOwnGuildId(7));
    EXPECT_FALSE(state.GetWorldFlagA());
    EXPECT_FALSE(state.GetWorldFlagB());
    EXPECT_EQ(state.GetMapProperty15(), nullptr);

    SClientStateHooks hooks;
    hooks.ownPlayerGuildId = [] { return std::optional(7); };
    // Only property 19 is set, so the two flags must differ: A asks for another property and stays
    // false.
    hooks.worldFlag = [](int property) { return property == 19; };
    SetClientStateHooks(hooks);
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    for (const int property : { 7, 15, 16, 17, 18, 19 }) {
        // Each value is 300 plus its key, so the number read back tells which key a getter used:
        // 319 means key 19.
        g_MapPropertyMgr->SetProperty(3, property, 300 + property);
    }
    // Key 8 exists only under map type 4, so a lookup for map 3 has to give null.
    g_MapPropertyMgr->SetProperty(4, 8, 1);
    EXPECT_TRUE(state.IsOwnGuildId(7));
    EXPECT_FALSE(state.IsOwnGuildId(0));
    EXPECT_FALSE(state.GetWorldFlagA());
    EXPECT_TRUE(state.GetWorldFlagB());
    state.m_mapNumber = 3;
    ASSERT_NE(state.GetMapProperty(), nullptr);
    EXPECT_EQ(*state.GetMapProperty(), 319);
    EXPECT_EQ(*state.GetMapProperty17(), 317);
    EXPECT_EQ(state.GetMapProperty8(), nullptr) << "a key of another map type";
    CMapPropertyMgr::DestroyInstance();
    hooks.ownPlayerGuildId = [] { return std::optional<int>(); };
    SetClientStateHooks(hooks);
    EXPECT_FALSE(state.IsOwnGuildId(7)) << "no own player actor yet";
    SetClientStateHooks({});
}
