#include "platform/clock.h"
#include "platform/libavptr.h"
#include "platform/video/videoruntime.h"
#include "platform/video/videosound.h"
#include "platform/video/videosource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <vector>

namespace plat {
namespace {

// About nine hours at 30 frames a second; a count beyond it is a lie of the file.
constexpr std::int64_t kMaxVideoFrames = 1'000'000;
constexpr int kMaxFramesPerSecond = 1000;
// The most pixels the scaler's vector code writes at once along a row.
constexpr std::uint32_t kScaleBlockPixels = 16;
// The frame rate's fraction is reduced to terms below this, so that due times stay exact in
// 64 bits.
constexpr int kMaxRateTerm = 1'000'000;
// A video this far behind its pace (the game stalled, a map loaded) takes up its pace again
// from now instead of racing through every frame it missed.
constexpr std::uint32_t kMaxLagMs = 250;
// Packets read for one frame at most, sound packets included; a stream that gives no picture
// after so many has ended.
constexpr int kMaxPacketsPerFrame = 4096;
// No allocation of the decoding libraries may be larger: the largest picture they hold for a
// video of kMaxVideoSide squared is far below it, and a size a file lies about then fails
// instead of taking the memory.
constexpr std::size_t kMaxLibavAllocation = std::size_t(256) << 20;

std::string WithReason(const char* text, int code)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, reason, sizeof reason) < 0) {
        return text;
    }
    // Appended piece by piece: g++ 12 warns falsely about the bounds of a joined literal.
    std::string joined(text);
    joined += " (";
    joined += reason;
    joined += ')';
    return joined;
}

// A container that names further files or addresses (playlists, references) must not reach
// them: a video is the bytes it was opened on.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

class LibavVideoStream final : public VideoStream {
public:
    static std::unique_ptr<VideoStream> Open(
        std::unique_ptr<VideoSource> source, const PcmStreamOpener& openSound, std::string& error);
    ~LibavVideoStream() override;
    LibavVideoStream(const LibavVideoStream&) = delete;
    LibavVideoStream& operator=(const LibavVideoStream&) = delete;

    std::uint32_t Width() const override { return m_width; }
    std::uint32_t Height() const override { return m_height; }
    std::uint32_t FrameCount() const override { return m_frameCount; }
    std::uint32_t CurrentFrame() const override { return m_current; }
    void SetCurrentFrame(std::uint32_t frame) override { m_current = std::min(frame, m_frameCount); }
    bool IsPaused() const override { return m_paused; }
    void Pause(bool paused) override;
    bool Wait() override;
    void DoFrame() override;
    bool ShouldSkip() override;
    void NextFrame() override;
    void CopyToBuffer(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t rows) override;
    void SetVolume(int track, int volume) override;

private:
    explicit LibavVideoStream(std::unique_ptr<VideoSource> source);

    bool OpenDemuxer(std::string& error);
    void CloseDemuxer();
    // Checks what the container says against our limits and opens the decoders.
    bool Prepare(const PcmStreamOpener& openSound, std::string& error);
    // Only the picture and the sound track are read; the demuxer skips the rest.
    void DiscardOtherStreams();
    bool IsCutShort() const;
    bool Rewind();
    // The next frame of the video into m_picture (a damaged one keeps the last picture); false
    // where the video's data ends.
    bool DecodeNext();
    bool ConvertPicture(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t rows);
    std::uint32_t DueMs(std::uint64_t frames) const;

    std::unique_ptr<VideoSource> m_source;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    LibavDecoderPtr m_decoder;
    LibavPacketPtr m_packet;
    LibavFramePtr m_incoming;
    LibavFramePtr m_picture;
    SwsContext* m_scaler = nullptr;
    std::unique_ptr<VideoSound> m_sound;
    int m_videoIndex = -1;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_frameCount = 0;
    // Frames per second as a reduced fraction.
    int m_rateNum = 1;
    int m_rateDen = 1;

    std::uint32_t m_current = 1;
    // Frames the decoder has given (or passed over, damaged) since the video's start.
    std::uint32_t m_decoded = 0;
    bool m_hasPicture = false;
    bool m_draining = false;
    // Set when the video can no longer be read from its start; it then stands still.
    bool m_stuck = false;

    // The pace: frame m_paced (counted from m_paceBaseMs) is due at DueMs(m_paced).
    bool m_paceStarted = false;
    std::uint32_t m_paceBaseMs = 0;
    std::uint64_t m_paced = 0;
    bool m_paused = false;
    std::uint32_t m_pausedAtMs = 0;

