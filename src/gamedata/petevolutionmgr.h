#pragma once

#include "gamedata/loadedsingleton.h"
#include "gamedata/tablescript.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Pet eggs are the item ids 9001 to 9499.
inline constexpr std::int32_t kFirstPetEggId = 9001;
inline constexpr std::int32_t kLastPetEggId = 9499;
inline constexpr bool IsItemId9001To9499(std::int32_t itemId)
{
    return itemId >= kFirstPetEggId && itemId <= kLastPetEggId;
}

struct SEvolutionMaterial {
    std::int32_t itemId = 0;
    std::int32_t count = 0; // above 0
};

// One evolution of a pet egg: the evolved egg and its materials, no item twice.
struct SEvolutionRecipe {
    std::int32_t evolvedEggId = 0;
    std::vector<SEvolutionMaterial> materials;
};

class CPetEvolutionMgr;
extern CPetEvolutionMgr* g_PetEvolutionMgr;

// The pet evolution recipes and the self-feeding pets from
// "system\PetEvolutionCln_true.lub". Created, and loaded, by the client state's
// construction, which also destroys it; a failed load leaves no manager. Main thread only.
class CPetEvolutionMgr : public CLoadedSingleton<CPetEvolutionMgr, g_PetEvolutionMgr> {
public:
    CPetEvolutionMgr() = default;
    virtual ~CPetEvolutionMgr() = default;

    // Runs the script, which calls InsertEvolutionRecipeLGU and InsertPetAutoFeeding. False
    // after a box captioned "CPetEvolutionMgr".
    bool Init();

    // The evolved eggs of a pet egg in script order; (false, empty) without a recipe.
    std::pair<bool, std::vector<std::int32_t>> GetEvolutionTargets(std::int32_t petEggId) const;
    // The materials of one evolution; (false, empty) when it is not listed.
    std::pair<bool, std::vector<SEvolutionMaterial>> GetRecipeMaterials(
        std::int32_t petEggId, std::int32_t evolvedEggId) const;
    std::pair<bool, std::vector<SEvolutionMaterial>> GetRecipe(std::int32_t petEggId, std::int32_t evolvedEggId) const
    {
        return GetRecipeMaterials(petEggId, evolvedEggId);
    }
    bool IsAutoFeedingPet(std::int32_t petEggId) const;

    // The operations behind the rows.
    STableAnswer InsertRecipe(std::int32_t petEggId, std::int32_t evolvedEggId, std::int32_t itemId, std::int32_t count);
    STableAnswer AddAutoFeedingPet(std::int32_t petEggId);

    const std::map<std::int32_t, std::vector<SEvolutionRecipe>>& Recipes() const { return m_recipes; }
    const std::vector<std::int32_t>& AutoFeedingPetList() const { return m_autoFeedingPetList; }

private:
    const SEvolutionRecipe* FindRecipe(std::int32_t petEggId, std::int32_t evolvedEggId) const;

    std::map<std::int32_t, std::vector<SEvolutionRecipe>> m_recipes;
    std::vector<std::int32_t> m_autoFeedingPetList;
};
