#pragma once

#include "net/replaystorage.h"
#include "platform/filehandle.h"

#include <memory>
#include <string_view>

// A replay file on the disk, named in the program's form ("Replay\a.rrf"). Main thread only.
class CReplayFileStorage final : public IReplayStorage {
public:
    // Creates (or empties) the file for writing; null when it cannot be made.
    static std::unique_ptr<CReplayFileStorage> Create(std::string_view name);
    // Opens an existing file for reading; null when it cannot be opened.
    static std::unique_ptr<CReplayFileStorage> OpenRead(std::string_view name);

    std::uint64_t Size() const override;
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;

private:
    plat::FileHandle m_file;
};
