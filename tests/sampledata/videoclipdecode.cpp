/*
 * Decodes a video clip held in memory with the FFmpeg libraries alone and hands back its planes
 * and sound for tests to compare. DecodeClip reads the container through a custom I/O context,
 * opens one decoder per stream, then passes packets to them in file order; ReceiveFrames empties a
 * decoder after each packet and appends to one shared SDecodedClip. The first stream must be the
 * pictures, since their size cuts the planes. The last two functions compare a decoded picture or
 * turn it into pixels.
 */
#include "videoclipdecode.h"

#include "platform/libavptr.h"
#include "platform/video/videosource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string ErrorText(const char* what, int code)
{
    // av_strerror writes a generic text even for a code it does not know, so the buffer can be
    // used without looking at its result.
    char text[AV_ERROR_MAX_STRING_SIZE] {};
    av_strerror(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

struct SFormatClose {
    // avformat_close_input wants the address of a pointer, which it sets to null; here that is the
    // by-value parameter.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct SIoFree {
    // Closing a format context leaves a `pb` that the caller supplied alone, so the I/O context
    // needs an owner of its own.
    void operator()(AVIOContext* io) const { plat::VideoSource::FreeIo(io); }
};

std::vector<std::uint8_t> CutPlane(const AVFrame& frame, int plane, int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        // linesize may be larger than the visible width because rows are padded, so each row is
        // found by its stride and only `width` bytes of it are kept.
        const std::uint8_t* row = frame.data[plane] + std::ptrdiff_t(y) * frame.linesize[plane];
        pixels.insert(pixels.end(), row, row + width);
    }
    return pixels;
}

// Takes every frame the decoder has ready into `clip`; false on a decoding error.
bool ReceiveFrames(AVCodecContext& codec, AVFrame& frame, SDecodedClip& clip, std::string& error)
{
    for (;;) {
        const int result = avcodec_receive_frame(&codec, &frame);
        // EAGAIN means the decoder wants another packet and AVERROR_EOF that it is fully drained;
        // both end the loop without being errors.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return true;
        }
        if (result < 0) {
            error = ErrorText("decoding", result);
            return false;
        }
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
            // The plane cutting below relies on this layout: a 48x32 frame gives 48x32 luma bytes
            // and two colour planes of 24x16.
            if (frame.format != AV_PIX_FMT_YUV420P) {
                error = "the frames are not 4:2:0 planes";
                return false;
            }
            clip.frames.push_back(
                { CutPlane(frame, 0, clip.width, clip.height), CutPlane(frame, 1, clip.width / 2, clip.height / 2),
                    CutPlane(frame, 2, clip.width / 2, clip.height / 2) });
        } else {
            if (frame.format != AV_SAMPLE_FMT_FLT || frame.ch_layout.nb_channels != 1) {
                error = "the sound is not mono float samples";
                return false;
            }
            // With one channel of packed floats, data[0] holds exactly nb_samples values in a row.
            const auto* samples = reinterpret_cast<const float*>(frame.data[0]);
            clip.sound.insert(clip.sound.end(), samples, samples + frame.nb_samples);
        }
        av_frame_unref(&frame);
    }
}

} // namespace

