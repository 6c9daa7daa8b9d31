/*
 * Builds a QuickTime clip in memory from PNG pictures and, when a sound rate is set, a 440 Hz tone
 * in 16-bit PCM. WriteLibavClip points the muxer at SClipBytes, opens the picture as stream 0 and
 * the sound as stream 1, and writes the header. It then encodes the sound and the picture of each
 * number in turn, flushes the encoders and writes the trailer. SClipEncoder owns the contexts,
 * frame and packet, so a failing step can simply return an empty vector. Pictures are numbered
 * from 1, timestamps from 0.
 */
#include "support/libavclipwriter.h"

#include "platform/video/videosource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The container's bytes as the muxer writes them, with the seeks it makes to fill in sizes.
struct SClipBytes {
    std::vector<std::uint8_t> bytes;
    // Where the next write lands. A seek may put it past the end, and Write then fills the gap
    // with zeros.
    std::size_t position = 0;

    static int Write(void* self, std::uint8_t* data, int size)
    {
        auto& out = *static_cast<SClipBytes*>(self);
        const std::size_t end = out.position + std::size_t(size);
        // Grows only when the write passes the end: with 100 bytes held, 8 bytes written at 40
        // replace old ones and the size stays 100.
        if (out.bytes.size() < end) {
            out.bytes.resize(end);
        }
        std::memcpy(out.bytes.data() + out.position, data, std::size_t(size));
        out.position = end;
        return size;
    }

    static std::int64_t Seek(void* self, std::int64_t offset, int whence)
    {
        auto& out = *static_cast<SClipBytes*>(self);
        // libav asks for the total size this way; the position must not move.
        if (whence == AVSEEK_SIZE) {
            return std::int64_t(out.bytes.size());
        }
        const std::int64_t base = whence == SEEK_CUR ? std::int64_t(out.position)
            : whence == SEEK_END                     ? std::int64_t(out.bytes.size())
                                                     : 0;
        if (base + offset < 0) {
            return -1;
        }
        out.position = std::size_t(base + offset);
        return base + offset;
    }
};

// Owns what the writer opens, closed in reverse on every path.
struct SClipEncoder {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* picture = nullptr;
    AVCodecContext* sound = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~SClipEncoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&sound);
        avcodec_free_context(&picture);
        // avformat_free_context does not free a caller-supplied I/O context, so that needs its own
        // release.
        plat::VideoSource::FreeIo(io);
        avformat_free_context(format);
    }

    // Returns an opened encoder whose stream has been added to `format`, or null with the context
    // freed. Streams are numbered in the order of these calls, and Encode's `index` relies on that
    // order.
    AVCodecContext* OpenEncoder(
        AVCodecID id, void (*configure)(AVCodecContext&, const SLibavClip&), const SLibavClip& clip)
    {
        const AVCodec* codec = avcodec_find_encoder(id);
        AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!context) {
            return nullptr;
        }
        configure(*context, clip);
        // Such containers keep the codec's setup data in the file header, and the encoder must be
        // told before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (avcodec_open2(context, codec, nullptr) < 0 || !stream
            || avcodec_parameters_from_context(stream->codecpar, context) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        // Only a hint: the muxer may choose another time base when it writes the header, which is
        // why Encode rescales each packet.
        stream->time_base = context->time_base;
        return context;
    }

    // Encodes one frame (null: the end) and writes what comes out into stream `index`.
    bool Encode(AVCodecContext& context, const AVFrame* input, int index)
    {
        if (avcodec_send_frame(&context, input) < 0) {
            return false;
        }
        // One frame may yield no packet or several, so this drains the encoder until it has
        // nothing more to give.
        while (avcodec_receive_packet(&context, packet) == 0) {
            if (packet->duration == 0 && context.codec_type == AVMEDIA_TYPE_VIDEO) {
                packet->duration = 1; // one picture lasts one tick of the rate
            }
            av_packet_rescale_ts(packet, context.time_base, format->streams[index]->time_base);
            packet->stream_index = index;
            // Takes over the packet's data and leaves the packet blank, ready for the next round.
            if (av_interleaved_write_frame(format, packet) < 0) {
                return false;
            }
        }
        return true;
    }
};

void ConfigurePicture(AVCodecContext& context, const SLibavClip& clip)
{
    context.width = clip.width;
    context.height = clip.height;
    context.pix_fmt = AV_PIX_FMT_RGB24;
    // One tick per picture, so PaintPicture can use the picture's number less one as its
    // timestamp.
    context.time_base = AVRational { 1, clip.framesPerSecond };
    context.framerate = AVRational { clip.framesPerSecond, 1 };
}

void ConfigureSound(AVCodecContext& context, const SLibavClip& clip)
{
    context.sample_fmt = AV_SAMPLE_FMT_S16;
    context.sample_rate = clip.soundRateHz;
    av_channel_layout_default(&context.ch_layout, clip.soundChannels);
    // One tick per sample, so FillTone's timestamps are sample positions.
    context.time_base = AVRational { 1, clip.soundRateHz };
}

