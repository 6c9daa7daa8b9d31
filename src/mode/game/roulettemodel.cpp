/*
 * Keeps the one registered roulette pointer, which it does not own.
 */
#include "mode/game/roulettemodel.h"

namespace {

IRouletteModel* g_rouletteModel = nullptr;

} // namespace

IRouletteModel* RouletteModel()
{
    return g_rouletteModel;
}

void SetRouletteModel(IRouletteModel* model)
{
    g_rouletteModel = model;
}
