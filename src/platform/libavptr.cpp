/*
 * Gives FFmpeg objects owners that release them with the matching call, and builds two of them: a
 * copied channel layout and an opened decoder.
 */
#include "platform/libavptr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace plat {

void LibavFree::operator()(AVChannelLayout* layout) const
{
    // The layout struct comes from new, so its contents are released first and the struct itself
    // with delete.
    if (layout) {
        av_channel_layout_uninit(layout);
        delete layout;
    }
}

void LibavFree::operator()(AVCodecContext* decoder) const
{
    avcodec_free_context(&decoder);
}

void LibavFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void LibavFree::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

LibavChannelLayoutPtr CopyChannelLayout(const AVChannelLayout& layout)
{
    // Zeroed by the braces, because av_channel_layout_copy first releases what the target holds.
    LibavChannelLayoutPtr copy(new AVChannelLayout {});
    if (av_channel_layout_copy(copy.get(), &layout) < 0) {
        return nullptr;
    }
    return copy;
}

LibavDecoderPtr OpenDecoder(
    const AVCodec& codec, const AVCodecParameters& parameters, std::int64_t maxPixels, int& openError)
{
    openError = 0;
    LibavDecoderPtr decoder(avcodec_alloc_context3(&codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0) {
        return nullptr;
    }
    // These settings must precede avcodec_open2, which reads them.
    decoder->thread_count = 1;
    if (maxPixels > 0) {
        decoder->max_pixels = maxPixels;
    }
    if (const int opened = avcodec_open2(decoder.get(), &codec, nullptr); opened < 0) {
        openError = opened;
        return nullptr;
    }
    return decoder;
}

} // namespace plat
