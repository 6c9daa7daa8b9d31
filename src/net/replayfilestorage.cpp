/*
 * Backs the replay storage interface with one platform file handle. Create and OpenRead hand out
 * the object only after its handle has opened; otherwise the unique_ptr frees it and the caller
 * gets null.
 */
#include "net/replayfilestorage.h"

#include <limits>

std::unique_ptr<CReplayFileStorage> CReplayFileStorage::Create(std::string_view name)
{
    auto storage = std::make_unique<CReplayFileStorage>();
    if (!storage->m_file.Create(name)) {
        return nullptr;
    }
    return storage;
}

std::unique_ptr<CReplayFileStorage> CReplayFileStorage::OpenRead(std::string_view name)
{
    auto storage = std::make_unique<CReplayFileStorage>();
    if (!storage->m_file.OpenRead(name)) {
        return nullptr;
    }
    return storage;
}

std::uint64_t CReplayFileStorage::Size() const
{
    return m_file.Size();
}

bool CReplayFileStorage::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out)
{
    return m_file.ReadAt(offset, out.data(), out.size());
}

bool CReplayFileStorage::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // Seek takes a signed offset, so a larger value would not survive the cast. When the seek
    // fails, nothing is written.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    return m_file.Seek(static_cast<std::int64_t>(offset), plat::SeekOrigin::Begin)
        && m_file.Write(bytes.data(), bytes.size());
}
