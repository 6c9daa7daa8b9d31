/*
 * Reads tip files and cuts their text into tips. The two readers differ in where they look and in
 * line ends: the loose one turns CR LF into LF, the localized one returns the bytes unchanged. The
 * splitter removes no carriage returns, so those left in its input stay at the ends of lines.
 */
#include "gamedata/tipfile.h"

#include "gamedata/gamedatahooks.h"
#include "platform/fs.h"
#include "resource/file.h"

std::vector<Tip> SplitHashTips(std::string_view text)
{
    std::vector<Tip> tips;
    Tip current;
    std::size_t lineStart = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '\n' && text[pos] != '#') {
            continue;
        }
        // Empty lines are kept: "A#", a line feed and "B#" give a second tip of two lines, an
        // empty one and "B".
        current.emplace_back(text.substr(lineStart, pos - lineStart));
        lineStart = pos + 1;
        if (text[pos] == '#') {
            tips.push_back(std::move(current));
            // A moved-from vector has no guaranteed content, so it is emptied before the next tip
            // starts.
            current.clear();
        }
    }
    return tips;
}

std::optional<std::string> ReadLooseTextFile(std::string_view name)
{
    const auto bytes = plat::ReadWholeFile(name);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(bytes->size());
    for (std::size_t pos = 0; pos < bytes->size(); ++pos) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        const bool crBeforeLf = (*bytes)[pos] == '\r' && pos + 1 < bytes->size() && (*bytes)[pos + 1] == '\n';
        if (!crBeforeLf) {
            text.push_back(static_cast<char>((*bytes)[pos]));
        }
    }
    return text;
}

std::optional<std::string> ReadLocalizedDataFile(std::string_view name)
{
    const std::string path = LocalizedPath(name);
    if (!CFile::IsFileExist(path, false)) {
        return std::nullopt;
    }
    CFile file;
    if (!file.Open(path, CFile::kModeRead)) {
        return std::nullopt;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes), file.GetSize());
}
