#pragma once

#include <cstdint>

// CMemFile hands out read-only ranges of a file (an archive) by pointer, so the archive
// reader never copies what it does not need. Implementations: CMemMapFile over a mapped
// file; tests use one over a byte array.
class CMemFile {
public:
    virtual ~CMemFile() = default;

    virtual std::uint64_t GetSize() const = 0;
    // A pointer to `length` bytes of the file starting at `offset`, or null when the range
    // does not lie inside the file or cannot be read. The pointer stays valid until the next
    // GetData on the same object. Not thread-safe: callers serialise.
    virtual const std::uint8_t* GetData(std::uint64_t offset, std::uint64_t length) = 0;
};
