#pragma once

#include <cstdint>
#include <memory>

struct AVChannelLayout;
struct AVCodec;
struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;

namespace plat {

// Frees what the decoding libraries allocate, each with its own free function.
struct LibavFree {
    void operator()(AVChannelLayout* layout) const;
    void operator()(AVCodecContext* decoder) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
};

using LibavChannelLayoutPtr = std::unique_ptr<AVChannelLayout, LibavFree>;
using LibavDecoderPtr = std::unique_ptr<AVCodecContext, LibavFree>;
using LibavFramePtr = std::unique_ptr<AVFrame, LibavFree>;
using LibavPacketPtr = std::unique_ptr<AVPacket, LibavFree>;

// A copy of `layout` that owns what it points to; null when out of memory.
LibavChannelLayoutPtr CopyChannelLayout(const AVChannelLayout& layout);

// A decoder for one stream, set up from the stream's parameters and opened, decoding on the
// caller's thread (frame threads would only delay each frame). `maxPixels` bounds a picture,
// 0 leaves the library's own bound. Null when it cannot be made; `openError` then holds
// avcodec_open2's negative error, or 0 when it failed before opening (out of memory).
LibavDecoderPtr OpenDecoder(
    const AVCodec& codec, const AVCodecParameters& parameters, std::int64_t maxPixels, int& openError);

} // namespace plat
