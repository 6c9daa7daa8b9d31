/*
 * Lists, creates and deletes folders through the platform layer; both list functions share one
 * template and differ only in the container they fill.
 */
#include "resource/folders.h"

#include "platform/fs.h"

namespace {

template <class Container> void AppendMatches(Container& out, std::string_view folder, std::string_view pattern)
{
    // The parts are joined without a separator, so folder must bring its own: "AI\" and "*.lua"
    // give "AI\*.lua".
    std::string full(folder);
    full += pattern;
    for (plat::FolderEntry& entry : plat::ListFolder(full)) {
        out.push_back(std::move(entry.name));
    }
}

} // namespace

void GetFileList(std::list<std::string>& out, std::string_view folder, std::string_view pattern)
{
    AppendMatches(out, folder, pattern);
}

void GetFileVector(std::vector<std::string>& out, std::string_view folder, std::string_view pattern)
{
    AppendMatches(out, folder, pattern);
}

bool CreateFolderPath(std::string_view path)
{
    return !path.empty() && plat::CreateFolderPath(path);
}

void DeleteFolder(std::string_view path)
{
    plat::DeleteFolderTree(path);
}
