#pragma once

#include "state/clientstate.h"
#include "state/replayfield.h"

#include <cstddef>
#include <cstdint>

// Builders of the integer rows of the client state's replay sections.
using StateField = SReplayField<CClientState>;

template <class Get>
constexpr StateField StateInt(std::uint16_t tag, Get get, std::uint16_t width = 0)
{
    return MakeReplayField<CClientState>(tag, EReplayFieldKind::Integer, get, width);
}

template <std::size_t I, class Get>
constexpr StateField StateIntAt(std::uint16_t tag, Get get)
{
    return MakeReplayElement<CClientState, I>(tag, EReplayFieldKind::Integer, get);
}
