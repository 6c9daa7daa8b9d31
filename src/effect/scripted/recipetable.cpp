/*
 * Maps a scripted effect id to the function that runs its step. Add expands runs of ids into one
 * slot per id, which leaves Find a range check and an array read. RecipeTable returns the table
 * built from all the row groups unless an override is set.
 */
#include "effect/scripted/recipetable.h"

#include "effect/recipes/reciperows.h"
#include "effect/scripted/invalideffectreport.h"
#include "effect/scripted/qeneffect.h"

#include <cassert>

namespace {

const CRecipeTable* g_override = nullptr;

constexpr SRecipeRow kInvalidRows[] = {
    { 19, 19, recipe::Invalid },
    { 243, 243, recipe::Invalid },
};

CRecipeTable BuildRecipeTable()
{
    CRecipeTable table;
    // These rows claim ids 19 and 243, so the groups added below must leave them out; filling a
    // slot again trips the assert in Add.
    table.Add(kInvalidRows);
    AddRecipeRows0To149(table);
    AddRecipeRows150To299(table);
    AddRecipeRows300To373(table);
    AddRecipeRows374To490(table);
    AddRecipeRows491To599(table);
    AddRecipeRows600To699(table);
    AddRecipeRows700To799(table);
    AddRecipeRows800To899(table);
    AddRecipeRows900To999(table);
    AddRecipeRows1000To1656(table);
    return table;
}

} // namespace

void CRecipeTable::Add(std::span<const SRecipeRow> rows)
{
    for (const SRecipeRow& row : rows) {
        assert(row.firstId >= 0 && row.lastId < kScriptedEffectIdCount && row.firstId <= row.lastId);
        // Both ends are included: a row from 25 to 27 fills three slots.
        for (int id = row.firstId; id <= row.lastId; ++id) {
            assert(!m_slots[std::size_t(id)] && "recipe slot filled twice");
            if (m_slots[std::size_t(id)]) {
                ++m_refilled;
            }
            m_slots[std::size_t(id)] = row.fn;
        }
    }
}

RecipeFn CRecipeTable::Find(int effectId) const
{
    if (effectId < 0 || effectId >= kScriptedEffectIdCount) {
        return nullptr;
    }
    return m_slots[std::size_t(effectId)];
}

bool recipe::Nothing(CQenEffect&)
{
    return true;
}

bool recipe::Invalid(CQenEffect& effect)
{
    g_invalidEffectReport.Report(effect.m_effectId);
    return false;
}

const CRecipeTable& RecipeTable()
{
    // Built on the first call even while an override is set; the override only changes which table
    // is returned.
    static const CRecipeTable table = BuildRecipeTable();
    return g_override ? *g_override : table;
}

const CRecipeTable* SetRecipeTableOverride(const CRecipeTable* table)
{
    const CRecipeTable* previous = g_override;
    g_override = table;
    return previous;
}
