/*
 * Opens streams of one format and mixes those whose producers still hold them. Open hands out the
 * owning pointer and keeps a weak one; Volumes and MixInto go through ForEachHeld, which first
 * drops the expired entries. The set's lock is taken before a stream's own.
 */
#include "platform/pcmstreamset.h"

#include <cstdint>

namespace plat {

namespace {

// Two seconds of sound: enough for a video's sound track, which runs ahead of its pictures.
constexpr std::uint32_t kStreamCapacityMs = 2000;

} // namespace

PcmStreamSet::PcmStreamSet(int rateHz, int channels)
    : m_rateHz(rateHz)
    , m_channels(channels)
{
}

std::shared_ptr<PcmStream> PcmStreamSet::Open()
{
    auto stream = std::make_shared<PcmStream>(m_rateHz, m_channels, kStreamCapacityMs);
    std::lock_guard lock(m_lock);
    m_streams.push_back(stream);
    return stream;
}

template <class Visit> void PcmStreamSet::ForEachHeld(Visit visit) const
{
    std::erase_if(m_streams, [](const std::weak_ptr<PcmStream>& weak) { return weak.expired(); });
    for (const std::weak_ptr<PcmStream>& weak : m_streams) {
        // A producer can let go without taking m_lock, so a stream may expire after the erase
        // above; the pointer locked here keeps it alive during the visit.
        if (const auto stream = weak.lock()) {
            visit(*stream);
        }
    }
}

std::vector<int> PcmStreamSet::Volumes() const
{
    std::lock_guard lock(m_lock);
    std::vector<int> volumes;
    ForEachHeld([&](PcmStream& stream) { volumes.push_back(stream.Volume()); });
    return volumes;
}

template <class Sample> void PcmStreamSet::MixInto(std::span<Sample> mix)
{
    std::lock_guard lock(m_lock);
    ForEachHeld([&](PcmStream& stream) { stream.MixInto(mix); });
}

// The template's body is in this file, so both sample types are instantiated here for other
// callers.
template void PcmStreamSet::MixInto(std::span<std::int16_t> mix);
template void PcmStreamSet::MixInto(std::span<std::uint8_t> mix);

} // namespace plat
