#pragma once

#include <memory>

// NSingleton gives a global manager its CreateInstance / DestroyInstance pair over one global
// pointer, so start-up and shut-down run in the fixed orders of the start-up table and a
// test can create the one manager it needs. A manager that can fail while constructing
// reports it through IsConstructed(); managers without that member always succeed.
template <class T, T*& Instance>
class NSingleton {
public:
    // False when the instance exists already or could not be made.
    static bool CreateInstance()
    {
        if (Instance) {
            return false;
        }
        auto made = std::make_unique<T>();
        if constexpr (requires { made->IsConstructed(); }) {
            if (!made->IsConstructed()) {
                return false;
            }
        }
        Instance = made.release();
        return true;
    }

    static void DestroyInstance()
    {
        delete Instance;
        Instance = nullptr;
    }
};
