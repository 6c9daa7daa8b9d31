/*
 * Reads, maps, writes, creates, deletes and renames files and folders through POSIX calls. Names
 * are resolved to disk paths first, and operations that change the disk then tell the FolderCache
 * to forget the folders concerned, or later listings could be stale. A whole-file write goes to a
 * temporary file that is renamed over the target, and a tree is deleted through descriptors
 * relative to the parent folder. Failures come back as false or nullopt.
 */
#include "platform/filehandle.h"
#include "platform/foldercache.h"
#include "platform/fs.h"
#include "platform/fs_internal.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Owns one open descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (it may report a failed write).
    bool Close()
    {
        // Cleared before closing, so the destructor cannot close the number again after another
        // thread has been given it.
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0;
    }

private:
    int m_fd;
};

bool StatPath(const std::filesystem::path& path, struct stat& st)
{
    return stat(path.c_str(), &st) == 0;
}

// write may take only part of the bytes or be interrupted by a signal, so it is repeated from
// where it stopped until all are out.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the missing folders among the first `count` components, spelled as resolved.
bool CreateMissingFolders(const fsi::ResolvedName& resolved, std::size_t count)
{
    // For a/b/c with only a existing, this makes a/b and forgets the listing of a, then makes
    // a/b/c and forgets that of a/b. EEXIST passes because someone else may have made the folder
    // since the name was resolved.
    for (std::size_t i = resolved.existingCount; i < count; ++i) {
        const std::filesystem::path folder = resolved.Prefix(i + 1);
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
        FolderCache::Instance().Forget(resolved.Prefix(i));
    }
    return true;
}

