/*
 * Passes samples from a producer to a mixer through a fixed ring, under one mutex. Push writes
 * behind the waiting samples, and both MixInto forms draw from the front through Take, which
 * scales by the volume; the forms differ only in how they add a sample. A paused or empty stream
 * leaves the mix as it was.
 */
#include "platform/pcmstream.h"

#include <algorithm>

namespace plat {

// At 22050 Hz, stereo and 2000 ms the ring holds 44100 frames, 88200 samples. It has room for at
// least one frame, so the modulo in Push never divides by zero.
PcmStream::PcmStream(int rateHz, int channels, std::uint32_t capacityMs)
    : m_rateHz(std::max(rateHz, 1))
    , m_channels(std::clamp(channels, 1, 2))
    , m_ring(std::max<std::size_t>(std::size_t(m_rateHz) * capacityMs / 1000, 1) * std::size_t(m_channels))
{
}

std::size_t PcmStream::Push(std::span<const std::int16_t> samples)
{
    std::lock_guard lock(m_lock);
    const std::size_t channels = std::size_t(m_channels);
    // Both roundings keep frames whole, so left and right never swap: 7 free samples in stereo
    // take 6.
    const std::size_t room = (m_ring.size() - m_count) / channels * channels;
    const std::size_t taken = std::min(samples.size() / channels * channels, room);
    std::size_t tail = (m_head + m_count) % m_ring.size();
    for (std::size_t i = 0; i < taken; ++i) {
        m_ring[tail] = samples[i];
        tail = tail + 1 == m_ring.size() ? 0 : tail + 1;
    }
    m_count += taken;
    return taken;
}

std::size_t PcmStream::QueuedFrames() const
{
    std::lock_guard lock(m_lock);
    return m_count / std::size_t(m_channels);
}

void PcmStream::SetVolume(int volume)
{
    std::lock_guard lock(m_lock);
    m_volume = std::clamp(volume, 0, 127);
}

int PcmStream::Volume() const
{
    std::lock_guard lock(m_lock);
    return m_volume;
}

void PcmStream::SetPaused(bool paused)
{
    std::lock_guard lock(m_lock);
    m_paused = paused;
}

template <class Add> void PcmStream::Take(std::size_t samples, Add add)
{
    std::lock_guard lock(m_lock);
    if (m_paused) {
        return;
    }
    const std::size_t taken = std::min(samples, m_count);
    for (std::size_t i = 0; i < taken; ++i) {
        add(i, int(m_ring[m_head]) * m_volume / 127);
        m_head = m_head + 1 == m_ring.size() ? 0 : m_head + 1;
    }
    m_count -= taken;
}

void PcmStream::MixInto(std::span<std::int16_t> mix)
{
    Take(mix.size(),
        [&](std::size_t i, int sample) { mix[i] = std::int16_t(std::clamp(mix[i] + sample, -32768, 32767)); });
}

void PcmStream::MixInto(std::span<std::uint8_t> mix)
{
    // Dividing by 256 brings a sample to 8-bit range: 32767 gives 127, which on silence at 128
    // reaches 255.
    Take(mix.size(),
        [&](std::size_t i, int sample) { mix[i] = std::uint8_t(std::clamp(mix[i] + sample / 256, 0, 255)); });
}

} // namespace plat
