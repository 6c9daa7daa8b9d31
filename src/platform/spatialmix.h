#pragma once

#include "platform/audio.h"

namespace plat {

// How a 3-D sample sounds to the listener: a gain from its distance and a pan from the side it
// is on.
struct SpatialMix {
    float gain = 1; // 1 up to the minimum distance, minDistance / distance beyond, 0 from the maximum
    float pan = 0; // -1 fully left, 0 centre, 1 fully right

    // Left and right levels, 0-255: the near side stays full and the far side falls, so a
    // centred sound keeps its whole volume.
    int LeftLevel() const;
    int RightLevel() const;
    // The voice volume 0-127 for a sample of `volume`.
    int Volume(int volume) const;
};

SpatialMix Spatialize(const Listener& listener, const Placement3d& placement);

} // namespace plat
