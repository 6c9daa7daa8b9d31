#pragma once

#include "nlib/asyncwork.h"
#include "nlib/recycleobjectpool.h"
#include "nlib/recycleobjectpoolmgr.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// What the probe works saw, shared by the test and the works it posts.
struct ProbeRecord {
    std::mutex lock;
    std::vector<int> executed; // labels, in the order executions began
    std::vector<int> completed; // labels, in the order of completion
    std::vector<std::thread::id> completedOn;
    std::atomic<int> running { 0 };
    std::atomic<int> mostRunning { 0 };
    std::atomic<int> started { 0 };
};

// A work that records its executions and completion. It executes `againCount` more times
// than once; with `holdUntilStarted` it waits (bounded) until that many executions have
// begun, so the test can see whether another work ran beside it.
class ProbeWork : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Probe";

    ProbeWork()
        : NAsyncWork(kPoolName)
    {
    }

    void Reset() override
    {
        ++resets;
        record = nullptr;
        label = 0;
        againCount = 0;
        holdUntilStarted = 0;
        executes = 0;
        completes = 0;
        SetWorkKey(0);
    }

    bool Execute() override
    {
        ++executes;
        const int nowRunning = ++record->running;
        int most = record->mostRunning.load();
        while (nowRunning > most && !record->mostRunning.compare_exchange_weak(most, nowRunning)) { }
        {
            std::lock_guard guard(record->lock);
            record->executed.push_back(label);
        }
        ++record->started;
        for (int spins = 0; spins < 2000 && record->started.load() < holdUntilStarted; ++spins) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (holdUntilStarted == 0) {
            std::this_thread::yield();
        }
        --record->running;
        return executes <= againCount;
    }

    void OnComplete() override
    {
        ++completes;
        std::lock_guard guard(record->lock);
        record->completed.push_back(label);
        record->completedOn.push_back(std::this_thread::get_id());
    }

    ProbeRecord* record = nullptr;
    int label = 0;
    int againCount = 0;
    int holdUntilStarted = 0;
    std::atomic<int> executes { 0 };
    std::atomic<int> completes { 0 };
    std::atomic<int> resets { 0 };
};

// A recycle object that is not a work, to check that handles refuse it.
class PlainRecycled : public NRecycleObject {
public:
    static constexpr const char* kPoolName = "Plain";
    PlainRecycled()
        : NRecycleObject(kPoolName)
    {
    }
    void Reset() override { }
};

// The registry of the tests: one pool of probe works, one of plain objects.
class ProbeRegistry : public NRecycleObjectPoolMgr {
public:
    ProbeRegistry()
    {
        Insert(ProbeWork::kPoolName, &probes);
        Insert(PlainRecycled::kPoolName, &plains);
    }

    NRecycleObjectPool<ProbeWork> probes { 2 };
    NRecycleObjectPool<PlainRecycled> plains { 2 };
};
