#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IActSprite;
class IModeWindows;
struct SScreenLogo;

// The own character as screenshots name and stamp it.
struct SScreenShotOwner {
    std::uint32_t characterId = 0;
    std::string characterName;
};

// What the mode base's services need of the subsystems built above and beside it: the window
// manager, the sound manager, the resources, the client state and the text drawing. Each
// registers its part at start-up; an unset hook answers as the comment beside it says. Main
// thread only.
struct SModeHooks {
    // The window manager. Unset: see IModeWindows.
    IModeWindows* windows = nullptr;
    // The sound manager's music fades. Unset: the music is left as it is.
    void (*fadeInMusic)() = nullptr;
    void (*fadeOutMusic)() = nullptr;
    // "cursors.act" with "cursors.spr" through the resource manager; null when missing.
    // Unset: there is no cursor to draw.
    IActSprite* (*cursorSprite)() = nullptr;
    // The client state's copy of a text with every "_" made a blank, stepping by characters
    // of the service's code page. Unset: steps by the install's ANSI code page.
    std::string (*underscoreToBlank)(std::string_view text) = nullptr;
    // The own character. Unset: none (id 0, empty name).
    SScreenShotOwner (*screenShotOwner)() = nullptr;
    // Draws a line of text on the back buffer at (x, y) in the colour 0x00BBGGRR. Unset:
    // screenshots go without their stamp.
    void (*textOutScreen)(int x, int y, std::string_view text, std::uint32_t color) = nullptr;
    // The bitmap "scr_logo.bmp" stamped on screenshots; null when missing. Unset: no logo.
    const SScreenLogo* (*screenShotLogo)() = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetModeHooks(const SModeHooks& hooks);
const SModeHooks& ModeHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListModeHooks(const SModeHooks& hooks);