// Removes `name` in the folder open as `folderFd` with everything below it. Links are
// removed, never followed: each folder is opened with O_NOFOLLOW relative to its parent's
// descriptor, so swapping a folder for a link while we work cannot lead outside.
bool RemoveTreeAt(int folderFd, const char* name)
{
    struct stat st { };
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISDIR(st.st_mode)) {
        return unlinkat(folderFd, name, 0) == 0 || errno == ENOENT;
    }
    FileDescriptor self(openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!self.IsOpen()) {
        return false;
    }
    // Names are gathered before anything is deleted, so the listing is not disturbed by its own
    // deletions.
    std::vector<std::string> children;
    {
        // closedir also closes the descriptor the stream was given, so it gets a duplicate; self
        // is still needed to reach the children.
        const int listFd = dup(self.Get());
        DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0) {
                close(listFd);
            }
            return false;
        }
        while (const dirent* item = readdir(dir)) {
            const std::string_view child = item->d_name;
            if (child != "." && child != "..") {
                children.emplace_back(child);
            }
        }
        closedir(dir);
    }
    bool removed = true;
    for (const std::string& child : children) {
        // The call stands before && so that one failure does not stop the remaining children from
        // being removed.
        removed = RemoveTreeAt(self.Get(), child.c_str()) && removed;
    }
    self.Close();
    return removed && unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view name)
{
    const std::optional<std::filesystem::path> path = ResolvePath(name, PathUse::Read);
    struct stat st { };
    // Checked before opening: opening a FIFO would wait for a writer, opening a device may
    // act on it, and a folder would read as nothing.
    if (!path || !StatPath(*path, st) || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the check.
    // fstat then describes the file really opened, and its size sets the buffer.
    FileDescriptor fd(open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break; // shortened while we read
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

SharedBytes SharedBytes::Adopt(std::vector<std::uint8_t> bytes)
{
    const auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // Points at the vector's bytes but shares ownership of the vector, so nothing is copied and
    // the bytes live as long as the last holder.
    return { std::shared_ptr<const std::uint8_t[]>(owner, owner->data()), owner->size() };
}

std::optional<SharedBytes> MapWholeFile(std::string_view name)
{
    FileHandle file;
    if (!file.OpenRead(name)) {
        return std::nullopt;
    }
    const std::uint64_t size = file.Size();
    // An empty file is a success with null data and size 0, as a mapping of no bytes cannot be
    // made. One too large for size_t is refused, which matters on 32-bit systems.
    if (size == 0 || size > std::numeric_limits<std::size_t>::max()) {
        return size == 0 ? std::optional(SharedBytes {}) : std::nullopt;
    }
    const auto length = static_cast<std::size_t>(size);
    if (const std::uint8_t* view = file.Map(0, length)) {
        // The deleter remembers the length because unmapping needs it; it runs when the last copy
        // is dropped.
        return SharedBytes { std::shared_ptr<const std::uint8_t[]>(
                                 view, [length](const std::uint8_t* mapped) { FileHandle::Unmap(mapped, length); }),
            length };
    }
    std::vector<std::uint8_t> bytes(length);
    if (!file.ReadAt(0, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return SharedBytes::Adopt(std::move(bytes));
}

bool WriteWholeFile(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const std::optional<fsi::ResolvedName> resolved = fsi::Resolve(name, PathUse::Write);
    // IsRoot is tested before size() - 1, which would wrap round for an empty list. The last
    // component is the file itself, so only the folders above it are made.
    if (!resolved || resolved->IsRoot() || !CreateMissingFolders(*resolved, resolved->diskParts.size() - 1)) {
        return false;
    }
    static std::atomic<unsigned> s_counter { 0 };
    const std::filesystem::path target = resolved->Full();
    const std::filesystem::path folder = target.parent_path();
    // Placed in the target's own folder, since rename cannot cross file systems. Process id and
    // counter keep concurrent writers apart, and O_EXCL refuses a name already taken.
    const std::filesystem::path temp
        = folder / (".quen-tmp-" + std::to_string(getpid()) + "-" + std::to_string(s_counter.fetch_add(1)));
    FileDescriptor fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.IsOpen()) {
        return false;
    }
    // The old file stays whole until the new one is complete on the disk.
    const bool written = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
    // Close comes first so that it runs even after a failed write; rename is reached only when
    // both went well.
    if (!fd.Close() || !written || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        FolderCache::Instance().Forget(folder);
        return false;
    }
    FolderCache::Instance().Forget(folder);
    return true;
}

bool IsRegularFile(std::string_view name)
{
    const std::optional<std::filesystem::path> path = ResolvePath(name, PathUse::Read);
    struct stat st { };
    return path && StatPath(*path, st) && S_ISREG(st.st_mode);
}

bool IsFolder(std::string_view name)
{
    const std::optional<std::filesystem::path> path = ResolvePath(name, PathUse::Read);
    struct stat st { };
    return path && StatPath(*path, st) && S_ISDIR(st.st_mode);
}

bool CreateFolderPath(std::string_view name)
{
    const std::optional<fsi::ResolvedName> resolved = fsi::Resolve(name, PathUse::Write);
    struct stat st { };
    // The kind is checked on the disk at the end because EEXIST, or a name found while resolving,
    // may stand for a file.
    return resolved && CreateMissingFolders(*resolved, resolved->diskParts.size()) && StatPath(resolved->Full(), st)
        && S_ISDIR(st.st_mode);
}

bool DeleteFolderTree(std::string_view name)
{
    const std::optional<fsi::ResolvedName> resolved = fsi::Resolve(name, PathUse::Read);
    if (!resolved || resolved->IsRoot()) {
        return false;
    }
    const std::filesystem::path path = resolved->Full();
    struct stat st { };
    // lstat takes a link as itself: a link to a folder is accepted and removed, and its target is
    // left alone.
    if (lstat(path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))) {
        return false;
    }
    const std::filesystem::path parent = path.parent_path();
    FileDescriptor parentFd(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool removed = parentFd.IsOpen() && RemoveTreeAt(parentFd.Get(), path.filename().c_str());
    // Forgotten even on failure, since part of the tree may be gone.
    FolderCache::Instance().ForgetTree(path);
    FolderCache::Instance().Forget(parent);
    return removed;
}

bool DeleteFile(std::string_view name)
{
    const std::optional<std::filesystem::path> path = ResolvePath(name, PathUse::Read);
    struct stat st { };
    if (!path || lstat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    const bool removed = unlink(path->c_str()) == 0;
    FolderCache::Instance().Forget(path->parent_path());
    return removed;
}

bool RenamePath(std::string_view from, std::string_view to)
{
    const std::optional<fsi::ResolvedName> source = fsi::Resolve(from, PathUse::Read);
    const std::optional<fsi::ResolvedName> target = fsi::Resolve(to, PathUse::Write);
    // Only the last component of the target may be missing: with three parts, two found passes (3
    // < 3 is false) and one found is refused (2 < 3).
    if (!source || !target || source->IsRoot() || target->IsRoot()
        || target->existingCount + 1 < target->diskParts.size()) {
        return false;
    }
    const std::filesystem::path sourcePath = source->Full();
    std::filesystem::path targetPath = target->Full();
    if (target->existingCount == target->diskParts.size()) {
        // The target exists; it may be the source itself under another case ("a.txt" to
        // "A.TXT"), which renames to the new spelling.
        if (targetPath != sourcePath || target->spelledLast == target->diskParts.back()) {
            return false;
        }
        targetPath = targetPath.parent_path() / target->spelledLast;
    }
    // The kernel refuses an existing target in the same step as the rename, leaving no gap for
    // another process to create one.
    int result = renameat2(AT_FDCWD, sourcePath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace flag: check first, as well as we can.
        struct stat st { };
        result = lstat(targetPath.c_str(), &st) == 0 ? -1 : rename(sourcePath.c_str(), targetPath.c_str());
    }
    FolderCache::Instance().ForgetTree(sourcePath);
    FolderCache::Instance().Forget(sourcePath.parent_path());
    FolderCache::Instance().Forget(targetPath.parent_path());
    return result == 0;
}

} // namespace plat
