#include "platform/codepage.h"
#include "platform/foldercache.h"
#include "platform/fs.h"
#include "platform/fs_internal.h"

#include <algorithm>
#include <sys/stat.h>

namespace plat {
namespace {

// "*" matches any run of characters, "?" exactly one; both texts are already folded.
// Wildcards are single bytes that no second byte of a double-byte character can be, so
// the pattern is read byte by byte; the name is stepped by characters of its code page
// (byte by byte when that is -1).
bool Glob(std::string_view pattern, std::string_view name, int nameCodePage)
{
    const auto step = [&](std::size_t pos) { return nameCodePage < 0 ? pos + 1 : CharNext(nameCodePage, name, pos); };
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = step(n);
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starN = step(starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool HasWildcard(std::string_view component)
{
    return component.find_first_of("*?") != std::string_view::npos;
}

} // namespace

std::vector<FolderEntry> ListFolder(std::string_view pattern)
{
    const std::filesystem::path root = fsi::RootCopy();
    std::optional<std::vector<std::string>> parts = fsi::SplitName(pattern, root);
    if (!parts || parts->empty()) {
        return {};
    }
    const std::string last = fsi::FoldCase(parts->back());
    parts->pop_back();
    if (std::any_of(parts->begin(), parts->end(), HasWildcard)) {
        return {};
    }
    const std::optional<fsi::ResolvedName> folder = fsi::ResolveParts(root, *parts, PathUse::Read);
    if (!folder) {
        return {};
    }
    const std::filesystem::path folderPath = folder->Full();

    // A trailing ".*" also matches names without a dot, so "*.*" lists every name, as the
    // Windows find functions do.
    const std::string_view withoutDotStar
        = last.ends_with(".*") ? std::string_view(last).substr(0, last.size() - 2) : std::string_view();

    std::vector<std::pair<std::string, FolderEntry>> found; // folded name, entry
    for (const FolderCache::Entry& entry : FolderCache::Instance().Entries(folderPath)) {
        std::string folded = fsi::FoldCase(entry.programName);
        if (!Glob(last, folded, entry.programCodePage)
            && !(last.ends_with(".*") && Glob(withoutDotStar, folded, entry.programCodePage))) {
            continue;
        }
        struct stat st { };
        if (stat((folderPath / entry.diskName).c_str(), &st) != 0) {
            continue; // removed since the listing, or a dangling link
        }
        FolderEntry item;
        item.name = entry.programName;
        item.isFolder = S_ISDIR(st.st_mode);
        item.sizeBytes = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
        item.modifiedUnix = st.st_mtim.tv_sec;
        found.emplace_back(std::move(folded), std::move(item));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<FolderEntry> entries;
    entries.reserve(found.size());
    for (auto& item : found) {
        entries.push_back(std::move(item.second));
    }
    return entries;
}

} // namespace plat
