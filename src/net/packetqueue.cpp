/*
 * Keeps the unread bytes as one run between m_read and m_write. Reading only advances m_read; the
 * gap this leaves in front is reclaimed when a Write no longer fits behind m_write, or when
 * PushFront builds new storage.
 */
#include "net/packetqueue.h"

#include <algorithm>
#include <cstring>

namespace {

// A burst would otherwise keep its megabytes for the rest of the session once read, while a
// map's own traffic stays far below this.
constexpr std::size_t kKeptCapacity = 1u << 20;

} // namespace

void CPacketQueue::Reset(std::size_t capacity)
{
    m_read = 0;
    m_write = 0;
    m_storage.assign(capacity, 0);
    m_storage.shrink_to_fit();
}

bool CPacketQueue::Write(std::span<const std::uint8_t> bytes)
{
    if (!Fits(bytes.size())) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    const std::size_t unread = GetSize();
    if (bytes.size() > m_storage.size() - m_write) {
        const std::size_t needed = unread + bytes.size();
        if (needed > m_storage.size()) {
            // Doubling from 40960 for 100000 needed bytes gives 81920, then 163840. The start of
            // at least 1 keeps the loop from sticking at 0 for a queue without storage.
            std::size_t capacity = std::max<std::size_t>(m_storage.size(), 1);
            while (capacity < needed) {
                capacity *= 2;
            }
            // The cap still leaves room, because Fits has already held needed to kMaxBytes.
            // Resizing may move the storage, so the bytes passed in must not come from this
            // queue's own Unread().
            m_storage.resize(std::min(capacity, kMaxBytes));
        }
        // The old and new places of the unread bytes can overlap, which memcpy does not allow.
        std::memmove(m_storage.data(), m_storage.data() + m_read, unread);
        m_read = 0;
        m_write = unread;
    }
    std::memcpy(m_storage.data() + m_write, bytes.data(), bytes.size());
    m_write += bytes.size();
    return true;
}

bool CPacketQueue::Read(std::span<std::uint8_t> destination)
{
    return Peek(destination) && Skip(destination.size());
}

bool CPacketQueue::Peek(std::span<std::uint8_t> destination) const
{
    if (destination.size() > GetSize()) {
        return false;
    }
    if (destination.empty()) {
        return true;
    }
    std::memcpy(destination.data(), m_storage.data() + m_read, destination.size());
    return true;
}

bool CPacketQueue::Skip(std::size_t length)
{
    if (length > GetSize()) {
        return false;
    }
    m_read += length;
    if (GetSize() == 0 && m_storage.size() > kKeptCapacity) {
        Reset();
    }
    return true;
}

bool CPacketQueue::PushFront(std::span<const std::uint8_t> bytes)
{
    if (!Fits(bytes.size())) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    const std::size_t unread = GetSize();
    std::vector<std::uint8_t> storage(bytes.size() + unread);
    std::memcpy(storage.data(), bytes.data(), bytes.size());
    if (unread > 0) {
        std::memcpy(storage.data() + bytes.size(), m_storage.data() + m_read, unread);
    }
    m_storage = std::move(storage);
    m_read = 0;
    m_write = m_storage.size();
    return true;
}
