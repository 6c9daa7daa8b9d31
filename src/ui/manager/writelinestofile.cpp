/*
 * Joins the lines in memory and writes them with one call; the two entry points differ only in how
 * they open the file.
 */
#include "ui/manager/writelinestofile.h"

#include "platform/filehandle.h"

namespace {

int WriteLines(plat::FileHandle& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return file.Write(text.data(), text.size()) ? 1 : 0;
}

} // namespace

int WriteLinesToFile(const std::vector<std::string>& lines, std::string_view path)
{
    plat::FileHandle file;
    // An empty list still creates the file.
    return file.Create(path) ? WriteLines(file, lines) : 0;
}

int WriteLinesToNewFile(const std::vector<std::string>& lines, std::string_view path)
{
    plat::FileHandle file;
    return file.CreateNew(path) ? WriteLines(file, lines) : 0;
}
