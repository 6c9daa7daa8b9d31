#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/tempinstallroot.h"

#include <string>

// Loads a message table whose text of every id is "m<id>" from the install root (a service
// other than the Korean one reads its file), so a test tells the messages apart. Load the
// table again after the root is gone to go back to the built-in texts.
inline void LoadNumberedMsgTable(const TempInstallRoot& root)
{
    std::string text;
    for (int id = 0; id < kMsgStringCount; ++id) {
        text += "m" + std::to_string(id) + "#";
    }
    root.WriteFile("data/msgStringTable.txt", text);
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 1; };
    SetGameDataHooks(hooks);
    LoadMsgStringTable();
    SetGameDataHooks({});
}
