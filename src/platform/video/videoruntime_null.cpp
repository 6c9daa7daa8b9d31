/*
 * Holds the process-wide pointer to the installed runtime and a fallback that refuses every open
 * with kNoVideoDecoderText, so Video() has an object to return while nothing is installed.
 */
#include "platform/video/videoruntime.h"

#include <atomic>

namespace plat {
namespace {

class NullVideoRuntime final : public VideoRuntime {
public:
    std::unique_ptr<VideoStream> OpenFile(const std::filesystem::path&, std::string& error) override
    {
        error = kNoVideoDecoderText;
        return nullptr;
    }
    std::unique_ptr<VideoStream> OpenMemory(std::span<const std::uint8_t>, std::string& error) override
    {
        error = kNoVideoDecoderText;
        return nullptr;
    }
};

std::atomic<VideoRuntime*> s_installedVideo { nullptr };

} // namespace

VideoRuntime& Video()
{
    static NullVideoRuntime nullRuntime;
    VideoRuntime* installed = s_installedVideo.load(std::memory_order_acquire);
    return installed ? *installed : nullRuntime;
}

void InstallVideoRuntime(VideoRuntime* runtime)
{
    // Release pairs with the acquire load in Video(): a thread that sees the pointer also sees the
    // runtime fully built.
    s_installedVideo.store(runtime, std::memory_order_release);
}

} // namespace plat
