#pragma once

#include "platform/libavptr.h"
#include "platform/video/videoruntime.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace plat {

// The first sound track of a video: its packets decoded as the demuxer hands them over,
// resampled to the sound output's rate and channels and queued on a stream of the output. The
// stream is opened when the first sound arrives; without one the packets are not even decoded.
// Owned by the video's stream and used on its thread.
class VideoSound {
public:
    // Null when the video has no sound track or no decoder for it: the video plays silent.
    static std::unique_ptr<VideoSound> Open(AVFormatContext& format, int videoIndex, PcmStreamOpener openSound);
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    int StreamIndex() const { return m_streamIndex; }
    // Decodes one packet of the track and queues its sound; damaged packets are dropped.
    void Decode(const AVPacket& packet);
    // Forgets the decoder's state (the video starts again); what is queued still plays, so a
    // loop's end is heard whole.
    void Flush();
    // 0 (silent) to 32768 (full).
    void SetVolume(int volume);
    void SetPaused(bool paused);

private:
    VideoSound(LibavDecoderPtr decoder, int streamIndex, PcmStreamOpener openSound);
    // Resamples one decoded frame onto the stream; a frame whose layout cannot be converted is
    // dropped.
    void Queue(const AVFrame& frame);
    bool PrepareResampler(const AVFrame& frame);

    LibavDecoderPtr m_decoder;
    const int m_streamIndex;
    PcmStreamOpener m_openSound;
    bool m_openTried = false;
    std::shared_ptr<PcmStream> m_output;
    LibavFramePtr m_frame;
    SwrContext* m_resampler = nullptr;
    // What m_resampler converts from: format, rate and channel layout of the decoded frames.
    int m_inFormat = -1;
    int m_inRate = 0;
    LibavChannelLayoutPtr m_inLayout;
    std::vector<std::int16_t> m_samples; // reused for every frame
    int m_volume = 32768;
    bool m_paused = false;
};

} // namespace plat
