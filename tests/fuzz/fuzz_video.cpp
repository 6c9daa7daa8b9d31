#include "platform/pcmstream.h"
#include "platform/video/videoruntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A video as the program plays it from the archives: opened in place, every frame decoded and
// copied, its sound resampled onto a stream, then played again from its start. An open video
// must keep within a texture's size, and its frame count may only shrink while it plays.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto runtime
        = plat::CreateLibavVideoRuntime([] { return std::make_shared<plat::PcmStream>(22050, 2, 500); });
    std::string error;
    const auto stream = runtime->OpenMemory({ data, size }, error);
    if (!stream) {
        if (error.empty()) {
            __builtin_trap(); // a refusal always says why
        }
        return 0;
    }
    const std::uint32_t width = stream->Width();
    const std::uint32_t height = stream->Height();
    if (width == 0 || height == 0 || width > plat::kMaxVideoSide || height > plat::kMaxVideoSide) {
        __builtin_trap();
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    const std::uint32_t declared = stream->FrameCount();
    for (int round = 0; round < 2; ++round) {
        // A lying count is bounded by the data, which ends the video; 300 frames at most here.
        for (std::uint32_t frame = 0; frame < 300 && stream->CurrentFrame() <= stream->FrameCount(); ++frame) {
            stream->DoFrame();
            stream->CopyToBuffer(pixels.data(), width, height);
            if (stream->CurrentFrame() == stream->FrameCount()) {
                break;
            }
            stream->NextFrame();
        }
        if (stream->FrameCount() > declared) {
            __builtin_trap();
        }
        stream->SetCurrentFrame(0);
        stream->NextFrame();
    }
    return 0;
}
