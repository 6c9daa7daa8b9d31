#pragma once

#include "platform/pcmstream.h"

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace plat {

// The streams an output mixes: it holds them weakly, so a stream is mixed for as long as its
// producer holds it, and an output that goes first leaves its streams as plain queues. Any
// thread may open; the output's mixing thread mixes.
class PcmStreamSet {
public:
    PcmStreamSet(int rateHz, int channels);

    std::shared_ptr<PcmStream> Open();
    // The volumes of the streams still held, oldest first.
    std::vector<int> Volumes() const;
    // Adds every held stream to the mix (see PcmStream::MixInto).
    template <class Sample> void MixInto(std::span<Sample> mix);

private:
    // Visits the streams still held, after dropping the ones let go; under m_lock. Allocates
    // nothing, since the mixing thread calls it for every buffer.
    template <class Visit> void ForEachHeld(Visit visit) const;

    const int m_rateHz;
    const int m_channels;
    mutable std::mutex m_lock;
    mutable std::vector<std::weak_ptr<PcmStream>> m_streams;
};

} // namespace plat
