/*
 * Serialises the collected layers into the byte image of an effect animation file: the header
 * first, then for each layer its texture names followed by its key frames. Build only reads the
 * writer's state, so one writer can build, take more layers and build again. SampleKeyFrame fills
 * a key frame with fixed values that a test can pass to Layer.
 */
#include "support/strwriter.h"

#include "support/bytewriter.h"

std::vector<std::uint8_t> StrWriter::Build() const
{
    ByteWriter out;
    out.Bytes("STRM").I32(m_version).I32(m_headerValue).I32(m_frameCount);
    // The override changes only the number written. With LayerCount(5) and one layer given, the
    // header promises five but the loop below still writes one.
    out.I32(m_layerCount.value_or(std::int32_t(m_layers.size()))).Zeros(16);
    for (const SStrLayer& layer : m_layers) {
        out.I32(std::int32_t(layer.textureNames.size()));
        for (const std::string& name : layer.textureNames) {
            out.Fixed(name, SStrFile::kNameBytes);
        }
        out.I32(std::int32_t(layer.keyFrames.size()));
        for (const SStrKeyFrame& key : layer.keyFrames) {
            out.I32(key.frame).I32(key.kind).F32(key.x).F32(key.y);
            // Each group goes out whole before the next, so the four values of uv come first and
            // are not interleaved with uv2.
            for (const float* group : { key.uv, key.uv2, key.cornerX, key.cornerY }) {
                for (int i = 0; i < 4; ++i) {
                    out.F32(group[i]);
                }
            }
            out.F32(key.textureIndex).I32(key.textureAnimMode).F32(key.textureAnimSpeed).F32(key.angle);
            for (const float c : key.colour) {
                out.F32(c);
            }
            out.I32(key.sourceBlend).I32(key.destinationBlend).I32(key.multiTexturePreset);
        }
    }
    return out.Data();
}

SStrKeyFrame StrWriter::SampleKeyFrame(std::int32_t frame)
{
    SStrKeyFrame key;
    key.frame = frame;
    key.kind = 1;
    key.x = 320.5f;
    key.y = 240.25f;
    for (int i = 0; i < 4; ++i) {
        key.uv[i] = 0.1f * float(i + 1);
        key.uv2[i] = 0.2f * float(i + 1);
        key.cornerX[i] = -10.0f * float(i + 1);
        key.cornerY[i] = 10.0f * float(i + 1);
        key.colour[i] = 60.0f * float(i + 1);
    }
    key.textureIndex = 2.7f;
    key.textureAnimMode = 3;
    key.textureAnimSpeed = 1.5f;
    key.angle = 512.0f;
    key.sourceBlend = 5;
    key.destinationBlend = 6;
    key.multiTexturePreset = 7;
    return key;
}
