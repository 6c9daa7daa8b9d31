#include "videoclipwriter.h"

#include "videoclipplane.h"

#include "nlib/bytewriter.h"
#include "support/lsbbitwriter.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr char kRevision = 'i';
// Header words before the sound tracks' records, and per track (its largest decoded packet,
// its rate and flags, its id).
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint32_t kTrackBytes = 12;
// A track's flags: 16-bit samples, mono, coded in the Fourier transform form.
constexpr std::uint16_t kTrackSixteenBits = 0x4000;
// Set in a frame's index entry: the frame is a key frame.
constexpr std::uint32_t kKeyFrame = 1;

} // namespace

CVideoClipWriter::CVideoClipWriter(std::uint32_t width, std::uint32_t height, std::uint32_t framesPerSecond)
    : m_width(width)
    , m_height(height)
    , m_framesPerSecond(framesPerSecond)
{
    if (width == 0 || height == 0 || width % 16 != 0 || height % 16 != 0 || width > kLargestWidth
        || height > kLargestHeight) {
        throw std::invalid_argument("a video clip's width and height must be multiples of 16 up to 7680 x 4800");
    }
    if (framesPerSecond == 0) {
        throw std::invalid_argument("a video clip needs a frame rate");
    }
}

void CVideoClipWriter::AddFrame(const SVideoClipPicture& picture)
{
    const std::size_t lumaSize = std::size_t(m_width) * m_height;
    if (picture.luma.size() != lumaSize || picture.blueDiff.size() != lumaSize / 4
        || picture.redDiff.size() != lumaSize / 4) {
        throw std::invalid_argument("a video clip frame's planes must have the clip's sizes");
    }
    if (m_frames.size() == kMostFrames) {
        throw std::length_error("a video clip holds at most 1000000 frames");
    }
    // A word the decoder skips, then the planes in the order luma, red, blue.
    LsbBitWriter bits;
    bits.Put(0, 32);
    WriteVideoClipPlane(bits, picture.luma, m_width, m_height);
    WriteVideoClipPlane(bits, picture.redDiff, m_width / 2, m_height / 2);
    WriteVideoClipPlane(bits, picture.blueDiff, m_width / 2, m_height / 2);
    m_frames.push_back(bits.Finish());
}

void CVideoClipWriter::SetSound(std::uint32_t sampleRate, std::vector<float> samples)
{
    for (const float sample : samples) {
        if (!(std::fabs(sample) <= 1.0f)) {
            throw std::invalid_argument("a video clip's sound samples must lie in [-1, 1]");
        }
    }
    m_sound.emplace(sampleRate);
    m_samples = std::move(samples);
}

std::vector<std::vector<std::uint8_t>> CVideoClipWriter::SoundPackets(std::uint32_t& largestDecodedBytes) const
{
    std::vector<std::vector<std::uint8_t>> packets(m_frames.size());
    largestDecodedBytes = 0;
    if (!m_sound) {
        return packets;
    }
    // Frame f carries the blocks from blocks * f / frames on, so the track keeps pace with the
    // pictures. A packet starts with the bytes its blocks decode to as 16-bit samples.
    const std::uint64_t blockSamples = m_sound->BlockSamples();
    const std::uint64_t blocks = (m_samples.size() + blockSamples - 1) / blockSamples;
    const std::uint64_t frames = m_frames.size();
    for (std::uint64_t f = 0; f < frames; ++f) {
        const std::uint64_t from = blocks * f / frames;
        const std::uint64_t to = blocks * (f + 1) / frames;
        if (to == from) {
            continue;
        }
        const std::uint64_t decodedBytes = (to - from) * blockSamples * 2;
        if (decodedBytes > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("a video clip frame carries too much sound");
        }
        LsbBitWriter bits;
        bits.Put(std::uint32_t(decodedBytes), 32);
        for (std::uint64_t block = from; block < to; ++block) {
            m_sound->WriteBlock(bits, m_samples, block * blockSamples);
        }
        packets[f] = bits.Finish();
        largestDecodedBytes = std::max(largestDecodedBytes, std::uint32_t(decodedBytes));
    }
    return packets;
}

std::vector<std::uint8_t> CVideoClipWriter::Build() const
{
    if (m_frames.empty()) {
        throw std::invalid_argument("a video clip needs at least one frame");
    }
    std::uint32_t largestDecodedBytes = 0;
    const std::vector<std::vector<std::uint8_t>> sound = SoundPackets(largestDecodedBytes);
    const std::uint32_t tracks = m_sound ? 1 : 0;

    // Every part is a multiple of 4 bytes, so every frame starts on an even offset, as the
    // index needs (its lowest bit is the key-frame flag).
    const std::uint64_t frameCount = m_frames.size();
    std::vector<std::uint64_t> starts;
    std::uint64_t at = kHeaderBytes + tracks * kTrackBytes + (frameCount + 1) * 4;
    std::uint64_t largestFrame = 0;
    for (std::size_t f = 0; f < m_frames.size(); ++f) {
        starts.push_back(at);
        const std::uint64_t frameBytes = tracks * (4 + sound[f].size()) + m_frames[f].size();
        largestFrame = std::max(largestFrame, frameBytes);
        at += frameBytes;
    }
    const std::uint64_t fileBytes = at;
    if (fileBytes > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a video clip must stay below 4 GiB");
    }

    NByteWriter out;
    out.Text("BIK");
    out.U8(kRevision);
    out.U32(std::uint32_t(fileBytes - 8));
    out.U32(std::uint32_t(frameCount));
    out.U32(std::uint32_t(largestFrame));
    // A word the demuxer skips; it repeats the frame count.
    out.U32(std::uint32_t(frameCount));
    out.U32(m_width);
    out.U32(m_height);
    out.U32(m_framesPerSecond);
    out.U32(1);
    // Video flags: no alpha plane, not grey.
    out.U32(0);
    out.U32(tracks);
    if (m_sound) {
        out.U32(largestDecodedBytes);
        out.U16(std::uint16_t(m_sound->SampleRate()));
        out.U16(kTrackSixteenBits);
        out.U32(0);
    }
    for (const std::uint64_t start : starts) {
        out.U32(std::uint32_t(start) | kKeyFrame);
    }
    out.U32(std::uint32_t(fileBytes));
    for (std::size_t f = 0; f < m_frames.size(); ++f) {
        if (m_sound) {
            out.U32(std::uint32_t(sound[f].size()));
            out.Bytes(sound[f]);
        }
        out.Bytes(m_frames[f]);
    }
    return out.Take();
}
