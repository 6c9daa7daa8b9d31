#pragma once

#include "resource/strfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes effect animation files (".str") for tests, fuzz seeds and benchmarks. The counts
// written are those of the layers given unless a test overrides them to make a lying file.
class StrWriter {
public:
    explicit StrWriter(std::int32_t version = SStrFile::kVersion)
        : m_version(version)
    {
    }

    StrWriter& Header(std::int32_t headerValue, std::int32_t frameCount)
    {
        m_headerValue = headerValue;
        m_frameCount = frameCount;
        return *this;
    }
    StrWriter& Layer(std::vector<std::string> textureNames, std::vector<SStrKeyFrame> keyFrames = {})
    {
        m_layers.push_back({ std::move(textureNames), std::move(keyFrames) });
        return *this;
    }
    // Writes this layer count instead of the number of layers given.
    StrWriter& LayerCount(std::int32_t count)
    {
        m_layerCount = count;
        return *this;
    }

    std::vector<std::uint8_t> Build() const;
    // A key frame whose every field differs, for round trips.
    static SStrKeyFrame SampleKeyFrame(std::int32_t frame);

private:
    std::int32_t m_version;
    std::int32_t m_headerValue = 0;
    std::int32_t m_frameCount = 0;
    std::optional<std::int32_t> m_layerCount;
    std::vector<SStrLayer> m_layers;
};
