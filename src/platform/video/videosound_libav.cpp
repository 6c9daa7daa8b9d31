/*
 * Turns the audio packets of a video into 16-bit samples on a PcmStream. Open picks and checks the
 * track; Decode then feeds each packet to the decoder, and Queue passes every resulting frame
 * through a resampler that PrepareResampler builds on the first frame and rebuilds when the input
 * format changes. The output is opened by the first Decode, so volume and pause are kept in
 * members until then. Failures on the way drop sound and are not reported to the caller.
 */
#include "platform/video/videosound.h"

#include "platform/libavptr.h"
#include "platform/pcmstream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace plat {
namespace {

// Beyond these a track is taken as damaged and plays silent.
constexpr int kMaxSoundChannels = 8;
constexpr int kMaxSoundRateHz = 384000;
// The most frames one decoded frame may become after resampling: about 6 s at 44.1 kHz.
constexpr int kMaxResampledFrames = 1 << 18;

} // namespace

VideoSound::VideoSound(LibavDecoderPtr decoder, int streamIndex, PcmStreamOpener openSound)
    : m_decoder(std::move(decoder))
    , m_streamIndex(streamIndex)
    , m_openSound(std::move(openSound))
{
}

VideoSound::~VideoSound()
{
    swr_free(&m_resampler);
}

std::unique_ptr<VideoSound> VideoSound::Open(AVFormatContext& format, int videoIndex, PcmStreamOpener openSound)
{
    const AVCodec* codec = nullptr;
    // Passing videoIndex as the related stream makes the search prefer audio from the same program
    // as the picture.
    const int index = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &codec, 0);
    if (index < 0) {
        return nullptr;
    }
    const AVCodecParameters& parameters = *format.streams[index]->codecpar;
    if (parameters.ch_layout.nb_channels < 1 || parameters.ch_layout.nb_channels > kMaxSoundChannels
        || parameters.sample_rate < 1 || parameters.sample_rate > kMaxSoundRateHz) {
        return nullptr;
    }
    int opened = 0;
    LibavDecoderPtr decoder = OpenDecoder(*codec, parameters, 0, opened);
    if (!decoder) {
        return nullptr;
    }
    std::unique_ptr<VideoSound> sound(new VideoSound(std::move(decoder), index, std::move(openSound)));
    sound->m_frame.reset(av_frame_alloc());
    if (!sound->m_frame) {
        return nullptr;
    }
    return sound;
}

void VideoSound::Decode(const AVPacket& packet)
{
    // The flag is set whatever the opener returns, so a null stream is not asked for again with
    // every packet. The two setters then hand the new output the volume and pause state stored
    // before it existed.
    if (!m_openTried) {
        m_openTried = true;
        m_output = m_openSound ? m_openSound() : nullptr;
        SetVolume(m_volume);
        SetPaused(m_paused);
    }
    if (!m_output || avcodec_send_packet(m_decoder.get(), &packet) < 0) {
        return;
    }
    // One packet may hold several frames. Taking them all leaves the decoder ready to accept the
    // next packet.
    while (avcodec_receive_frame(m_decoder.get(), m_frame.get()) == 0) {
        Queue(*m_frame);
        av_frame_unref(m_frame.get());
    }
}

bool VideoSound::PrepareResampler(const AVFrame& frame)
{
    const int channels = frame.ch_layout.nb_channels;
    if (channels < 1 || channels > kMaxSoundChannels || frame.sample_rate < 1 || frame.sample_rate > kMaxSoundRateHz) {
        return false;
    }
    if (m_resampler && frame.format == m_inFormat && frame.sample_rate == m_inRate
        && av_channel_layout_compare(&frame.ch_layout, m_inLayout.get()) == 0) {
        return true;
    }
    swr_free(&m_resampler);
    // The frame's own layout, so that a track whose channels come in another order is placed
    // right; a layout that only counts its channels is taken in the usual order.
    AVChannelLayout in {};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in, channels);
    } else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0) {
        return false;
    }
    AVChannelLayout out {};
    av_channel_layout_default(&out, m_output->Channels());
    // Keeps the frame's own layout, not the substituted default in `in`, because the check above
    // compares against the next frame's layout as it arrives.
    m_inLayout = CopyChannelLayout(frame.ch_layout);
    const bool made = m_inLayout
        && swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, m_output->RateHz(), &in,
               AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr)
            == 0
        && swr_init(m_resampler) == 0;
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (!made) {
        swr_free(&m_resampler);
        return false;
    }
    m_inFormat = frame.format;
    m_inRate = frame.sample_rate;
    return true;
}

void VideoSound::Queue(const AVFrame& frame)
{
    if (!PrepareResampler(frame)) {
        return;
    }
    // An upper bound that includes samples the resampler still holds back; the count swr_convert
    // returns decides how much is pushed.
    const int frames = swr_get_out_samples(m_resampler, frame.nb_samples);
    if (frames <= 0 || frames > kMaxResampledFrames) {
        return;
    }
    const std::size_t samples = std::size_t(frames) * std::size_t(m_output->Channels());
    if (m_samples.size() < samples) {
        m_samples.resize(samples);
    }
    auto* out = reinterpret_cast<std::uint8_t*>(m_samples.data());
    const int made = swr_convert(
        m_resampler, &out, frames, const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (made > 0) {
        m_output->Push(std::span(m_samples.data(), std::size_t(made) * std::size_t(m_output->Channels())));
    }
}

void VideoSound::Flush()
{
    avcodec_flush_buffers(m_decoder.get());
    // Initialising again drops the samples held inside the resampler but keeps its settings, so
    // m_inFormat, m_inRate and m_inLayout still describe it.
    if (m_resampler) {
        swr_init(m_resampler);
    }
}

void VideoSound::SetVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 32768);
    if (m_output) {
        // Scales 0..32768 to 0..127: 16384 gives 64, while 32768 gives 128 and is capped at 127.
        // Values below 256 become 0.
        m_output->SetVolume(std::min(m_volume / 256, 127));
    }
}

void VideoSound::SetPaused(bool paused)
{
    m_paused = paused;
    if (m_output) {
        m_output->SetPaused(paused);
    }
}

} // namespace plat
