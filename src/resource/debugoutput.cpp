/*
 * Routes developer texts through one atomic function pointer, loaded once per call so the null
 * test and the call see the same function.
 */
#include "resource/debugoutput.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<DebugOutputFn> s_debugOutput { nullptr };

} // namespace

void SetDebugOutput(DebugOutputFn write)
{
    s_debugOutput.store(write);
}

void WriteDebugOutput(const std::string& text)
{
    if (const DebugOutputFn write = s_debugOutput.load()) {
        write(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}
