#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

// The video runtime: it decodes the game's video files frame by frame at their own pace. The
// format is closed and this build carries no decoder for it, so the runtime in use is the null
// one: every open fails with kNoVideoDecoderText. Tests install a fake that plays frames of
// known colours, which lets the players above run their real logic.
namespace plat {

inline constexpr const char* kNoVideoDecoderText = "No decoder for this video format";

// One open video. Frames are numbered from 1; CurrentFrame is the number of the frame the next
// DoFrame decodes, which is also the one it has just decoded until NextFrame moves on.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    virtual std::uint32_t FrameCount() const = 0;
    virtual std::uint32_t CurrentFrame() const = 0;
    // Where the next NextFrame starts from: 0 makes the first frame the next one.
    virtual void SetCurrentFrame(std::uint32_t frame) = 0;
    virtual bool IsPaused() const = 0;
    virtual void Pause(bool paused) = 0;
    // True while the next frame is not due yet.
    virtual bool Wait() = 0;
    virtual void DoFrame() = 0;
    // True when the frame just decoded is late and should be dropped.
    virtual bool ShouldSkip() = 0;
    virtual void NextFrame() = 0;
    // Copies the decoded frame as 32-bit ARGB rows of `pitchPixels` into `pixels`, at most
    // `height` rows and the video's width.
    virtual void CopyToBuffer(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t height) = 0;
    // Volume of a sound track, 0 (silent) to 32768.
    virtual void SetVolume(int track, int volume) = 0;
};

class VideoRuntime {
public:
    virtual ~VideoRuntime() = default;

    // Null with the reason in `error` when the video cannot be opened. OpenMemory reads the
    // bytes in place: they must outlive the stream.
    virtual std::unique_ptr<VideoStream> OpenFile(const std::filesystem::path& path, std::string& error) = 0;
    virtual std::unique_ptr<VideoStream> OpenMemory(std::span<const std::uint8_t> bytes, std::string& error) = 0;
};

// The runtime in use: the null runtime unless a test installed another.
VideoRuntime& Video();
// Installs a runtime for the whole process; nullptr goes back to the null runtime. The caller
// keeps ownership and must outlive every stream it opened.
void InstallVideoRuntime(VideoRuntime* runtime);

} // namespace plat