    std::vector<std::uint32_t> m_rows; // the scaler's output, copied into the caller's rows
};

LibavVideoStream::LibavVideoStream(std::unique_ptr<VideoSource> source)
    : m_source(std::move(source))
{
}

LibavVideoStream::~LibavVideoStream()
{
    m_sound.reset();
    sws_freeContext(m_scaler);
    CloseDemuxer();
}

std::unique_ptr<VideoStream> LibavVideoStream::Open(
    std::unique_ptr<VideoSource> source, const PcmStreamOpener& openSound, std::string& error)
{
    std::unique_ptr<LibavVideoStream> stream(new LibavVideoStream(std::move(source)));
    if (!stream->OpenDemuxer(error) || !stream->Prepare(openSound, error)) {
        return nullptr;
    }
    return stream;
}

bool LibavVideoStream::OpenDemuxer(std::string& error)
{
    m_io = m_source->OpenIo();
    m_format = avformat_alloc_context();
    if (!m_io || !m_format) {
        error = kVideoUnreadableText;
        return false;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_format->io_open = &RefuseNestedOpen;
    // On failure the context is freed and set to null; the reading context stays ours.
    const int opened = avformat_open_input(&m_format, "", nullptr, nullptr);
    if (opened < 0) {
        // The demuxers answer a header that runs off the end of the bytes, or that promises
        // more than they hold, with an input error.
        if (m_source->ReadFailed()) {
            error = kVideoUnreadableText;
        } else if (opened == AVERROR(EIO) || opened == AVERROR_EOF) {
            error = kVideoCutShortText;
        } else {
            error = WithReason(kVideoDamagedText, opened);
        }
        return false;
    }
    return true;
}

void LibavVideoStream::CloseDemuxer()
{
    avformat_close_input(&m_format);
    VideoSource::FreeIo(m_io);
}

bool LibavVideoStream::Prepare(const PcmStreamOpener& openSound, std::string& error)
{
    const AVCodec* codec = nullptr;
    m_videoIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_videoIndex == AVERROR_DECODER_NOT_FOUND) {
        error = kNoVideoDecoderText;
        return false;
    }
    if (m_videoIndex < 0) {
        // A container without any stream was cut or broken before it said what it holds.
        error = m_format->nb_streams == 0 ? kVideoDamagedText : kVideoNoFramesText;
        return false;
    }
    AVStream* video = m_format->streams[m_videoIndex];
    if (video->codecpar->width <= 0 || video->codecpar->height <= 0) {
        // Containers that do not say the size: libavformat reads the start of the stream for it.
        avformat_find_stream_info(m_format, nullptr);
    }
    const AVCodecParameters& parameters = *video->codecpar;
    if (parameters.width <= 0 || parameters.height <= 0) {
        error = kVideoDamagedText;
        return false;
    }
    if (std::uint32_t(parameters.width) > kMaxVideoSide || std::uint32_t(parameters.height) > kMaxVideoSide) {
        error = kVideoTooLargeText;
        return false;
    }
    AVRational rate
        = video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0 ? video->avg_frame_rate : video->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || av_cmp_q(rate, AVRational { kMaxFramesPerSecond, 1 }) > 0) {
        error = kVideoDamagedText;
        return false;
    }
    av_reduce(&m_rateNum, &m_rateDen, rate.num, rate.den, kMaxRateTerm);
    if (m_rateNum <= 0 || m_rateDen <= 0) {
        error = kVideoDamagedText;
        return false;
    }
    rate = AVRational { m_rateNum, m_rateDen };
    std::int64_t frames = video->nb_frames;
    if (frames <= 0 && video->duration > 0) {
        frames = av_rescale_q(video->duration, video->time_base, av_inv_q(rate));
    }
    if (frames <= 0) {
        error = kVideoNoFramesText;
        return false;
    }
    if (frames > kMaxVideoFrames) {
        error = kVideoTooLargeText;
        return false;
    }
    if (IsCutShort()) {
        error = kVideoCutShortText;
        return false;
    }
    m_width = std::uint32_t(parameters.width);
    m_height = std::uint32_t(parameters.height);
    m_frameCount = std::uint32_t(frames);

    int opened = 0;
    m_decoder = OpenDecoder(*codec, parameters, std::int64_t(kMaxVideoSide) * kMaxVideoSide, opened);
    if (!m_decoder) {
        if (opened == 0) {
            error = kVideoUnreadableText;
        } else if (opened == AVERROR_PATCHWELCOME || opened == AVERROR(ENOSYS)) {
            error = kNoVideoDecoderText;
        } else {
            error = WithReason(kVideoDamagedText, opened);
        }
        return false;
    }
    m_packet.reset(av_packet_alloc());
    m_incoming.reset(av_frame_alloc());
    m_picture.reset(av_frame_alloc());
    if (!m_packet || !m_incoming || !m_picture) {
        error = kVideoUnreadableText;
        return false;
    }
    m_sound = VideoSound::Open(*m_format, m_videoIndex, openSound);
    DiscardOtherStreams();
    return true;
}

