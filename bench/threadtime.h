#pragma once

#include <ctime>

// This thread's CPU time in seconds: other processes on a shared machine do not count, while
// page faults and allocations of the code under test do.
inline double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double ThreadMs()
{
    return ThreadSeconds() * 1000.0;
}
