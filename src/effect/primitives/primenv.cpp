/*
 * Keeps one borrowed environment pointer and answers from a shared neutral object while it is
 * null.
 */
#include "effect/primitives/primenv.h"

#include <utility>

namespace {
IPrimEnv* g_primEnv = nullptr;
}

IPrimEnv& PrimEnv()
{
    static IPrimEnv none;
    return g_primEnv ? *g_primEnv : none;
}

IPrimEnv* SetPrimEnv(IPrimEnv* env)
{
    return std::exchange(g_primEnv, env);
}
