#pragma once

#include <cstdint>
#include <span>

// The bytes of one open replay file, read and written at absolute offsets. The replay manager
// owns the one it works on: a file on the disk in the program, bytes in memory in tests and
// the fuzz target. Main thread only.
class IReplayStorage {
public:
    virtual ~IReplayStorage() = default;

    virtual std::uint64_t Size() const = 0;
    // Each moves exactly the span's bytes or fails; a read past the end fails.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    virtual bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
};
