#pragma once

#include "nlib/singleton.h"

// The singleton of a table manager that loads its table script when it is created: a failed
// load deletes the new instance again, so the readers find no manager rather than a partial
// one. T has `bool Init()`.
template <class T, T*& Instance>
class CLoadedSingleton : public NSingleton<T, Instance> {
public:
    // False when the instance exists already, could not be made or did not load.
    static bool CreateInstance()
    {
        if (!NSingleton<T, Instance>::CreateInstance()) {
            return false;
        }
        if (Instance->Init()) {
            return true;
        }
        NSingleton<T, Instance>::DestroyInstance();
        return false;
    }
};
