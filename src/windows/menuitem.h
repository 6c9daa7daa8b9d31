#pragma once

#include <string>
#include <string_view>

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
