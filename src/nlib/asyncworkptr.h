#pragma once

#include <string>

class NAsyncWork;
class NRecycleObjectPoolMgr;

// NAsyncWorkPtr owns one work between leaving its pool and going back: it is moved from the
// request method to the request queue, a worker, the response queue and the drain, and its
// destruction gives the work back to its pool by the work's own pool name. Never copied; a
// moved-from handle is empty.
class NAsyncWorkPtr {
public:
    NAsyncWorkPtr() = default;
    // Takes a work from the registry's named pool; empty when the registry is null, no pool
    // has that name or the pool could make no object.
    NAsyncWorkPtr(NRecycleObjectPoolMgr* registry, const std::string& poolName);
    NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr& operator=(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr(const NAsyncWorkPtr&) = delete;
    NAsyncWorkPtr& operator=(const NAsyncWorkPtr&) = delete;
    ~NAsyncWorkPtr();

    NAsyncWork* Get() const { return m_work; }
    NAsyncWork* operator->() const { return m_work; }
    explicit operator bool() const { return m_work != nullptr; }

private:
    void GiveBack();

    NRecycleObjectPoolMgr* m_registry = nullptr;
    NAsyncWork* m_work = nullptr;
};
