#pragma once

// Replaces the global operator new and delete of the benchmark program that includes this
// header (include it from exactly one file of a program) with malloc and free, counting the
// allocations made while g_countAllocations is set. g++ warns about the mismatched pair once
// it inlines them: such programs build with -Wno-mismatched-new-delete.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<bool> g_countAllocations { false };
inline std::atomic<std::uint64_t> g_allocations { 0 };

// Runs `work` and answers the heap allocations it made.
template <class Work> std::uint64_t CountAllocations(Work&& work)
{
    g_allocations = 0;
    g_countAllocations = true;
    work();
    g_countAllocations = false;
    return g_allocations;
}

void* operator new(std::size_t size)
{
    if (g_countAllocations.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
