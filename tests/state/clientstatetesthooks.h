#pragma once

#include "state/clientstatehooks.h"

#include <string>
#include <vector>

// Records the window notices the client state sends, as "wnd <id> <message> <value>",
// "shortcuts" and "redraw", in order.
struct SRecordedNotices {
    std::vector<std::string> log;

    static SRecordedNotices*& Current()
    {
        static SRecordedNotices* current = nullptr;
        return current;
    }

    static void Record(std::string line)
    {
        if (Current()) {
            Current()->log.push_back(std::move(line));
        }
    }

    // Hooks that record the window notices; the caller may add more before installing them.
    SClientStateHooks Hooks()
    {
        Current() = this;
        SClientStateHooks hooks;
        hooks.sendWindowMsg = [](int id, int message, int value) {
            Record("wnd " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(value));
        };
        hooks.refreshShortcutWnds = [] { Record("shortcuts"); };
        hooks.redrawAll = [] { Record("redraw"); };
        return hooks;
    }

    ~SRecordedNotices()
    {
        Current() = nullptr;
        SetClientStateHooks({});
    }
};
