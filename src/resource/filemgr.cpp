/*
 * Finds a file by name in a list of archives or on the disk and hands it out as one zero-padded
 * heap block, which the caller gives back through FreeFile. LoadFile only picks the order of the
 * two sources; both write sizeBytes on success alone, so a miss in the first leaves nothing to
 * undo for the second. The archive list has no lock, so adding or removing archives must not
 * overlap with a load or a look-up.
 */
#include "resource/filemgr.h"

#include "platform/filehandle.h"
#include "platform/fs.h"
#include "resource/hpak.h"
#include "resource/memmapfile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Members are destroyed in reverse order, so pak goes before the file it was opened on.
struct SArchive {
    std::unique_ptr<CMemFile> file;
    std::unique_ptr<CHPak> pak;
};

// Newest first. Changed only during start-up (and by tests), before other threads read it.
std::vector<SArchive> s_archives;
std::atomic<bool> s_readFolderFirst { false };

// Every block has 8 zero bytes after its data: some text readers scan to a zero byte.
constexpr std::size_t kPaddingBytes = 8;

// calloc zeroes the padding along with the data: 100 data bytes take 108. The block must be
// released with std::free.
std::uint8_t* AllocateBlock(std::uint64_t dataBytes)
{
    return static_cast<std::uint8_t*>(std::calloc(dataBytes + kPaddingBytes, 1));
}

} // namespace

bool CFileMgr::AddArchive(std::string_view path)
{
    auto file = std::make_unique<CMemMapFile>();
    file->Open(path);
    return AddArchive(std::move(file));
}

bool CFileMgr::AddArchive(std::unique_ptr<CMemFile> file)
{
    auto pak = std::make_unique<CHPak>();
    const bool opened = pak->Open(file.get());
    s_archives.insert(s_archives.begin(), SArchive { std::move(file), std::move(pak) });
    return opened;
}

void CFileMgr::RemoveArchives()
{
    s_archives.clear();
}

void CFileMgr::SetReadFolderFirst(bool diskFirst)
{
    s_readFolderFirst.store(diskFirst);
}

std::uint8_t* CFileMgr::LoadFile(std::string_view path, std::uint32_t& sizeBytes, bool diskOnly)
{
    if (diskOnly) {
        return LoadFromDisk(path, sizeBytes);
    }
    if (s_readFolderFirst.load()) {
        if (std::uint8_t* block = LoadFromDisk(path, sizeBytes)) {
            return block;
        }
        return LoadFromArchives(path, sizeBytes);
    }
    if (std::uint8_t* block = LoadFromArchives(path, sizeBytes)) {
        return block;
    }
    return LoadFromDisk(path, sizeBytes);
}

std::uint8_t* CFileMgr::LoadFromDisk(std::string_view path, std::uint32_t& sizeBytes)
{
    plat::FileHandle file;
    if (!file.OpenRead(path)) {
        return nullptr;
    }
    // The size decides before anything is allocated or read: a file above the block limit is
    // refused unread.
    const std::uint64_t size = file.Size();
    if (size > CHPak::kMaxBlockBytes) {
        std::fprintf(stderr,
            "quenmark: the file %.*s is %llu bytes, more than the 1 GiB a data file may hold; it is not read\n",
            static_cast<int>(path.size()), path.data(), static_cast<unsigned long long>(size));
        return nullptr;
    }
    // An empty file counts as a miss, so with the disk tried first LoadFile still goes on to the
    // archives.
    if (size == 0) {
        return nullptr;
    }
    std::uint8_t* block = AllocateBlock(size);
    if (!block) {
        return nullptr;
    }
    if (!file.Read(block, static_cast<std::size_t>(size))) {
        std::free(block);
        return nullptr;
    }
    sizeBytes = static_cast<std::uint32_t>(size);
    return block;
}

std::uint8_t* CFileMgr::LoadFromArchives(std::string_view path, std::uint32_t& sizeBytes)
{
    SNameKey key;
    if (!key.Set(path)) {
        return nullptr;
    }
    for (SArchive& archive : s_archives) {
        SPakEntry entry;
        // The sizes are checked before realSize decides an allocation. A failure here or below
        // moves on to the next older archive, so a damaged newer copy does not hide a readable
        // older one.
        if (!archive.pak->FindEntry(key, &entry) || !CHPak::HasSaneSizes(entry)) {
            continue;
        }
        std::uint8_t* block = AllocateBlock(entry.realSize);
        if (!block) {
            continue;
        }
        if (archive.pak->ReadEntry(entry, block)) {
            sizeBytes = entry.realSize;
            return block;
        }
        std::free(block);
    }
    return nullptr;
}

void CFileMgr::FreeFile(std::uint8_t* block)
{
    std::free(block);
}

bool CFileMgr::IsExist(std::string_view path, bool diskOnly)
{
    if (!diskOnly) {
        SNameKey key;
        if (key.Set(path)) {
            for (const SArchive& archive : s_archives) {
                if (archive.pak->FindEntry(key, nullptr)) {
                    return true;
                }
            }
        }
    }
    // Only presence is tested, in the archives and here: an empty file on the disk counts,
    // although LoadFromDisk gives null for it.
    return !plat::ListFolder(path).empty();
}