void LibavVideoStream::DiscardOtherStreams()
{
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const bool wanted = int(i) == m_videoIndex || (m_sound && int(i) == m_sound->StreamIndex());
        m_format->streams[i]->discard = wanted ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

bool LibavVideoStream::IsCutShort() const
{
    // Where the container indexes its packets, the last of each stream must lie within the bytes.
    const auto size = std::int64_t(m_source->Size());
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const int count = avformat_index_get_entries_count(m_format->streams[i]);
        const AVIndexEntry* last = count > 0 ? avformat_index_get_entry(m_format->streams[i], count - 1) : nullptr;
        if (last && (last->pos >= size || last->pos + last->size > size)) {
            return true;
        }
    }
    return false;
}

bool LibavVideoStream::Rewind()
{
    avcodec_flush_buffers(m_decoder.get());
    m_draining = false;
    if (m_sound) {
        m_sound->Flush();
    }
    const AVStream& video = *m_format->streams[m_videoIndex];
    const std::int64_t start = video.start_time != AV_NOPTS_VALUE ? video.start_time : 0;
    if (av_seek_frame(m_format, m_videoIndex, start, AVSEEK_FLAG_BACKWARD) < 0) {
        // A demuxer that cannot seek reads the bytes again from their start.
        CloseDemuxer();
        std::string ignored;
        if (!OpenDemuxer(ignored) || int(m_format->nb_streams) <= m_videoIndex) {
            m_stuck = true;
            return false;
        }
        DiscardOtherStreams();
    }
    m_decoded = 0;
    return true;
}

bool LibavVideoStream::DecodeNext()
{
    for (int reads = 0; reads < kMaxPacketsPerFrame; ++reads) {
        const int received = avcodec_receive_frame(m_decoder.get(), m_incoming.get());
        if (received == 0) {
            av_frame_unref(m_picture.get());
            av_frame_move_ref(m_picture.get(), m_incoming.get());
            m_hasPicture = true;
            ++m_decoded;
            return true;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && m_draining)) {
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            ++m_decoded; // a damaged frame: the last picture stays
            return true;
        }
        if (av_read_frame(m_format, m_packet.get()) < 0) {
            // The end of the data (or a read that failed): what the decoder holds comes out.
            avcodec_send_packet(m_decoder.get(), nullptr);
            m_draining = true;
            continue;
        }
        if (m_packet->stream_index == m_videoIndex) {
            const int sent = avcodec_send_packet(m_decoder.get(), m_packet.get());
            av_packet_unref(m_packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                ++m_decoded;
                return true;
            }
        } else {
            if (m_sound && m_packet->stream_index == m_sound->StreamIndex()) {
                m_sound->Decode(*m_packet);
            }
            av_packet_unref(m_packet.get());
        }
    }
    return false;
}

void LibavVideoStream::DoFrame()
{
    if (m_stuck) {
        return;
    }
    const std::uint32_t target = std::max<std::uint32_t>(m_current, 1);
    if (target <= m_decoded && !Rewind()) {
        return;
    }
    while (m_decoded < target) {
        if (!DecodeNext()) {
            // The data ends before the frame count the container gave: this frame is the last.
            m_frameCount = target;
            m_current = target;
            m_decoded = target;
            return;
        }
    }
}

std::uint32_t LibavVideoStream::DueMs(std::uint64_t frames) const
{
    return m_paceBaseMs + std::uint32_t(frames * 1000u * std::uint64_t(m_rateDen) / std::uint64_t(m_rateNum));
}

bool LibavVideoStream::Wait()
{
    if (m_paused || m_stuck) {
        return true;
    }
    const std::uint32_t now = Ms32();
    if (!m_paceStarted) {
        m_paceStarted = true;
        m_paceBaseMs = now;
        m_paced = 0;
    }
    const auto late = std::int32_t(now - DueMs(m_paced));
    if (late < 0) {
        return true;
    }
    if (std::uint32_t(late) > kMaxLagMs) {
        m_paceBaseMs = now;
        m_paced = 0;
    }
    return false;
}

