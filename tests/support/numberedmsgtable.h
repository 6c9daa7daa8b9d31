#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/tempinstallroot.h"

#include <map>
#include <string>

// Loads a message table whose text of every id is "m<id>", or the one `texts` gives it, from
// the install root (a service other than the Korean one reads its file), so a test tells the
// messages apart. Load the table again after the root is gone to go back to the built-in texts.
inline void LoadNumberedMsgTable(const TempInstallRoot& root, const std::map<int, std::string>& texts = {})
{
    std::string text;
    for (int id = 0; id < kMsgStringCount; ++id) {
        const auto given = texts.find(id);
        text += (given != texts.end() ? given->second : "m" + std::to_string(id)) + "#";
    }
    root.WriteFile("data/msgStringTable.txt", text);
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 1; };
    SetGameDataHooks(hooks);
    LoadMsgStringTable();
    SetGameDataHooks({});
}
