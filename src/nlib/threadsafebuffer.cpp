/*
 * Looks up the caller's buffer by thread id under the lock, allocating it on first use.
 */
#include "nlib/threadsafebuffer.h"

char* ThreadSafeBuffer::Get()
{
    std::lock_guard guard(m_lock);
    std::unique_ptr<char[]>& buffer = m_buffers[std::this_thread::get_id()];
    if (!buffer) {
        buffer = std::make_unique<char[]>(m_sizeBytes); // value-initialised: zero-filled
    }
    return buffer.get();
}
