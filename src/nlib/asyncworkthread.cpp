#include "nlib/asyncworkthread.h"

#include "nlib/asyncwork.h"
#include "nlib/asyncworkrequestqueue.h"
#include "nlib/asyncworkresponsequeue.h"
#include "nlib/messagemgr.h"

#include <array>
#include <cstdio>
#include <exception>

namespace {

// An exception must not end the process from a worker; the work counts as finished and is
// completed on the main thread as usual.
bool ExecuteCatching(NAsyncWork& work)
{
    try {
        return work.Execute();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "AsyncWorkThread: work of pool %s threw: %s\n", work.GetPoolName().c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "AsyncWorkThread: work of pool %s threw\n", work.GetPoolName().c_str());
    }
    return false;
}

} // namespace

NAsyncWorkThread::NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses)
    : NThread("AsyncWorkThread")
    , m_requests(requests)
    , m_responses(responses)
{
    m_registered = g_MessageMgr && g_MessageMgr->Register(GetObjectId(), this);
    m_ok = m_registered && m_messages.IsOk();
}

NAsyncWorkThread::~NAsyncWorkThread()
{
    Stop();
    if (m_registered && g_MessageMgr) {
        g_MessageMgr->Unregister(GetObjectId(), this);
    }
}

void NAsyncWorkThread::PushMessage(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam)
{
    m_messages.Push(id, wparam, lparam);
}

void NAsyncWorkThread::SignalStop()
{
    m_messages.Push(kQuitMessageId, 0, 0);
}

int NAsyncWorkThread::Run()
{
    // The own queue comes first: when both are signalled the lower index wins, so a quit
    // message is seen before any further work.
    const std::array<plat::Semaphore*, 2> waitFor { &m_messages.GetSemaphore(), &m_requests->GetSemaphore() };
    for (;;) {
        const int signalled = plat::WaitAny(waitFor);
        if (signalled == 0) {
            const auto message = m_messages.Pop();
            if (message && message->id == kQuitMessageId) {
                return 0;
            }
        } else if (signalled == 1) {
            ExecuteNextWork();
        }
    }
}

void NAsyncWorkThread::ExecuteNextWork()
{
    NAsyncWorkPtr work = m_requests->Pop();
    if (!work) {
        return;
    }
    const std::uint64_t key = work->GetWorkKey();
    // The work goes back or on before its key is released, so a work of the same key can
    // never slip in between.
    if (ExecuteCatching(*work.Get())) {
        m_requests->Push(std::move(work));
    } else {
        m_responses->Push(std::move(work));
    }
    m_requests->ReleaseKey(key);
}