std::optional<SDecodedClip> DecodeClip(std::span<const std::uint8_t> bytes, std::string& error)
{
    const auto source = plat::VideoSource::FromMemory(bytes);
    std::unique_ptr<AVIOContext, SIoFree> io(source->OpenIo());
    AVFormatContext* opened = avformat_alloc_context();
    opened->pb = io.get();
    // On failure this call frees the context itself, so the owning pointer is only made after
    // success. `io` is declared earlier and therefore outlives `format`, which still refers to it
    // while closing.
    if (const int result = avformat_open_input(&opened, nullptr, nullptr, nullptr); result < 0) {
        error = ErrorText("opening", result);
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext, SFormatClose> format(opened);
    if (const int result = avformat_find_stream_info(format.get(), nullptr); result < 0) {
        error = ErrorText("reading the streams", result);
        return std::nullopt;
    }

    SDecodedClip clip;
    std::vector<plat::LibavDecoderPtr> codecs;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream& stream = *format->streams[i];
        const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
        int opened = 0;
        plat::LibavDecoderPtr codec = decoder ? plat::OpenDecoder(*decoder, *stream.codecpar, 0, opened) : nullptr;
        if (!codec) {
            error = "no decoder for stream " + std::to_string(i);
            return std::nullopt;
        }
        // Only stream 0 may set the picture size. Every sound stream is counted, but the
        // increment's result lets just the first one set the rate and channels.
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && i == 0) {
            clip.width = stream.codecpar->width;
            clip.height = stream.codecpar->height;
            clip.framesPerSecond = av_q2d(stream.avg_frame_rate);
        } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO && ++clip.soundTracks == 1) {
            clip.soundRate = stream.codecpar->sample_rate;
            clip.soundChannels = stream.codecpar->ch_layout.nb_channels;
        }
        // A stream without a decoder has already ended the function, so the position in `codecs`
        // equals the stream index that packets carry.
        codecs.push_back(std::move(codec));
    }
    if (codecs.empty() || codecs[0]->codec_type != AVMEDIA_TYPE_VIDEO) {
        error = "the first stream is not the pictures";
        return std::nullopt;
    }

    const plat::LibavPacketPtr packet(av_packet_alloc());
    const plat::LibavFramePtr frame(av_frame_alloc());
    for (int result; (result = av_read_frame(format.get(), packet.get())) != AVERROR_EOF;) {
        if (result < 0) {
            error = ErrorText("reading a packet", result);
            return std::nullopt;
        }
        AVCodecContext& codec = *codecs[std::size_t(packet->stream_index)];
        const int sent = avcodec_send_packet(&codec, packet.get());
        // The decoder keeps its own hold on the data it needs, so the packet is released before
        // the result is checked and is free on both paths.
        av_packet_unref(packet.get());
        if (sent < 0) {
            error = ErrorText("decoding", sent);
            return std::nullopt;
        }
        // Taking out all ready frames here leaves the decoder able to accept the next packet.
        if (!ReceiveFrames(codec, *frame, clip, error)) {
            return std::nullopt;
        }
    }
    for (auto& codec : codecs) {
        // A null packet starts draining: the decoder then gives up the frames it was still holding
        // back, and would otherwise lose them.
        avcodec_send_packet(codec.get(), nullptr);
        if (!ReceiveFrames(*codec, *frame, clip, error)) {
            return std::nullopt;
        }
    }
    return clip;
}

void ExpectSamePlanes(const SVideoClipPicture& decoded, const SVideoClipPicture& written, std::uint32_t frame)
{
    // EXPECT rather than ASSERT, so a wrong luma plane does not hide what happened to the colour
    // planes.
    EXPECT_EQ(decoded.luma, written.luma) << "frame " << frame;
    EXPECT_EQ(decoded.blueDiff, written.blueDiff) << "frame " << frame;
    EXPECT_EQ(decoded.redDiff, written.redDiff) << "frame " << frame;
}

std::vector<std::uint32_t> ClipFrameToArgb(const SVideoClipPicture& picture, int width, int height)
{
    // Input and output have the same size, so only the colours are converted. BGRA bytes read as a
    // little-endian 32-bit number give 0xAARRGGBB.
    SwsContext* scaler = sws_getContext(
        width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const std::uint8_t* const planes[] = { picture.luma.data(), picture.blueDiff.data(), picture.redDiff.data() };
    const int strides[] = { width, width / 2, width / 2 };
    std::uint8_t* const out[] = { reinterpret_cast<std::uint8_t*>(pixels.data()) };
    const int outStrides[] = { width * 4 };
    sws_scale(scaler, planes, strides, 0, height, out, outStrides);
    sws_freeContext(scaler);
    return pixels;
}
