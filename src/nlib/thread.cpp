#include "nlib/thread.h"

#include "platform/crashhook.h"
#include "platform/threadname.h"

#include <cassert>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kStopWarning { 3000 };
constexpr std::chrono::milliseconds kHardStopLimit { 15000 };

} // namespace

NThread::NThread(std::string name)
    : m_name(std::move(name))
{
}

NThread::~NThread()
{
    assert(m_state.load() != State::Running && "a derived thread must Stop in its own destructor");
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool NThread::Start()
{
    if (m_thread.joinable() || m_state.load() != State::Stopped) {
        return false;
    }
    std::unique_lock lock(m_endLock);
    m_hasEnded = false;
    m_idPublished = false;
    // Running is stored before the thread exists, so a body that returns at once cannot
    // have its Finished overwritten.
    m_state.store(State::Running);
    try {
        m_thread = std::thread([this] { Entry(); });
    } catch (const std::system_error&) {
        m_state.store(State::Stopped);
        return false;
    }
    // Only the new thread can read its own id; it publishes it before its body runs.
    m_endSignal.wait(lock, [this] { return m_idPublished; });
    return true;
}

void NThread::Stop()
{
    const State state = m_state.load();
    if (state == State::Stopped) {
        return;
    }
    if (state == State::Suspended) {
        Resume();
    }
    if (state == State::Running || state == State::Suspended) {
        SignalStop();
        WaitForEnd();
    }
    m_thread.join();
    m_state.store(State::Stopped);
}

bool NThread::Suspend()
{
    if (m_state.load() != State::Running || !m_suspender.Suspend(m_thread.native_handle())) {
        return false;
    }
    // A body stopped just after it marked itself finished stays finished, and goes on.
    State running = State::Running;
    if (!m_state.compare_exchange_strong(running, State::Suspended)) {
        m_suspender.Resume();
        return false;
    }
    return true;
}

bool NThread::Resume()
{
    if (m_state.load() != State::Suspended) {
        return false;
    }
    // Running is stored first, so a body that returns at once can still mark itself finished.
    m_state.store(State::Running);
    m_suspender.Resume();
    return true;
}

void NThread::Entry()
{
    {
        std::lock_guard lock(m_endLock);
        m_threadId.store(static_cast<std::uint32_t>(::gettid()));
        m_idPublished = true;
    }
    m_endSignal.notify_all();
    plat::SetCurrentThreadName(m_name);
    // A stack overflow on this thread must still reach the crash report.
    plat::PrepareThreadForCrashReports();
    Run();
    State running = State::Running;
    m_state.compare_exchange_strong(running, State::Finished);
    {
        std::lock_guard lock(m_endLock);
        m_hasEnded = true;
    }
    m_endSignal.notify_all();
}

void NThread::WaitForEnd()
{
    std::unique_lock lock(m_endLock);
    const auto hasEnded = [this] { return m_hasEnded; };
    if (m_endSignal.wait_for(lock, kStopWarning, hasEnded)) {
        return;
    }
    std::fprintf(stderr, "Thread %s has not ended 3000 ms after being asked to stop; still waiting\n", m_name.c_str());
    if (m_endSignal.wait_for(lock, kHardStopLimit - kStopWarning, hasEnded)) {
        return;
    }
    // Destroying the object under a body that still runs would corrupt memory; ending the
    // process is the only safe way out.
    std::fprintf(stderr, "Thread %s did not end; ending the process\n", m_name.c_str());
    std::fflush(nullptr);
    _exit(1);
}