bool LibavVideoStream::ShouldSkip()
{
    // The last frame is never skipped: decoding it is what ends or loops the video.
    if (m_paused || !m_paceStarted || m_current >= m_frameCount) {
        return false;
    }
    return std::int32_t(Ms32() - DueMs(m_paced + 1)) >= 0;
}

void LibavVideoStream::NextFrame()
{
    ++m_current;
    // Whole seconds of the fraction are folded into the base, so the count stays small.
    if (++m_paced == std::uint64_t(m_rateNum)) {
        m_paceBaseMs += std::uint32_t(1000u * std::uint64_t(m_rateDen));
        m_paced = 0;
    }
}

void LibavVideoStream::Pause(bool paused)
{
    if (paused == m_paused) {
        return;
    }
    const std::uint32_t now = Ms32();
    if (paused) {
        m_pausedAtMs = now;
    } else {
        m_paceBaseMs += now - m_pausedAtMs;
    }
    m_paused = paused;
    if (m_sound) {
        m_sound->SetPaused(paused);
    }
}

void LibavVideoStream::SetVolume(int track, int volume)
{
    if (track == 0 && m_sound) {
        m_sound->SetVolume(volume);
    }
}

bool LibavVideoStream::ConvertPicture(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t rows)
{
    const AVFrame& picture = *m_picture;
    if (picture.width <= 0 || picture.height <= 0 || std::uint32_t(picture.width) > kMaxVideoSide
        || std::uint32_t(picture.height) > kMaxVideoSide) {
        return false;
    }
    // Cached: the same context comes back while the picture's size and format stay.
    m_scaler = sws_getCachedContext(m_scaler, picture.width, picture.height, AVPixelFormat(picture.format),
        int(m_width), int(m_height), AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler) {
        return false;
    }
    // The scaler's vector code writes whole blocks of pixels, past the end of a row whose width
    // is no multiple of the block and so past the end of the last row: it converts into a buffer
    // of its own, rows rounded up to whole blocks and a spare row below, which is copied out.
    // 32-bit ARGB words are B, G, R, A in memory on this little-endian machine.
    const std::uint32_t scalePitch = (m_width + kScaleBlockPixels - 1) / kScaleBlockPixels * kScaleBlockPixels;
    m_rows.resize(std::size_t(scalePitch) * (m_height + 1));
    std::uint8_t* const planes[4] = { reinterpret_cast<std::uint8_t*>(m_rows.data()), nullptr, nullptr, nullptr };
    const int strides[4] = { int(scalePitch * 4), 0, 0, 0 };
    if (sws_scale(m_scaler, picture.data, picture.linesize, 0, picture.height, planes, strides) <= 0) {
        return false;
    }
    for (std::uint32_t y = 0; y < rows; ++y) {
        std::copy_n(m_rows.data() + std::size_t(y) * scalePitch, m_width, pixels + std::size_t(y) * pitchPixels);
    }
    return true;
}

void LibavVideoStream::CopyToBuffer(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t rows)
{
    if (!pixels || pitchPixels < m_width || pitchPixels > INT_MAX / 4 || rows == 0) {
        return;
    }
    rows = std::min(rows, m_height);
    if (!m_hasPicture || !ConvertPicture(pixels, pitchPixels, rows)) {
        for (std::uint32_t y = 0; y < rows; ++y) {
            std::fill_n(pixels + std::size_t(y) * pitchPixels, m_width, 0xFF000000u);
        }
    }
}

class LibavVideoRuntime final : public VideoRuntime {
public:
    explicit LibavVideoRuntime(PcmStreamOpener openSound)
        : m_openSound(std::move(openSound))
    {
        // The libraries' own lines would only repeat, on standard error, what the refusals say.
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kMaxLibavAllocation);
    }

    std::unique_ptr<VideoStream> OpenFile(const std::filesystem::path& path, std::string& error) override
    {
        auto source = VideoSource::FromFile(path);
        if (!source) {
            error = kVideoUnreadableText;
            return nullptr;
        }
        return LibavVideoStream::Open(std::move(source), m_openSound, error);
    }

    std::unique_ptr<VideoStream> OpenMemory(std::span<const std::uint8_t> bytes, std::string& error) override
    {
        return LibavVideoStream::Open(VideoSource::FromMemory(bytes), m_openSound, error);
    }

private:
    PcmStreamOpener m_openSound;
};

} // namespace

std::unique_ptr<VideoRuntime> CreateLibavVideoRuntime(PcmStreamOpener openSound)
{
    return std::make_unique<LibavVideoRuntime>(std::move(openSound));
}

} // namespace plat
