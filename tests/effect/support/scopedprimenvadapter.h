#pragma once

#include "effect/primitives/primenv.h"
#include "effect/primitives/primenvadapter.h"

// Gives the primitives the program's view of the world (the adapter the game mode's set-up
// installs) for the guard's life, then the one before.
class ScopedPrimEnvAdapter {
public:
    ScopedPrimEnvAdapter() : m_previous(SetPrimEnv(&m_adapter)) { }
    ~ScopedPrimEnvAdapter() { SetPrimEnv(m_previous); }
    ScopedPrimEnvAdapter(const ScopedPrimEnvAdapter&) = delete;
    ScopedPrimEnvAdapter& operator=(const ScopedPrimEnvAdapter&) = delete;

private:
    CPrimEnvAdapter m_adapter;
    IPrimEnv* m_previous;
};
