#pragma once

#include "platform/device3d.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

// The video runtime: it decodes the game's video files frame by frame at their own pace, in
// the program over libavformat and libavcodec (any container and codec they know, the game's
// video format's first version among them; its second version has no decoder there). Without
// an installed runtime every open fails with kNoVideoDecoderText; tests install a fake that
// plays frames of known colours, which lets the players above run their real logic.
namespace plat {

class PcmStream;

inline constexpr const char* kNoVideoDecoderText = "No decoder for this video format";
// Why else a video cannot be opened; a reason from the decoding library may follow in
// parentheses.
inline constexpr const char* kVideoUnreadableText = "The video file cannot be read";
inline constexpr const char* kVideoDamagedText = "The video file is damaged";
inline constexpr const char* kVideoCutShortText = "The video file is cut short";
inline constexpr const char* kVideoTooLargeText = "The video is too large";
inline constexpr const char* kVideoNoFramesText = "The video has no frames";
// The largest width and height of a video: the largest texture the 3-D devices make.
inline constexpr std::uint32_t kMaxVideoSide = kMaxTextureSide;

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
    // Volume of a sound track, 0 (silent) to 32768 (full, as a video opens).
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

// Opens the stream a video's sound track plays through; null leaves the video silent. Called on
// the thread that decodes, once per video, when its first sound arrives.
using PcmStreamOpener = std::function<std::shared_ptr<PcmStream>()>;

// The runtime over libavformat, libavcodec, libswscale and libswresample. It plays the first
// sound track of a video through `openSound` and refuses files that are damaged, cut short,
// larger than kMaxVideoSide or without frames, with a text that says which.
std::unique_ptr<VideoRuntime> CreateLibavVideoRuntime(PcmStreamOpener openSound);

// The runtime in use: the null runtime unless the program or a test installed another.
VideoRuntime& Video();
// Installs a runtime for the whole process; nullptr goes back to the null runtime. The caller
// keeps ownership and must outlive every stream it opened.
void InstallVideoRuntime(VideoRuntime* runtime);

} // namespace plat
