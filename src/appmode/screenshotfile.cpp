/*
 * Builds the folder, the cleaned name, the stamp text and the numbered file name of a screenshot.
 * Only the numbering keeps state, a counter that moves on with each number tried.
 */
#include "appmode/screenshotfile.h"

#include "platform/fs.h"

#include <cstdio>

namespace {
constexpr std::string_view kInvalidFileNameChars = "\"*/:<>?\\|";
constexpr const char* kWeekdays[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
// Stands for the digits 0-9 in the stamp's character code.
constexpr char kDigitLetters[] = "KDQRMXTFHZ";
} // namespace

std::string ScreenShotFolder()
{
    return plat::InstallRootName() + "\\ScreenShot";
}

std::string ReplaceInvalidFileNameChars(std::string text)
{
    for (char& c : text) {
        // Backslash and colon are replaced too, so pass a single name part and not a whole path.
        if (kInvalidFileNameChars.find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return text;
}

std::string FormatScreenShotStamp(const plat::LocalTime& time, int serviceType, std::uint32_t ownCharacterId)
{
    // A weekday outside 0 to 6 falls back to Sunday, which keeps the index inside the table.
    const int weekday = time.dayOfWeek >= 0 && time.dayOfWeek < 7 ? time.dayOfWeek : 0;
    char line[96];
    std::snprintf(line, sizeof(line), "%d/%02d/%02d/%s  %02d: %02d: %02d", time.year, time.month, time.day,
        kWeekdays[weekday], time.hour, time.minute, time.second);
    std::string stamp = line;
    if (serviceType == 0 && ownCharacterId != 0) {
        stamp += "     ";
        for (char digit : std::to_string(ownCharacterId)) {
            // Id 1052 becomes "DKXQ".
            stamp += kDigitLetters[digit - '0'];
        }
    }
    return stamp;
}

std::string CScreenShotNumbering::NextFile(std::string_view base)
{
    for (;;) {
        char number[16];
        // Three digits are a minimum: after 999 comes 1000. Numbers already taken are used up as
        // well, so none is tried twice.
        std::snprintf(number, sizeof(number), "%03d", m_next++);
        std::string candidate = std::string(base) + number + ".jpg";
        if (!plat::IsRegularFile(candidate) && !plat::IsFolder(candidate)) {
            return candidate;
        }
    }
}
