/*
 * Turns program file names into paths on disk beneath one install root. A name is split against
 * the root and then walked component by component; each step tries the candidate spellings first
 * and a search that ignores case second. Reads fail at the first component not found, while other
 * uses carry on and give a path that may not exist yet. The root is shared state behind a mutex,
 * and replacing it empties the folder cache.
 */
#include "platform/executable.h"
#include "platform/foldercache.h"
#include "platform/fs.h"
#include "platform/fs_internal.h"

#include <mutex>
#include <sys/stat.h>
#include <system_error>

namespace plat {
namespace {

// Guards g_root. RootLocked() may write the root, so its callers must already hold this.
std::mutex g_rootMutex;
std::filesystem::path g_root;

// Until start-up chooses one, the root is the executable's folder.
const std::filesystem::path& RootLocked()
{
    if (g_root.empty()) {
        std::error_code error;
        g_root = std::filesystem::canonical(ExecutableFolder(), error);
        if (error) {
            // If this fails too, the root stays empty and the next call tries again.
            g_root = std::filesystem::current_path(error);
        }
    }
    return g_root;
}

// The first name of `candidates`, or failing that of the entries matching `component`
// without regard to case, that exists in `folder` (as a folder when `needFolder`).
std::optional<std::string> FindOnDisk(const std::filesystem::path& folder, std::string_view component,
    const std::vector<std::string>& candidates, bool needFolder)
{
    const auto fits = [&folder, needFolder](const std::string& name) {
        struct stat st { };
        // stat follows symbolic links, so a link to a folder passes as a folder.
        return stat((folder / name).c_str(), &st) == 0 && (!needFolder || S_ISDIR(st.st_mode));
    };
    for (const std::string& candidate : candidates) {
        if (fits(candidate)) {
            return candidate;
        }
    }
    for (std::string& match : FolderCache::Instance().FindIgnoringCase(folder, component)) {
        if (fits(match)) {
            return std::move(match);
        }
    }
    return std::nullopt;
}

} // namespace

namespace fsi {

std::filesystem::path ResolvedName::Prefix(std::size_t count) const
{
    // A count of 0 gives the root alone; one beyond the parts gives the whole path.
    std::filesystem::path path = root;
    for (std::size_t i = 0; i < count && i < diskParts.size(); ++i) {
        path /= diskParts[i];
    }
    return path;
}

std::filesystem::path RootCopy()
{
    std::lock_guard lock(g_rootMutex);
    return RootLocked();
}

// For parts a, b, c and a use other than Read, where only a exists, existingCount ends at 1 while
// diskParts holds all three, b and c in their first candidate spelling.
std::optional<ResolvedName> ResolveParts(
    const std::filesystem::path& root, const std::vector<std::string>& parts, PathUse use)
{
    ResolvedName resolved;
    resolved.root = root;
    std::filesystem::path current = root;
    bool missing = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::vector<std::string> candidates = DiskCandidates(parts[i]);
        if (candidates.empty()) {
            return std::nullopt;
        }
        const bool last = i + 1 == parts.size();
        if (last) {
            resolved.spelledLast = candidates.front();
        }
        std::optional<std::string> found;
        if (!missing) {
            // Components before the last must be folders, so a plain file in the middle counts as
            // missing.
            found = FindOnDisk(current, parts[i], candidates, !last);
        }
        if (found) {
            ++resolved.existingCount;
        } else if (use == PathUse::Read) {
            return std::nullopt;
        } else {
            // Once one component is missing, nothing below it can exist.
            missing = true;
            found = candidates.front();
        }
        current /= *found;
        resolved.diskParts.push_back(std::move(*found));
    }
    return resolved;
}

std::optional<ResolvedName> Resolve(std::string_view name, PathUse use)
{
    // One copy serves both the split and the walk, so a root replaced in between cannot mix two
    // roots.
    const std::filesystem::path root = RootCopy();
    const std::optional<std::vector<std::string>> parts = SplitName(name, root);
    if (!parts) {
        return std::nullopt;
    }
    return ResolveParts(root, *parts, use);
}

} // namespace fsi

bool SetInstallRoot(const std::filesystem::path& root)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(root, error);
    // A path that does not exist or is not a folder leaves the earlier root in place.
    if (error || !std::filesystem::is_directory(canonical, error)) {
        return false;
    }
    {
        std::lock_guard lock(g_rootMutex);
        g_root = canonical;
    }
    FolderCache::Instance().Clear();
    return true;
}

const std::filesystem::path& InstallRoot()
{
    std::lock_guard lock(g_rootMutex);
    return RootLocked();
}

std::string InstallRootName()
{
    std::string name;
    for (const std::filesystem::path& part : fsi::RootCopy().relative_path()) {
        name += '/';
        name += fsi::ProgramFormOf(part.native()).bytes;
    }
    // The root "/" has no relative parts, so the loop adds nothing.
    return name.empty() ? "/" : name;
}

std::optional<std::filesystem::path> ResolvePath(std::string_view name, PathUse use)
{
    const std::optional<fsi::ResolvedName> resolved = fsi::Resolve(name, use);
    if (!resolved) {
        return std::nullopt;
    }
    return resolved->Full();
}

} // namespace plat
