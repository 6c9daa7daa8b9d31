#pragma once

#include <cstdint>
#include <thread>

namespace plat {

// The words a stopped thread and its suspender share (futex words, read atomically).
struct SuspendWords {
    std::uint32_t parked = 0; // 1 while the thread waits in the handler
    std::uint32_t release = 1; // 1 lets the handler return
};

// Stops another thread of this process where it stands and lets it go on later. The stopped
// thread waits inside a signal handler, so whatever lock it holds stays held: the thread that
// stops it must not need one of them until it resumes it (the rule of every outside
// suspension). One object per thread that may be stopped; used by its controlling thread.
class ThreadSuspender {
public:
    ThreadSuspender() = default;
    ThreadSuspender(const ThreadSuspender&) = delete;
    ThreadSuspender& operator=(const ThreadSuspender&) = delete;

    // Returns once the thread has stopped. False when it is already stopped, when it is the
    // calling thread, or when it did not stop within a second (it has ended, or it cannot
    // take the signal); it then goes on as before.
    bool Suspend(std::thread::native_handle_type thread);
    // Lets the stopped thread go on and returns once it runs again. False when it was not
    // stopped by this object.
    bool Resume();
    bool IsSuspended() const;

private:
    SuspendWords m_words; // sent with the signal to the handler on the stopped thread
    bool m_suspended = false;
};

} // namespace plat
