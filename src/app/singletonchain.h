#pragma once

#include <span>
#include <string>

// The global managers are made in one fixed order and destroyed in another; both orders live
// here as tables, walked by the two functions below. Each subsystem adds its manager's row at
// its place when it is built.

// One manager of the start-up chain. `name` is the text of the "ERROR" box when `create`
// fails. A row whose failure is not fatal (a table that fails to load shows its own box)
// answers true from `create`.
struct SSingletonStep {
    const char* name;
    bool (*create)();
    void (*destroy)();
};

using SingletonDestroy = void (*)();

struct SCreateSingletonsResult {
    bool ok = false;
    std::string name; // "good", or the failing row's name
};

// Creates in table order and stops at the first row that fails. Then the rows it created are
// destroyed again, newest first, so that no manager (and no thread of one) outlives a failed
// start-up.
SCreateSingletonsResult CreateSingletons(std::span<const SSingletonStep> chain);

// Calls each destroy in order. Every DestroyInstance skips a manager that does not exist.
void DestroySingletons(std::span<const SingletonDestroy> order);

// The program's start-up chain.
std::span<const SSingletonStep> SingletonChain();
// The managers destroyed first when shut-down gives back its memory (after the wait for pending
// saves and the worker threads' stop), in that order.
std::span<const SingletonDestroy> EarlyShutdownDestroyOrder();
// The managers destroyed after those, in that order (not the reverse of their creation).
std::span<const SingletonDestroy> ShutdownDestroyOrder();

// Stops the background work manager's worker threads (when it exists) after the pending
// saves had their time.
void StopBackgroundWorkers();
