#pragma once

// What the roads that flood the program with map-server packets measure of its memory: the
// resident pages, and the heap's bytes in use less the received bytes' queue (the resident figure
// leaves out what the allocator hands out again from pages it already holds).
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/heapinuse.h"

#include <cstddef>
#include <fstream>
#include <unistd.h>

struct SFloodMemory {
    std::size_t resident = 0;
    std::size_t heap = 0;
};

inline SFloodMemory FloodMemoryNow()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    // The receive queue's storage holds the flood itself while it waits unread: what the
    // program adds is the rest.
    const std::size_t queued = InstanceCQenConnection().ReceiveQueue().GetCapacity();
    const std::size_t heap = HeapInUse();
    return { resident * std::size_t(sysconf(_SC_PAGESIZE)), heap > queued ? heap - queued : 0 };
}

// What a peak adds to a figure from before (0 when it did not grow).
inline std::size_t FloodAdded(std::size_t peak, std::size_t before)
{
    return peak > before ? peak - before : 0;
}
