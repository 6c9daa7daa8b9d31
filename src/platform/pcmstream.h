#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace plat {

// Sound that its producer writes as it goes (a video's sound track) and an output mixes in
// while it plays: signed 16-bit samples, the channels interleaved, at the rate and channel
// count the output gave the stream. The queue holds a bounded time and drops what does not
// fit, so a producer that runs ahead never makes it grow. Made by AudioOut::OpenStream; the
// producer and the output's mixing thread share it.
class PcmStream {
public:
    PcmStream(int rateHz, int channels, std::uint32_t capacityMs);

    int RateHz() const { return m_rateHz; }
    int Channels() const { return m_channels; }

    // Appends the whole frames of `samples` that fit; returns the number of samples taken.
    std::size_t Push(std::span<const std::int16_t> samples);
    // Frames waiting to be mixed.
    std::size_t QueuedFrames() const;
    // 0 (silent) to 127 (full); clamped. A new stream plays at 127.
    void SetVolume(int volume);
    int Volume() const;
    // A paused stream keeps what waits and gives nothing to the mix.
    void SetPaused(bool paused);

    // The output's side: adds the waiting frames, scaled by the volume, to the interleaved
    // frames of `mix` (signed 16-bit, or unsigned 8-bit around 128), saturating, and takes them
    // from the queue.
    void MixInto(std::span<std::int16_t> mix);
    void MixInto(std::span<std::uint8_t> mix);

private:
    // Takes up to `samples` waiting samples and hands each, scaled, to `add`.
    template <class Add> void Take(std::size_t samples, Add add);

    const int m_rateHz;
    const int m_channels;
    mutable std::mutex m_lock;
    std::vector<std::int16_t> m_ring;
    std::size_t m_head = 0; // the oldest waiting sample
    std::size_t m_count = 0; // samples waiting
    int m_volume = 127;
    bool m_paused = false;
};

} // namespace plat
