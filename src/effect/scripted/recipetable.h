#pragma once

#include "effect/effectlimits.h"

#include <array>
#include <span>

class CQenEffect;

// One step of a scripted effect's recipe; true keeps the effect (its duration then ends it),
// false ends it at once.
using RecipeFn = bool (*)(CQenEffect&);

// Recipes of a run of ids.
struct SRecipeRow {
    int firstId;
    int lastId;
    RecipeFn fn;
};

// The recipe of every scripted effect id, one slot per id 0..1657. An empty slot is an id
// without a recipe. A value, so tests can build their own; the program's is built once on first use.
class CRecipeTable {
public:
    // Fills the slots of each row. A slot filled twice or an id outside the table is a
    // programming error.
    void Add(std::span<const SRecipeRow> rows);
    // Null for an empty slot or an id outside the table.
    RecipeFn Find(int effectId) const;
    // How many times a row filled a slot that another row had filled (0 for a sound table; the
    // later row wins).
    int RefilledSlots() const { return m_refilled; }

private:
    std::array<RecipeFn, kScriptedEffectIdCount> m_slots {};
    int m_refilled = 0;
};

namespace recipe {
// An id whose recipe is to do nothing but live its duration.
bool Nothing(CQenEffect& effect);
// An id that has no recipe by design: reported, and the effect ends at once.
bool Invalid(CQenEffect& effect);
} // namespace recipe

// The program's table (built on first use), or the one a test put in its place.
const CRecipeTable& RecipeTable();
// Puts a table in the program's place (null restores it); returns the one it replaced.
const CRecipeTable* SetRecipeTableOverride(const CRecipeTable* table);
