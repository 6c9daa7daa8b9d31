#pragma once

#include "effect/recipes/recipesteps.h"

class CQenEffect;
class CRecipeTable;

// The rows of the recipe table, one function per run of ids; BuildRecipeTable calls them once.
void AddRecipeRows0To149(CRecipeTable& table);
void AddRecipeRows150To299(CRecipeTable& table);
void AddRecipeRows300To373(CRecipeTable& table);
void AddRecipeRows374To490(CRecipeTable& table);
void AddRecipeRows491To599(CRecipeTable& table);
void AddRecipeRows600To699(CRecipeTable& table);
void AddRecipeRows700To799(CRecipeTable& table);
void AddRecipeRows800To899(CRecipeTable& table);
void AddRecipeRows900To999(CRecipeTable& table);
void AddRecipeRows1000To1656(CRecipeTable& table);

namespace recipe {

// The clip step with its result dropped: the effect ends by its duration.
inline bool LayerIgnored(CQenEffect& effect)
{
    LayerStep(effect);
    return true;
}

} // namespace recipe
