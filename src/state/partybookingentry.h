#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One party advertisement as the booking answers carry it (48 bytes on the wire): the booking
// id, the advertiser's name, the registration time (seconds since 1970), the level, the map
// (low byte its index in the region, high byte the region) and six wanted jobs, a negative one
// an empty slot.
struct SPartyBookingEntry {
    static constexpr std::size_t kWireBytes = 48;
    static constexpr std::size_t kJobCount = 6;

    std::int32_t bookingId = 0;
    std::string name;
    std::int32_t registeredAt = 0;
    std::int16_t level = 0;
    std::uint16_t map = 0;
    std::array<std::int16_t, kJobCount> wantedJobs {};
};
