// The recipe table of ids 0..490 and 1657 (the own switch and group 2): every id has its row,
// and every row runs through its life with any kind of master and ends once the master goes.
#include "effect/support/recipeharness.h"

#include "actor/npc.h"
#include "actor/pc.h"
#include "effect/primitives/primkindreport.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scripteddurations.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> OwnSwitchIds()
{
    std::vector<int> ids;
    for (int id = 0; id <= 490; ++id) {
        ids.push_back(id);
    }
    ids.push_back(1657);
    return ids;
}

TEST(OwnSwitchTable, EveryIdHasItsRowNothingOrInvalidAndNoSlotIsFilledTwice)
{
    const std::set<int> nothing { 105, 161, 198, 357, 443, 489, 490 };
    const std::set<int> invalid { 19, 243 };
    for (const int id : OwnSwitchIds()) {
        const RecipeFn fn = RecipeTable().Find(id);
        ASSERT_NE(fn, nullptr) << id;
        EXPECT_EQ(fn == &recipe::Nothing, nothing.count(id) == 1) << id;
        EXPECT_EQ(fn == &recipe::Invalid, invalid.count(id) == 1) << id;
    }
    EXPECT_EQ(RecipeTable().RefilledSlots(), 0);
}

enum class EMaster { Player, Monster, Item };

// Each id of a run runs min(duration, 400) steps, with one, no and two logic steps in turn, on
// a master of each kind; then the master goes and everything the effect made must end.
class OwnSwitchSweepTest : public RecipeHarness, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void Sweep(int id, EMaster kind)
    {
        ResetWorld();
        if (kind == EMaster::Item) {
            UseItemMaster();
        } else {
            world.RemoveObject(master);
            std::unique_ptr<CGameActor> actor;
            if (kind == EMaster::Player) {
                actor = std::make_unique<CPc>();
            } else {
                actor = std::make_unique<CNpc>();
            }
            actor->m_pos = kMasterPos;
            master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::move(actor)));
        }
        const std::size_t withoutMaster = world.ObjectCount() - 1;
        if (!Launch(id, { 160, 0, 120 }, 45)) {
            // The launcher keeps the after-image for the player's own kind of master.
            EXPECT_TRUE(id == 166 && kind != EMaster::Player);
            return;
        }
        const int steps = std::min(GetScriptedEffectDuration(id), 400);
        constexpr int kLogicSteps[] = { 1, 0, 2 };
        for (int i = 0; i < steps && AnyEffectLeft(); ++i) {
            Step(1, kLogicSteps[i % 3]);
        }
        world.RemoveObject(master);
        master = nullptr;
        for (int i = 0; i < 5000 && world.ObjectCount() > withoutMaster; ++i) {
            world.OnProcess();
        }
        EXPECT_FALSE(AnyEffectLeft());
        EXPECT_EQ(world.ObjectCount(), withoutMaster);
    }
};

TEST_P(OwnSwitchSweepTest, EveryRowRunsAndEndsWithItsMaster)
{
    g_primKindReport.Clear();
    const auto [first, last] = GetParam();
    for (const int id : OwnSwitchIds()) {
        if (id < first || id > last) {
            continue;
        }
        for (const EMaster kind : { EMaster::Player, EMaster::Monster, EMaster::Item }) {
            SCOPED_TRACE(testing::Message() << "id " << id << " master " << int(kind));
            Sweep(id, kind);
        }
    }
    for (const std::string& line : g_primKindReport.Lines()) {
        EXPECT_EQ(line.find("Illegal"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, OwnSwitchSweepTest,
    ::testing::Values(std::pair { 0, 59 }, std::pair { 60, 119 }, std::pair { 120, 179 }, std::pair { 180, 239 },
        std::pair { 240, 299 }, std::pair { 300, 373 }, std::pair { 374, 429 }, std::pair { 430, 490 },
        std::pair { 1657, 1657 }));

} // namespace
