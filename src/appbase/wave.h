#pragma once

#include "resource/res.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One sound effect file ("wav" resources, folder "wav\"), held as a file image the sound
// output plays directly: a plain PCM WAV file as it was read, an ADPCM WAV or MPEG audio file
// decoded once at load into a PCM WAV image, anything else as it was read (it will not play).
// Owned by the resource manager; read by the sound manager on the main thread.
class CWave : public CRes {
public:
    std::unique_ptr<CRes> Clone() const override;
    // Shows "Wave :: Cannot find File : <name>" when the file is missing. False also when a
    // compressed file does not decode, so that a damaged file is reported like a missing one.
    bool Load(const std::string& fullName) override;
    void Reset() override;

    // The file image; empty before loading.
    std::span<const std::uint8_t> GetData() const { return m_data; }
    // True when the image was made by decoding a compressed file rather than read as it is.
    bool IsDecoded() const { return m_decoded; }

private:
    std::vector<std::uint8_t> m_data;
    bool m_decoded = false;
};
