#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry of a pop-up menu a window offers: its text and the command it stands for.
struct SMenuItem {
    SMenuItem(std::string_view entryText, int entryCommand)
        : text(entryText)
        , command(entryCommand)
    {
    }
    std::string text;
    int command = 0;
};

inline constexpr int kPopupMenuWindowId = 18;

// Opens the pop-up menu window (18) at the cursor plus (1, 1), kept on the screen, with the
// entries' texts; it reports the chosen row to the window of `ownerId` (with `ownerIndex`,
// message 83). Nothing when there are no entries or the menu cannot be made.
void OpenPopupMenu(const std::vector<SMenuItem>& items, int ownerId, int ownerIndex);
