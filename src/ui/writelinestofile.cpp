/*
 * Writes the lines to a newly created file, each ended by a newline, and returns 1, or 0 on
 * failure.
 */
#include "ui/writelinestofile.h"

#include "platform/filehandle.h"

int WriteLinesToFile(const std::vector<std::string>& lines, std::string_view path)
{
    plat::FileHandle file;
    if (!file.Create(path)) {
        return 0;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return file.Write(text.data(), text.size()) ? 1 : 0;
}
