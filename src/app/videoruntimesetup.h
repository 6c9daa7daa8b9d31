#pragma once

#include "platform/video/videoruntime.h"

#include <memory>

// The program's video runtime, over the decoding libraries, with every video's sound track on
// the sound manager's output: installed while the object lives, from the first step of a run
// to its last, so no video opens before it or plays after it.
class CVideoRuntimeSetup {
public:
    CVideoRuntimeSetup();
    ~CVideoRuntimeSetup();
    CVideoRuntimeSetup(const CVideoRuntimeSetup&) = delete;
    CVideoRuntimeSetup& operator=(const CVideoRuntimeSetup&) = delete;

private:
    std::unique_ptr<plat::VideoRuntime> m_runtime;
};
