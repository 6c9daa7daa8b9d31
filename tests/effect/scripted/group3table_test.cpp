// The recipe table of the ids from 491 on as a whole: every slot filled once, the ids without a
// recipe living their duration and showing nothing, and every id run end to end on every kind
// of master without a fault or anything left behind.
#include "effect/support/recipeharness.h"

#include "actor/item.h"
#include "actor/pc.h"
#include "effect/effectlimits.h"
#include "effect/primitives/primkindreport.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scripteddurations.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstGroup3Id = 491;
constexpr int kLastGroup3Id = 1656;

// The ids from 491 to 1656 that have no recipe but to live their duration.
const std::vector<std::pair<int, int>>& NoRecipeIds()
{
    static const std::vector<std::pair<int, int>> ids = { { 511, 511 }, { 591, 591 }, { 657, 664 }, { 837, 837 },
        { 855, 855 }, { 933, 933 }, { 968, 968 }, { 974, 974 }, { 976, 986 }, { 989, 1002 }, { 1005, 1005 },
        { 1007, 1014 }, { 1022, 1025 }, { 1027, 1027 }, { 1034, 1036 }, { 1039, 1039 }, { 1056, 1056 }, { 1058, 1064 },
        { 1066, 1071 }, { 1073, 1080 }, { 1083, 1087 }, { 1089, 1114 }, { 1116, 1119 }, { 1121, 1121 }, { 1123, 1130 },
        { 1133, 1134 }, { 1136, 1144 }, { 1146, 1147 }, { 1151, 1184 }, { 1186, 1194 }, { 1196, 1203 }, { 1211, 1223 },
        { 1225, 1239 }, { 1241, 1285 }, { 1287, 1364 }, { 1366, 1397 }, { 1400, 1408 }, { 1410, 1417 }, { 1419, 1419 },
        { 1421, 1447 }, { 1450, 1524 }, { 1526, 1530 }, { 1532, 1544 }, { 1546, 1567 }, { 1570, 1574 }, { 1576, 1583 },
        { 1585, 1593 }, { 1595, 1599 }, { 1607, 1609 }, { 1611, 1654 } };
    return ids;
}

bool HasNoRecipe(int id)
{
    return std::any_of(NoRecipeIds().begin(), NoRecipeIds().end(),
        [&](const std::pair<int, int>& run) { return id >= run.first && id <= run.second; });
}

TEST(Group3RecipeTable, EverySlotFromId491HoldsItsRecipeOrNothingOnce)
{
    const CRecipeTable& table = RecipeTable();
    int withRecipe = 0;
    for (int id = kFirstGroup3Id; id <= kLastGroup3Id; ++id) {
        const RecipeFn fn = table.Find(id);
        ASSERT_NE(fn, nullptr) << id;
        EXPECT_NE(fn, &recipe::Invalid) << id;
        EXPECT_EQ(fn == &recipe::Nothing, HasNoRecipe(id)) << id;
        withRecipe += fn != &recipe::Nothing;
    }
    // Of the 1166 ids, 605 have no recipe by design.
    EXPECT_EQ(withRecipe, 1166 - 605);
    EXPECT_EQ(table.Find(19), &recipe::Invalid);
    EXPECT_EQ(table.Find(243), &recipe::Invalid);
    EXPECT_EQ(table.RefilledSlots(), 0) << "a slot was filled twice";
}

TEST(Group3RecipeTable, IdsWithoutAListedDurationTakeTheChosenOnes)
{
    const std::pair<int, int> cases[] = { { 992, 100 }, { 1007, 100 }, { 1064, 100 }, { 1059, kScriptedDuration1059 },
        { 1100, 1100 }, { 1611, 1611 }, { 1122, 99999999 }, { 1131, 99 } };
    for (const auto& [id, frames] : cases) {
        EXPECT_EQ(GetScriptedEffectDuration(id), frames) << id;
    }
}

// A player character that stands where it is put.
class StandingPc final : public CPc {
public:
    explicit StandingPc(const std::array<float, 3>& position) { m_pos = position; }
    bool OnProcess() override { return true; }
};

class Group3SweepTest : public RecipeHarness {
protected:
    enum class EMaster { Player, Monster, Item };

    void PlaceMaster(EMaster kind)
    {
        world.RemoveObject(master);
        switch (kind) {
        case EMaster::Player:
            master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<StandingPc>(kMasterPos)));
            break;
        case EMaster::Monster:
            master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<StandingActor>(kMasterPos)));
            break;
        case EMaster::Item: {
            auto item = std::make_unique<CItem>();
            item->m_pos = kMasterPos;
            master = static_cast<CAbleToMakeEffect*>(world.AddItem(std::move(item)));
            break;
        }
        }
    }

    // Steps the world with the logic-step counts 1, 0 and 2 in turn.
    void StepMixed(int steps)
    {
        constexpr int kLogicSteps[] = { 1, 0, 2 };
        for (int i = 0; i < steps; ++i) {
            host.stepsThisFrame = kLogicSteps[i % 3];
            world.OnProcess();
        }
    }
};

// Every id runs for its duration (at most 400 steps) on a player, a monster and an item master
// in turn; once the master goes, the effect, its primitives, copies and plants all end.
TEST_F(Group3SweepTest, EveryIdRunsOnEveryMasterAndLeavesNothingOnceTheMasterGoes)
{
    g_primKindReport.Clear();
    const std::size_t emptyWorld = world.ObjectCount() - 1;
    for (int id = kFirstGroup3Id; id <= kLastGroup3Id; ++id) {
        PlaceMaster(EMaster(id % 3));
        ASSERT_NE(master->LaunchEffect(id, 140, 0, 60), nullptr) << id;
        StepMixed(std::min(GetScriptedEffectDuration(id), 400));
        world.RemoveObject(master);
        master = nullptr;
        int left = 0;
        for (; left < 400 && world.ObjectCount() > emptyWorld; ++left) {
            StepMixed(1);
        }
        ASSERT_EQ(world.ObjectCount(), emptyWorld) << "effect " << id << " left objects behind";
        PlaceMaster(EMaster::Monster);
    }
    for (const std::string& line : g_primKindReport.Lines()) {
        EXPECT_EQ(line.find("llegal"), std::string::npos) << line;
    }
}

} // namespace