bool PaintPicture(AVFrame& frame, const SLibavClip& clip, int number)
{
    frame.format = AV_PIX_FMT_RGB24;
    frame.width = clip.width;
    frame.height = clip.height;
    // Format and size have to be set first, since they determine how much is allocated.
    if (av_frame_get_buffer(&frame, 0) < 0) {
        return false;
    }
    const std::uint32_t colour = LibavClipColourOf(std::uint32_t(number));
    for (int y = 0; y < clip.height; ++y) {
        // libav may pad rows, so each one is found through linesize rather than width * 3.
        std::uint8_t* row = frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0];
        for (int x = 0; x < clip.width; ++x) {
            row[x * 3] = std::uint8_t(colour >> 16);
            row[x * 3 + 1] = std::uint8_t(colour >> 8);
            row[x * 3 + 2] = std::uint8_t(colour);
        }
    }
    frame.pts = number - 1;
    return true;
}

// The tone's samples that belong to picture `number`.
bool FillTone(AVFrame& frame, const SLibavClip& clip, int number)
{
    // Each picture's end is the next one's start, so rounding loses no samples. At 22050 Hz and 12
    // pictures a second, picture 1 gets samples 0 to 1836 (1837 of them) and picture 2 gets 1837
    // to 3674 (1838).
    const std::int64_t first = std::int64_t(number - 1) * clip.soundRateHz / clip.framesPerSecond;
    const std::int64_t end = std::int64_t(number) * clip.soundRateHz / clip.framesPerSecond;
    frame.format = AV_SAMPLE_FMT_S16;
    frame.sample_rate = clip.soundRateHz;
    frame.nb_samples = int(end - first);
    av_channel_layout_default(&frame.ch_layout, clip.soundChannels);
    // A sound rate below the picture rate can leave a picture without a single sample, which
    // counts as failure.
    if (frame.nb_samples <= 0 || av_frame_get_buffer(&frame, 0) < 0) {
        return false;
    }
    auto* samples = reinterpret_cast<std::int16_t*>(frame.data[0]);
    for (int i = 0; i < frame.nb_samples; ++i) {
        // Time is measured from the start of the clip, so the wave carries on smoothly from one
        // picture's samples to the next.
        const double t = double(first + i) / clip.soundRateHz;
        const auto value = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * t));
        for (int c = 0; c < clip.soundChannels; ++c) {
            // This sample format is interleaved: all channels share plane 0, and each gets the
            // same value.
            samples[i * clip.soundChannels + c] = value;
        }
    }
    frame.pts = first;
    return true;
}

} // namespace

std::vector<std::uint8_t> WriteLibavClip(const SLibavClip& clip)
{
    // Declared before `encoder` so that it is destroyed after it; the I/O context holds a pointer
    // to it.
    SClipBytes out;
    SClipEncoder encoder;
    constexpr int kIoBytes = 4096;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBytes));
    encoder.io = buffer ? avio_alloc_context(buffer, kIoBytes, 1, &out, nullptr, &SClipBytes::Write, &SClipBytes::Seek)
                        : nullptr;
    // Without an I/O context nothing has taken over the buffer, so it is freed here.
    if (!encoder.io) {
        av_free(buffer);
        return {};
    }
    if (avformat_alloc_output_context2(&encoder.format, nullptr, "mov", nullptr) < 0) {
        return {};
    }
    encoder.format->pb = encoder.io;
    encoder.picture = encoder.OpenEncoder(AV_CODEC_ID_PNG, &ConfigurePicture, clip);
    if (!encoder.picture) {
        return {};
    }
    const bool withSound = clip.soundRateHz > 0;
    if (withSound && !(encoder.sound = encoder.OpenEncoder(AV_CODEC_ID_PCM_S16LE, &ConfigureSound, clip))) {
        return {};
    }
    encoder.frame = av_frame_alloc();
    encoder.packet = av_packet_alloc();
    AVDictionary* options = nullptr;
    // Room for the index before the pictures, where a player reads it first.
    av_dict_set(&options, "moov_size", "8192", 0);
    const int header = avformat_write_header(encoder.format, &options);
    // Freed before the result is examined, so the early return below does not leak it.
    av_dict_free(&options);
    if (!encoder.frame || !encoder.packet || header < 0) {
        return {};
    }
    for (int number = 1; number <= clip.frames; ++number) {
        if (withSound) {
            // Sound and picture share one frame. Unreferencing drops the last buffer and resets
            // the fields; an encoder that still needs the data keeps its own reference.
            av_frame_unref(encoder.frame);
            if (!FillTone(*encoder.frame, clip, number) || !encoder.Encode(*encoder.sound, encoder.frame, 1)) {
                return {};
            }
        }
        av_frame_unref(encoder.frame);
        if (!PaintPicture(*encoder.frame, clip, number) || !encoder.Encode(*encoder.picture, encoder.frame, 0)) {
            return {};
        }
    }
    // A null frame makes an encoder hand over what it still holds, which must reach the file
    // before the trailer completes it.
    if (!encoder.Encode(*encoder.picture, nullptr, 0) || (withSound && !encoder.Encode(*encoder.sound, nullptr, 1))
        || av_write_trailer(encoder.format) < 0) {
        return {};
    }
    // Pushes out bytes still waiting in the I/O buffer before the vector is moved away.
    avio_flush(encoder.io);
    return std::move(out.bytes);
}
