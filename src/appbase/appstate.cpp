/*
 * Holds the shared state flags and forwards the pump and quit-save calls to registered functions;
 * while none is set, they do nothing.
 */
#include "appbase/appstate.h"

SAppState g_app;

namespace {
void (*s_pump)() = nullptr;
void (*s_quitSaves)(bool) = nullptr;
} // namespace

void PumpWindowMessages()
{
    if (s_pump) {
        s_pump();
    }
}

void SetWindowMessagePump(void (*pump)())
{
    s_pump = pump;
}

void RunQuitSaves(bool gameModeRuns)
{
    if (s_quitSaves) {
        s_quitSaves(gameModeRuns);
    }
}

void SetQuitSaveHook(void (*saves)(bool gameModeRuns))
{
    s_quitSaves = saves;
}
