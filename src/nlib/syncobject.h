#pragma once

#include <mutex>

// The library's locks stand for re-entrant critical sections: the thread that holds one
// may take it again. NSyncObject holds one for the length of a scope, which is how every
// lock of the library is taken.
using NCriticalSection = std::recursive_mutex;
using NSyncObject = std::lock_guard<NCriticalSection>;
