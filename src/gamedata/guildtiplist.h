#pragma once

#include "gamedata/tipfile.h"

#include <vector>

// The hints of the guild tip window, read once from "GuildTip.txt" on first use: the loose
// file in the install root for the Korean service, the language folder's copy under the
// data folder for the others. One static object, g_GuildTipList; main thread only.
class CGuildTipList {
public:
    // 1 when the file was read and split, 0 when it is missing or unreadable. Marks the
    // list loaded first, so a missing file is not tried again.
    int Load();
    // Loads first when not tried yet; appends every tip to `tips` and returns it.
    std::vector<Tip>& GetTips(std::vector<Tip>& tips);

private:
    bool m_loaded = false;
    std::vector<Tip> m_tips;
};

extern CGuildTipList g_GuildTipList;
