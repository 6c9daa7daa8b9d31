/*
 * Builds the pet evolution recipes from script rows and answers questions about them. Each Lua
 * function checks the argument types, then the values, and only then hands the row to the manager,
 * whose answer goes back to the script. A recipe grows by one material per row, so several rows
 * with the same two eggs describe one evolution. The getters return copies, which later rows do
 * not change.
 */
#include "gamedata/petevolutionmgr.h"

#include <algorithm>

CPetEvolutionMgr* g_PetEvolutionMgr = nullptr;

namespace {

// The middle value is true for arguments that must be numbers, and the list follows the argument
// order, so the first bad one is reported.
constexpr SRowCheck kRecipeChecks[] = {
    { 1, true, "argment 1st is must number" },
    { 2, true, "argment 2nd is must number" },
    { 3, true, "argment 3th is must number" },
    { 4, true, "argment 4th is must number" },
};
constexpr const char* kNotAnEgg = "PetEgg Item %d not found or not petegg";

int InsertEvolutionRecipeLGU(lua_State* state)
{
    const SRowArgs args(state, 4);
    // The arguments are read as integers only after this check has passed. The empty action means
    // a bad row changes nothing.
    if (const char* failure = FirstFailedCheck(args, kRecipeChecks)) {
        return TakeRow(state, failure, [] {});
    }
    const std::int32_t petEggId = args.Int(1);
    const std::int32_t evolvedEggId = args.Int(2);
    const std::int32_t itemId = args.Int(3);
    const std::int32_t count = args.Int(4);
    // Both eggs must lie in 9001 to 9499, ends included: 9000 and 9500 are refused. The material's
    // item id is not tested against any range.
    if (!IsItemId9001To9499(petEggId)) {
        return RefuseRow(state, kNotAnEgg, petEggId);
    }
    if (!IsItemId9001To9499(evolvedEggId)) {
        return RefuseRow(state, "Revolutuion PetEgg Item %d not found or not petegg", evolvedEggId);
    }
    // Keeps the rule that a stored material has a count of at least 1; InsertRecipe does not test
    // it again.
    if (count <= 0) {
        return RefuseRow(state, "Material Item Cnt %d Error", count);
    }
    CPetEvolutionMgr& manager = args.Owner<CPetEvolutionMgr>();
    return TakeAnsweredRow(
        state, "InsertRecipe : %s", [&] { return manager.InsertRecipe(petEggId, evolvedEggId, itemId, count); });
}

int InsertPetAutoFeeding(lua_State* state)
{
    const SRowArgs args(state, 1);
    if (!args.IsNumber(1)) {
        return TakeRow(state, "argment 1st is must number", [] {});
    }
    const std::int32_t petEggId = args.Int(1);
    if (!IsItemId9001To9499(petEggId)) {
        return RefuseRow(state, kNotAnEgg, petEggId);
    }
    CPetEvolutionMgr& manager = args.Owner<CPetEvolutionMgr>();
    return TakeAnsweredRow(state, "%s", [&] { return manager.AddAutoFeedingPet(petEggId); });
}

constexpr SLuaFunction kPetEvolutionRows[] = {
    { "InsertEvolutionRecipeLGU", &InsertEvolutionRecipeLGU },
    { "InsertPetAutoFeeding", &InsertPetAutoFeeding },
};

} // namespace

bool CPetEvolutionMgr::Init()
{
    const STableScript script { "system\\PetEvolutionCln_true.lub", "CPetEvolutionMgr", kPetEvolutionRows,
        ETableScriptMessage::ErrorColon };
    return LoadTableScript(script, this);
}

const SEvolutionRecipe* CPetEvolutionMgr::FindRecipe(std::int32_t petEggId, std::int32_t evolvedEggId) const
{
    const auto found = m_recipes.find(petEggId);
    if (found == m_recipes.end()) {
        return nullptr;
    }
    // A linear search over the evolutions of one egg. The pointer leads into the vector and is
    // good only until another recipe is added to it, so callers copy what they need.
    const auto recipe = std::ranges::find(found->second, evolvedEggId, &SEvolutionRecipe::evolvedEggId);
    return recipe != found->second.end() ? &*recipe : nullptr;
}

std::pair<bool, std::vector<std::int32_t>> CPetEvolutionMgr::GetEvolutionTargets(std::int32_t petEggId) const
{
    // Uses find and not the index operator, which would create an empty list for an unknown egg.
    // As InsertRecipe fills each list it creates, a found egg has at least one target.
    const auto found = m_recipes.find(petEggId);
    if (found == m_recipes.end()) {
        return { false, {} };
    }
    std::vector<std::int32_t> targets;
    for (const SEvolutionRecipe& recipe : found->second) {
        targets.push_back(recipe.evolvedEggId);
    }
    return { true, std::move(targets) };
}

std::pair<bool, std::vector<SEvolutionMaterial>> CPetEvolutionMgr::GetRecipeMaterials(
    std::int32_t petEggId, std::int32_t evolvedEggId) const
{
    const SEvolutionRecipe* recipe = FindRecipe(petEggId, evolvedEggId);
    return recipe ? std::pair(true, recipe->materials) : std::pair(false, std::vector<SEvolutionMaterial>());
}

bool CPetEvolutionMgr::IsAutoFeedingPet(std::int32_t petEggId) const
{
    return std::ranges::find(m_autoFeedingPetList, petEggId) != m_autoFeedingPetList.end();
}

STableAnswer CPetEvolutionMgr::InsertRecipe(
    std::int32_t petEggId, std::int32_t evolvedEggId, std::int32_t itemId, std::int32_t count)
{
    // Creates the egg's list on its first row. For example, rows (9001, 9002, 500, 3) and (9001,
    // 9002, 501, 1) give one recipe with two materials, while (9001, 9003, 500, 2) starts a second
    // recipe under 9001.
    std::vector<SEvolutionRecipe>& recipes = m_recipes[petEggId];
    const auto recipe = std::ranges::find(recipes, evolvedEggId, &SEvolutionRecipe::evolvedEggId);
    if (recipe == recipes.end()) {
        recipes.push_back({ evolvedEggId, { { itemId, count } } });
        return {};
    }
    // A repeated material is refused rather than summed, and the count stored first stays. The
    // same item may still appear in another evolution of the egg.
    if (std::ranges::find(recipe->materials, itemId, &SEvolutionMaterial::itemId) != recipe->materials.end()) {
        return { false, "duplicate material ITID" };
    }
    recipe->materials.push_back({ itemId, count });
    return {};
}

STableAnswer CPetEvolutionMgr::AddAutoFeedingPet(std::int32_t petEggId)
{
    // A repeated egg is accepted without being stored twice, unlike a repeated material, so the
    // script gets the same answer both times.
    if (!IsAutoFeedingPet(petEggId)) {
        m_autoFeedingPetList.push_back(petEggId);
    }
    return {};
}
