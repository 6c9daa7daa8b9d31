#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class LsbBitWriter;

// Codes a mono sound track of a video clip (the game's video format, ".bik") in its transform
// form: blocks of a real Fourier transform whose ends overlap by a sixteenth, the decoder
// cross-fading each block's start into the previous block's end. A block codes the samples
// from its first one for the transform's length; the next block starts where the overlap of
// this one begins. Samples are floats in [-1, 1]; the coefficients are kept to about 16 bits
// of the loudest one of their block, with one quantiser for the whole block.
class CVideoClipSound {
public:
    // Throws std::invalid_argument for a rate the clip's header cannot hold (0, above 65535).
    explicit CVideoClipSound(std::uint32_t sampleRate);

    std::uint32_t SampleRate() const { return m_sampleRate; }
    // Samples each block adds to the track: the transform less its overlap.
    std::uint32_t BlockSamples() const { return m_transformSamples - m_transformSamples / 16; }

    // Codes the block whose transform starts at sample `first` of `samples` (zeros past the
    // end) and pads it to 32 bits of `bits`, as the decoder expects the next block there.
    void WriteBlock(LsbBitWriter& bits, std::span<const float> samples, std::size_t first) const;

private:
    std::uint32_t m_sampleRate;
    // Samples per transform: 512 below 22050 Hz, 1024 below 44100 Hz, else 2048.
    std::uint32_t m_transformSamples;
    // Quantiser bytes the decoder reads per block, one per critical band below half the rate.
    std::uint32_t m_bandCount;
    // cos and sin of 2 pi n / m_transformSamples.
    std::vector<double> m_cos;
    std::vector<double> m_sin;
};
