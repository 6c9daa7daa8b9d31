#pragma once

#include <string>

// The application's process-wide state flags, kept by the window procedure and read by the
// modes every frame, and the two registration points through which the lower layers reach
// the top of the program. Main thread only.
struct SAppState {
    // The application is in front (SetAppActive). While it is not and the device runs full
    // screen, the modes skip drawing.
    bool active = false;
    // A full-screen window came back to the front: the modes restore the device and reload
    // the window surfaces on their next frame and clear it.
    bool restoreNeeded = false;
    // The player closed the window: ends the mode loops.
    bool quitRequested = false;
    // A quit ends the process right after shut-down's saves (the process entry's run): what
    // the process holds goes with it, so the modes leave their memory to that end.
    bool quitEndsProcess = false;
    // The current folder when the main window was made. Nothing reads it: that folder is the
    // install root, so the screenshot, log and emblem folders are relative names resolved below
    // it.
    std::string workingFolder;
};

extern SAppState g_app;

// Drains the main window's queued messages through the window procedure. Both modes call it at
// the start of every frame, and the world loader while it waits. The program's top sets the
// pump once the main window exists; without one (tests, no window) it does nothing.
void PumpWindowMessages();
void SetWindowMessagePump(void (*pump)());

// The saves that quitting starts (the account-bound data; in the game mode also the
// character-bound data). The user-data managers set it when they exist; unset, quitting saves
// nothing because nothing exists to save.
void RunQuitSaves(bool gameModeRuns);
void SetQuitSaveHook(void (*saves)(bool gameModeRuns));
