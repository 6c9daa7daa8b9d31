/*
 * Feeds short Lua recipe scripts to the pet evolution table and checks what the table answers
 * afterwards. A script asserts the result of its own insert calls, so an unexpected answer stops
 * it at that row, and the C++ lines then read the stored recipes back. The egg id range is checked
 * on its own, without a script.
 */
#include "gamedata/petevolutionmgr.h"
#include "tablemgrtest.h"

#include <string>
#include <vector>

namespace {

class PetEvolutionMgr : public TableMgrTest {
protected:
    bool Load(std::string_view rows) { return LoadRows(pets, "system/PetEvolutionCln_true.lub", rows); }

    CPetEvolutionMgr pets;
};

// Plain pairs let a whole material list, order included, be compared at once.
std::vector<std::pair<int, int>> PetMaterials(const std::vector<SEvolutionMaterial>& materials)
{
    std::vector<std::pair<int, int>> pairs;
    for (const SEvolutionMaterial& material : materials) {
        pairs.emplace_back(material.itemId, material.count);
    }
    return pairs;
}

TEST_F(PetEvolutionMgr, RecipesGatherTheirMaterialsInScriptOrder)
{
    // The row for 9100 comes before the one for 9050, so the targets must not come back sorted.
    // The count 3.9 is cut to 3. Adding pet 9001 to the feeding list twice succeeds both times,
    // yet the list holds it once.
    ASSERT_TRUE(Load(R"(
        assert(InsertEvolutionRecipeLGU(9001, 9100, 501, 2))
        assert(InsertEvolutionRecipeLGU(9001, 9050, 600, 1))
        assert(InsertEvolutionRecipeLGU(9001, 9100, 502, 3.9))
        local ok, text = InsertEvolutionRecipeLGU(9001, 9100, 501, 7)
        assert(not ok and text == 'InsertRecipe : duplicate material ITID', text)
        assert(InsertEvolutionRecipeLGU(9499, 9001, -5, 1))
        assert(InsertPetAutoFeeding(9001))
        ok, text = InsertPetAutoFeeding(9001)
        assert(ok and text == 'good')
        assert(InsertPetAutoFeeding(9499)))"));
    const auto targets = pets.GetEvolutionTargets(9001);
    EXPECT_TRUE(targets.first);
    EXPECT_EQ(targets.second, (std::vector<std::int32_t> { 9100, 9050 }));
    const auto materials = pets.GetRecipeMaterials(9001, 9100);
    EXPECT_TRUE(materials.first);
    EXPECT_EQ(PetMaterials(materials.second), (std::vector<std::pair<int, int>> { { 501, 2 }, { 502, 3 } }))
        << "the refused duplicate left the first count";
    EXPECT_EQ(PetMaterials(pets.GetRecipe(9499, 9001).second), (std::vector<std::pair<int, int>> { { -5, 1 } }));
    // A known pet with an unknown target fails the same way as an unknown pet: false with an empty
    // list.
    EXPECT_FALSE(pets.GetRecipeMaterials(9001, 9200).first);
    EXPECT_TRUE(pets.GetRecipeMaterials(9001, 9200).second.empty());
    EXPECT_FALSE(pets.GetEvolutionTargets(9002).first);
    EXPECT_TRUE(pets.GetEvolutionTargets(9002).second.empty());
    EXPECT_EQ(pets.AutoFeedingPetList(), (std::vector<std::int32_t> { 9001, 9499 }));
    EXPECT_TRUE(pets.IsAutoFeedingPet(9499));
    EXPECT_FALSE(pets.IsAutoFeedingPet(9002));
}

TEST(PetEggRange, OnlyIds9001To9499AreEggs)
{
    EXPECT_FALSE(IsItemId9001To9499(9000));
    EXPECT_TRUE(IsItemId9001To9499(9001));
    EXPECT_TRUE(IsItemId9001To9499(9499));
    EXPECT_FALSE(IsItemId9001To9499(9500));
}

} // namespace
