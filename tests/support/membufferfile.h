/*
 * Serves a byte vector it owns through the CMemFile interface, handing out pointers into it
 * without copying.
 */
#pragma once

#include "resource/memfile.h"

#include <cstdint>
#include <vector>

// A CMemFile over bytes held in memory: archives built by ArchiveWriter.
class MemBufferFile final : public CMemFile {
public:
    explicit MemBufferFile(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

    std::uint64_t GetSize() const override { return m_bytes.size(); }
    const std::uint8_t* GetData(std::uint64_t offset, std::uint64_t length) override
    {
        // Subtracting after the offset check avoids the overflow that offset + length could have.
        if (offset > m_bytes.size() || length > m_bytes.size() - offset) {
            return nullptr;
        }
        return m_bytes.data() + offset;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};
