#pragma once

#include "nlib/recycleobject.h"

#include <cstdint>

// NAsyncWork is one background job: taken from its pool and filled on the main thread,
// executed on a worker, completed on the main thread, then given back to its pool.
// Two works with the same key never execute at the same time.
class NAsyncWork : public NRecycleObject {
public:
    using NRecycleObject::NRecycleObject;

    // Runs on a worker thread and may use only the work's own data and thread-safe services.
    // True asks to run again after the works queued behind it; false means finished. It
    // must end in bounded time (network calls need time-outs): stopping the workers waits
    // for it. A retrying work waits for its own not-before time rather than returning true
    // at once, or it keeps a worker busy.
    virtual bool Execute() { return false; }
    // Runs on the main thread once, after the last Execute; everything that touches the
    // game's state belongs here.
    virtual void OnComplete() { }

    std::uint64_t GetWorkKey() const { return m_workKey; }
    void SetWorkKey(std::uint64_t key) { m_workKey = key; }

private:
    std::uint64_t m_workKey = 0;
};
