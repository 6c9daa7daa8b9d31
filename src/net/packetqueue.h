#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// CPacketQueue is a growable byte queue: the connection keeps its bytes to send, its received
// bytes and its held sends in three of them. Unread bytes are moved down to the start before
// the storage grows, and the storage grows by doubling, never past kMaxBytes; emptied, a queue
// that grew past a megabyte goes back to kInitialCapacity. Owned by the connection; main thread
// only.
class CPacketQueue {
public:
    static constexpr std::size_t kInitialCapacity = 40960;
    // A peer that sends without end must not take all memory: past this the queue refuses.
    static constexpr std::size_t kMaxBytes = 32u << 20;

    explicit CPacketQueue(std::size_t capacity = kInitialCapacity) { Reset(capacity); }

    // Empties the queue and gives it `capacity` bytes of storage.
    void Reset(std::size_t capacity = kInitialCapacity);
    // The unread byte count.
    std::size_t GetSize() const { return m_write - m_read; }
    std::size_t GetCapacity() const { return m_storage.size(); }

    // Appends the bytes. False, with nothing appended, when the unread bytes would pass
    // kMaxBytes.
    bool Write(std::span<const std::uint8_t> bytes);
    // Copies out and takes the first destination.size() unread bytes; false, with nothing
    // changed, when fewer are unread.
    bool Read(std::span<std::uint8_t> destination);
    // The same without taking them.
    bool Peek(std::span<std::uint8_t> destination) const;
    // Takes `length` bytes without copying them; false when fewer are unread.
    bool Skip(std::size_t length);
    // Puts the bytes in front of the unread ones; the storage becomes exactly their sum.
    // False, with nothing changed, when that would pass kMaxBytes.
    bool PushFront(std::span<const std::uint8_t> bytes);

    // The unread bytes, borrowed until the next change.
    std::span<const std::uint8_t> Unread() const { return { m_storage.data() + m_read, GetSize() }; }

private:
    bool Fits(std::size_t more) const { return more <= kMaxBytes - GetSize(); }

    std::vector<std::uint8_t> m_storage;
    std::size_t m_read = 0;
    std::size_t m_write = 0;
};
