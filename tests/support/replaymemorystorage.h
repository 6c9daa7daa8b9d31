#pragma once

#include "net/replaystorage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

// A replay file held in memory. Writes past the end grow it (zero-filled gaps), as a file
// does; a write limit makes every write that would reach past it fail, as a full disk does.
// The bytes may be shared with the test that made it, so a test can look at or change the
// file while the replay manager holds it.
class ReplayMemoryStorage final : public IReplayStorage {
public:
    explicit ReplayMemoryStorage(std::shared_ptr<std::vector<std::uint8_t>> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    explicit ReplayMemoryStorage(std::vector<std::uint8_t> bytes = {})
        : m_bytes(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)))
    {
    }

    void SetWriteLimit(std::uint64_t limit) { m_writeLimit = limit; }
    const std::shared_ptr<std::vector<std::uint8_t>>& Bytes() const { return m_bytes; }

    std::uint64_t Size() const override { return m_bytes->size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset > m_bytes->size() || out.size() > m_bytes->size() - offset) {
            return false;
        }
        std::copy_n(m_bytes->begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (offset > m_writeLimit || bytes.size() > m_writeLimit - offset) {
            return false;
        }
        if (offset + bytes.size() > m_bytes->size()) {
            m_bytes->resize(offset + bytes.size());
        }
        std::copy(bytes.begin(), bytes.end(), m_bytes->begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }

private:
    std::shared_ptr<std::vector<std::uint8_t>> m_bytes;
    std::uint64_t m_writeLimit = std::numeric_limits<std::uint32_t>::max();
};
