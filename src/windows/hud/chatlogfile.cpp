/*
 * Saves a list of text lines under a file name not yet in use and announces a saved file in the
 * chat window; an empty result from SaveChatLogFile signals failure, so a caller can skip
 * ReportChatLogSaved.
 */
#include "windows/hud/chatlogfile.h"

#include "platform/fs.h"
#include "ui/manager/writelinestofile.h"
#include "windows/hud/chatwndsupport.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kChatLogSavedColor = 0x00FF00;

} // namespace

std::string SaveChatLogFile(std::string_view folder, std::string_view stem, const std::vector<std::string>& lines)
{
    const std::string folderName(folder);
    if (!plat::IsFolder(folderName) && !plat::CreateFolderPath(folderName)) {
        return {};
    }
    const std::string base = folderName + "\\" + std::string(stem);
    std::string path = base + ".txt";
    // With "A.txt" and "A001.txt" present the loop ends at "A002.txt".
    for (int counter = 1; plat::ResolvePath(path, plat::PathUse::Read); ++counter) {
        char number[12];
        std::snprintf(number, sizeof(number), "%03d", counter);
        path = base + number + ".txt";
    }
    if (WriteLinesToNewFile(lines, path) == 0) {
        return {};
    }
    return path;
}

void ReportChatLogSaved(std::string_view path)
{
    // The player is told where the file lies, program folder included, as the main chat does.
    ShowChatWnd();
    ShowChatWndLine(plat::InstallRootName() + "\\" + std::string(path) + " is Saved.", kChatLogSavedColor);
}
