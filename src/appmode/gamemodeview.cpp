/*
 * Holds the one registered game mode view, null until one is set.
 */
#include "appmode/gamemodeview.h"

namespace {

IGameModeView* g_gameModeView = nullptr;

} // namespace

void SetGameModeView(IGameModeView* view)
{
    g_gameModeView = view;
}

IGameModeView* GetGameModeView()
{
    return g_gameModeView;
}
