#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

enum class SeekOrigin { Begin, Current, End };

// FileHandle is one open file of the disk, named in the program's form and resolved through
// ResolvePath (so it never leaves the install root). It also makes read-only mappings of the
// file. Move-only; closed on destruction. One thread at a time.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens an existing regular file for reading. False when it is missing, is not a
    // regular file, or cannot be opened.
    bool OpenRead(std::string_view name);
    // Creates or truncates a file for reading and writing. Its folder must exist already.
    bool Create(std::string_view name);
    // Creates a new file for reading and writing; false when any entry of that name exists
    // already (in any letter case the resolver matches), so nothing is ever overwritten.
    bool CreateNew(std::string_view name);
    // Opens a file for writing at its end, creating it when missing (its folder must exist).
    // Every write appends, so a crash never loses what the file held.
    bool OpenAppend(std::string_view name);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The file's size in bytes; 0 when closed.
    std::uint64_t Size() const;
    // Each of these moves exactly n bytes or fails.
    bool Read(void* out, std::size_t n);
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n);
    bool Write(const void* data, std::size_t n);
    bool Seek(std::int64_t distance, SeekOrigin origin);

    // A read-only view of [offset, offset + length) of the file, or null. The offset must be
    // a multiple of MapGranularity(). Release it with Unmap.
    const std::uint8_t* Map(std::uint64_t offset, std::size_t length);
    static void Unmap(const std::uint8_t* view, std::size_t length);
    static std::size_t MapGranularity();

private:
    int m_fd = -1;
};

} // namespace plat
