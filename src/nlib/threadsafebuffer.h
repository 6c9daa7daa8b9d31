#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// ThreadSafeBuffer gives each calling thread its own zero-filled text buffer of a fixed
// size, made on the thread's first call and kept at the same address for the life of the
// object. The map is locked; a buffer is not, since only its own thread writes it. Each
// per-thread formatter owns one as a function-local static.
class ThreadSafeBuffer {
public:
    explicit ThreadSafeBuffer(std::size_t sizeBytes)
        : m_sizeBytes(sizeBytes)
    {
    }
    virtual ~ThreadSafeBuffer() = default;
    ThreadSafeBuffer(const ThreadSafeBuffer&) = delete;
    ThreadSafeBuffer& operator=(const ThreadSafeBuffer&) = delete;

    // The calling thread's buffer of GetSize() bytes.
    char* Get();
    std::size_t GetSize() const { return m_sizeBytes; }

private:
    const std::size_t m_sizeBytes;
    std::mutex m_lock;
    std::map<std::thread::id, std::unique_ptr<char[]>> m_buffers;
};
