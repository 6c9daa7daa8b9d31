/*
 * Passes works from the main thread to workers and back through two queues. Workers get raw
 * pointers to both queues, which is why the queues are built before them and destroyed after them.
 * A separate pointer lets per-frame code drain the client's manager without knowing its owner.
 */
#include "nlib/asyncworkmgr.h"

#include "nlib/asyncwork.h"
#include "nlib/asyncworkrequestqueue.h"
#include "nlib/asyncworkresponsequeue.h"
#include "nlib/asyncworkthread.h"

#include <new>

namespace {
NAsyncWorkMgr* s_clientWorkMgr = nullptr;
} // namespace

// Only the pointer is kept, with no ownership; null clears it.
void RegisterClientWorkMgr(NAsyncWorkMgr* manager)
{
    s_clientWorkMgr = manager;
}

void ProcessClientWorks(unsigned maxCount)
{
    if (s_clientWorkMgr) {
        s_clientWorkMgr->ProcessResponses(maxCount);
    }
}

NAsyncWorkMgr::NAsyncWorkMgr(unsigned workerCount)
    : m_workerCount(workerCount)
{
    m_ok = Build();
}

bool NAsyncWorkMgr::Build()
{
    try {
        auto requests = std::make_unique<NAsyncWorkRequestQueue>();
        if (!requests->IsOk()) {
            return false;
        }
        m_requests = std::move(requests);
        m_responses = std::make_unique<NAsyncWorkResponseQueue>();
        for (unsigned i = 0; i < m_workerCount; ++i) {
            auto worker = std::make_unique<NAsyncWorkThread>(m_requests.get(), m_responses.get());
            // Workers built before the failing one stay in the list, and the destructor handles
            // them.
            if (!worker->IsOk()) {
                return false;
            }
            m_workers.push_back(std::move(worker));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

NAsyncWorkMgr::~NAsyncWorkMgr()
{
    // The workers must be stopped and gone before the queues they point to are destroyed.
    Stop();
    m_workers.clear();
    m_requests.reset();
    m_responses.reset();
}

bool NAsyncWorkMgr::Start()
{
    for (const auto& worker : m_workers) {
        if (!worker->Start()) {
            return false;
        }
    }
    return true;
}

void NAsyncWorkMgr::PostRequest(NAsyncWorkPtr work)
{
    // After a failed build there may be no request queue, and the work is then not queued.
    if (work && m_requests) {
        m_requests->Push(std::move(work));
    }
}

void NAsyncWorkMgr::ProcessResponses(unsigned maxCount)
{
    if (!m_responses) {
        return;
    }
    // The limit bounds the completions of one call; works beyond it stay queued for the next.
    for (unsigned i = 0; i < maxCount; ++i) {
        NAsyncWorkPtr finished = m_responses->Pop();
        if (!finished) {
            return;
        }
        finished->OnComplete();
    }
}

void NAsyncWorkMgr::Stop()
{
    for (const auto& worker : m_workers) {
        worker->Stop();
    }
}
