#pragma once

#include "net/replayformat.h"
#include "net/replaystorage.h"

#include <cstdint>
#include <optional>
#include <vector>

// Reading a replay file (replayformat.h). Replay files are outside input (players share
// them): every offset and length from the file is checked against its size before anything is
// read or allocated, and a read never goes past the end.

// The magic block, the index and the header block. When the header's magic copy differs from
// the magic (the recording was never closed), the total time becomes the time stamp of data
// block (count - 1), or of the last whole one before the file ends. False (head and index
// cleared) for another magic, no header block, a header block outside the file or one that
// does not begin with its begin record.
bool ReadReplayHead(IReplayStorage& storage, SReplayHead& head, ReplayIndex& index);

// The unscrambled bytes of a block; empty when the entry is empty or lies outside the file.
std::vector<std::uint8_t> ReadReplayBlock(
    IReplayStorage& storage, const SReplayIndexEntry& entry, const SReplayHead& head);

// The data block head at an offset; none when it runs past the end of the file.
std::optional<SReplayDataHead> ReadReplayDataHead(IReplayStorage& storage, std::uint64_t offset);

// The unscrambled packet of the data block at an offset: none when it is shorter than its id,
// runs past the end of the file or disagrees with the packet length table.
std::optional<std::vector<std::uint8_t>> ReadReplayPacket(
    IReplayStorage& storage, std::uint64_t offset, const SReplayDataHead& dataHead, const SReplayHead& head);
