#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One key frame of an effect animation layer: the record of 124 bytes in the file, copied into
// aligned fields. Kind 0 is a full key; any other kind holds changes that the effect player
// adds to the current values on each frame.
struct SStrKeyFrame {
    std::int32_t frame = 0;
    std::int32_t kind = 0;
    float x = 0; // 320, 240 is the screen centre
    float y = 0;
    float uv[4] {}; // u, v, width, height
    float uv2[4] {};
    float cornerX[4] {};
    float cornerY[4] {};
    float textureIndex = 0; // as stored; see StrTextureSlot
    std::int32_t textureAnimMode = 0;
    float textureAnimSpeed = 0;
    float angle = 0; // 1024 units per full turn
    float colour[4] {}; // red, green, blue, alpha, 0 to 255
    std::int32_t sourceBlend = 0;
    std::int32_t destinationBlend = 0;
    std::int32_t multiTexturePreset = 0;
};

// The layer texture a texture index names, the index used as an integer: values below 1, and
// values that are no number or pass 32 bits, are slot 0. A slot at or past the layer's names
// draws the default texture (CEZeffectRes::GetTexture).
int StrTextureSlot(float textureIndex);

struct SStrLayer {
    // At most kMaxTextures names, each cut at its first zero byte (CP949 bytes as stored).
    std::vector<std::string> textureNames;
    std::vector<SStrKeyFrame> keyFrames;
};

// An effect animation file (".str"), little-endian:
//   header, 36 bytes: signature (not read), version (i32, 0x94), header value (i32), frame
//   count (i32), layer count (i32), 16 reserved bytes;
//   each layer: texture count (i32), that many 128-byte names, key frame count (i32), that
//   many 124-byte key frames (the fields of SStrKeyFrame in order: i32 frame, i32 kind,
//   2 floats position, 4 + 4 floats texture values, 4 + 4 floats corner offsets, float texture
//   index, i32 animation mode, float animation speed, float angle, 4 floats colour, i32 source
//   blend, i32 destination blend, i32 multi-texture preset).
struct SStrFile {
    static constexpr std::int32_t kVersion = 0x94;
    static constexpr std::size_t kMaxLayers = 60;
    static constexpr std::size_t kMaxTextures = 110;
    static constexpr std::size_t kNameBytes = 128;
    static constexpr std::size_t kKeyFrameBytes = 124;

    std::int32_t headerValue = 0;
    std::int32_t frameCount = 0;
    std::vector<SStrLayer> layers;
};

enum class StrError {
    BadVersion,
    Malformed, // a count beyond the fixed limits, or the file shorter than its counts say
};

// Parses a whole file. A negative count of key frames counts as none; a negative texture or
// layer count is malformed.
struct SStrReadResult {
    std::optional<SStrFile> file;
    StrError error = StrError::Malformed;
};
SStrReadResult ReadStrFile(std::span<const std::uint8_t> bytes);
