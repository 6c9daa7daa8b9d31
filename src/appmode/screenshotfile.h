#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <string>
#include <string_view>

// The names and the stamp of screenshots: files "<working folder>\ScreenShot\<name>screen
// <character><nnn>.jpg", numbered on through the run without overwriting a file an earlier
// run left, each stamped with the date and time in its bottom-left corner.

// The folder screenshots go to, "<install folder>\ScreenShot" with the install folder's own
// name, so that a saved line names the file in full.
std::string ScreenShotFolder();

// Replaces each of the nine characters a file name cannot hold (" * / : < > ? \ |) by "_".
std::string ReplaceInvalidFileNameChars(std::string text);

// "2024/01/02/Tuesday  03: 04: 05". For service type 0 with an own character id other than 0,
// five blanks and the id's decimal digits as letters follow, so that a shared screenshot
// tells the operators who took it.
std::string FormatScreenShotStamp(const plat::LocalTime& time, int serviceType, std::uint32_t ownCharacterId);

// Hands out the screenshot numbers of the run, from 000 on.
class CScreenShotNumbering {
public:
    // The first of base + "%03d" + ".jpg" from the next number on that does not exist yet;
    // `base` is a name in the program's form under the install root.
    std::string NextFile(std::string_view base);

private:
    int m_next = 0;
};
