#pragma once

#include "nlib/inter.h"
#include "nlib/messagequeue.h"
#include "nlib/object.h"
#include "nlib/thread.h"

class NAsyncWorkRequestQueue;
class NAsyncWorkResponseQueue;

// NAsyncWorkThread is one worker of the background work manager: it takes works from the
// request queue, executes them, and hands finished ones to the response queue. Its own
// message queue carries the quit message, which wins over pending works. It registers with
// the message manager while it exists; the manager owns the worker and both queues and
// keeps the queues alive longer than the worker.
class NAsyncWorkThread : public NObject, public NInter, public NThread {
public:
    NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses);
    ~NAsyncWorkThread() override;

    // False when the message queue has no semaphore, or there is no message manager or the
    // registration failed.
    bool IsOk() const { return m_ok; }

    void PushMessage(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam) override;

protected:
    int Run() override;
    void SignalStop() override;

private:
    void ExecuteNextWork();

    bool m_ok = false;
    bool m_registered = false;
    NMessageQueue m_messages;
    NAsyncWorkRequestQueue* const m_requests;
    NAsyncWorkResponseQueue* const m_responses;
};
