#include "planted.h"

#include "state/chatcommand.h"
#include "state/clientstatehooks.h"
#include "ui/manager/uiwindowmgr.h"

SPlantedState g_plantedState;

namespace {

SPlantedHooks s_plantedHooks;

int PlantedRead()
{
    return g_plantedState.plantedUnset;
}

void PlantedWrite()
{
    g_plantedState.plantedUnread = 1;
    SPlantedState& state = g_plantedState;
    for (std::size_t i = 0; i < state.plantedSized.size(); ++i) {
        state.plantedSized[i] = 1;
    }
}

// A block with a writer and no reader.
struct SPlantedRow {
    int id;
    int (*read)();
    void (*write)();
};

constexpr SPlantedRow kPlantedRows[] = {
    { 1, &PlantedRead, &PlantedWrite },
    { 2, nullptr, &PlantedWrite },
};

// A command with a word and no executor.
constexpr SChatCommandSource kPlantedCommands[] = {
    { "/planted", 0, 9995 },
};

} // namespace

void SetPlantedHook(const SPlantedHooks& hooks)
{
    s_plantedHooks = hooks;
}

bool PlantedSwitchOn(const CPlantedSwitch& plantedSwitch)
{
    for (const SPlantedRow& row : kPlantedRows) {
        row.write();
    }
    // A message to a window id that the window factory registers nothing for.
    ClientStateHooks().sendWindowMsg(9996, 1, 0);
    if (IPlantedWindow* window = dynamic_cast<IPlantedWindow*>(g_WindowMgr->GetWindow(9997))) {
        window->PlantedShow();
    }
    return plantedSwitch.IsPlantedOn() && s_plantedHooks.plantedNotice;
}
