/*
 * Turns the bytes of an effect animation into layers of texture names and key frames. ReadStrFile
 * reads the fixed header, then passes the same reader to ReadLayer for each layer, which takes the
 * names first and then the keys through ReadKeyFrame. The shared read position makes the order of
 * calls the order of the file. Counts are checked before memory is reserved for them, and the
 * result gets its file only after the last layer has succeeded.
 */
#include "resource/strfile.h"

#include "nlib/bytereader.h"
#include "resource/floattoint.h"

namespace {

void ReadFloats(NByteReader& reader, float* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = reader.ReadF32();
    }
}

// The reads follow the stored order and come to 31 values of 4 bytes, the 124 of kKeyFrameBytes.
// ReadLayer checks lengths with that constant, so the two must change together.
SStrKeyFrame ReadKeyFrame(NByteReader& reader)
{
    SStrKeyFrame key;
    key.frame = reader.ReadI32();
    key.kind = reader.ReadI32();
    key.x = reader.ReadF32();
    key.y = reader.ReadF32();
    ReadFloats(reader, key.uv, 4);
    ReadFloats(reader, key.uv2, 4);
    ReadFloats(reader, key.cornerX, 4);
    ReadFloats(reader, key.cornerY, 4);
    key.textureIndex = reader.ReadF32();
    key.textureAnimMode = reader.ReadI32();
    key.textureAnimSpeed = reader.ReadF32();
    key.angle = reader.ReadF32();
    ReadFloats(reader, key.colour, 4);
    key.sourceBlend = reader.ReadI32();
    key.destinationBlend = reader.ReadI32();
    key.multiTexturePreset = reader.ReadI32();
    return key;
}

bool ReadLayer(NByteReader& reader, SStrLayer& layer)
{
    const std::int32_t textureCount = reader.ReadI32();
    // Dividing the bytes left avoids a product that could overflow: with 300 bytes left, at most 2
    // names of 128 bytes fit.
    if (reader.Failed() || textureCount < 0 || std::size_t(textureCount) > SStrFile::kMaxTextures
        || std::size_t(textureCount) > reader.Remaining() / SStrFile::kNameBytes) {
        return false;
    }
    layer.textureNames.reserve(std::size_t(textureCount));
    for (std::int32_t i = 0; i < textureCount; ++i) {
        layer.textureNames.push_back(reader.ReadFixedString(SStrFile::kNameBytes));
    }
    const std::int32_t keyCount = reader.ReadI32();
    if (reader.Failed()) {
        return false;
    }
    if (keyCount <= 0) {
        return true;
    }
    if (std::size_t(keyCount) > reader.Remaining() / SStrFile::kKeyFrameBytes) {
        return false;
    }
    layer.keyFrames.reserve(std::size_t(keyCount));
    for (std::int32_t i = 0; i < keyCount; ++i) {
        layer.keyFrames.push_back(ReadKeyFrame(reader));
    }
    return !reader.Failed();
}

} // namespace

int StrTextureSlot(float textureIndex)
{
    const std::optional<std::int32_t> slot = TruncToInt32(textureIndex);
    return slot && *slot > 0 ? *slot : 0;
}

SStrReadResult ReadStrFile(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    SStrReadResult result;
    reader.Skip(4);
    const std::int32_t version = reader.ReadI32();
    SStrFile file;
    file.headerValue = reader.ReadI32();
    file.frameCount = reader.ReadI32();
    const std::int32_t layerCount = reader.ReadI32();
    reader.Skip(16);
    // Tested before the version, so a header cut short keeps the default error, Malformed, and
    // BadVersion needs a complete header.
    if (reader.Failed()) {
        return result;
    }
    if (version != SStrFile::kVersion) {
        result.error = StrError::BadVersion;
        return result;
    }
    if (layerCount < 0 || std::size_t(layerCount) > SStrFile::kMaxLayers) {
        return result;
    }
    file.layers.resize(std::size_t(layerCount));
    for (SStrLayer& layer : file.layers) {
        if (!ReadLayer(reader, layer)) {
            return result;
        }
    }
    result.file = std::move(file);
    return result;
}
