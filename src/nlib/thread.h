#pragma once

#include "platform/threadsuspend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// NThread is the base of the library's threads. Start runs Run on a new named thread; Stop
// asks a running body to return (SignalStop) and joins it. A stopped thread can be started
// again. Start and Stop belong to one controlling thread; the state is read from any.
// A derived class calls Stop in its own destructor: once the derived part is gone,
// SignalStop can no longer be called and the body must not be running.
class NThread {
public:
    enum class State : int {
        Stopped = 0, // not started, or stopped and joined
        Running = 1, // set by Start before the thread exists
        Suspended = 2, // stopped where it stood by Suspend
        Finished = 3, // the body returned by itself; set by the thread
    };

    explicit NThread(std::string name);
    virtual ~NThread();
    NThread(const NThread&) = delete;
    NThread& operator=(const NThread&) = delete;

    // False when a thread exists already or the system could not make one; the state then
    // stays as it was.
    bool Start();
    // Stopped: nothing. Running: SignalStop, then wait for the body. Finished: join only.
    // A body that has not returned 3 s after SignalStop is reported and waited for further,
    // because its object must not be destroyed under it; one that hangs for good ends the
    // process after kHardStopLimit.
    void Stop();
    // Running only: stops the body where it stands (it must hold no lock the controlling
    // thread needs meanwhile) and sets Suspended; false when it did not stop.
    bool Suspend();
    // Suspended only: lets the body go on and sets Running.
    bool Resume();

    State GetState() const { return m_state.load(); }
    const std::string& GetName() const { return m_name; }
    // The system's id of the thread the last Start made (as debuggers and process listings
    // show it); 0 before the first Start. Start returns only once it is known.
    std::uint32_t GetThreadId() const { return m_threadId.load(); }

protected:
    // The body; runs on the new thread.
    virtual int Run() = 0;
    // Asks the body to return soon; called on the controlling thread.
    virtual void SignalStop() = 0;

private:
    void Entry();
    void WaitForEnd();

    const std::string m_name;
    std::atomic<State> m_state { State::Stopped };
    std::atomic<std::uint32_t> m_threadId { 0 };
    std::thread m_thread;
    plat::ThreadSuspender m_suspender;
    std::mutex m_endLock;
    std::condition_variable m_endSignal;
    bool m_hasEnded = false;
    bool m_idPublished = false; // under m_endLock, like m_hasEnded
};
