#pragma once

#include <array>
#include <cstdint>
#include <span>

// The packed encodings many map-server packets share. Both are big-endian bit strings, the
// first byte's top bit first; cells run from 0 to 1023 and are not checked against any map.

// A walk as a move packet carries it, and as an actor's move message hands it on.
struct SMoveData {
    std::int32_t startTick = 0; // the server tick at which the walk starts
    std::int32_t srcX = 0;
    std::int32_t srcY = 0;
    std::int32_t subCellX = 0; // sixteenths of a cell inside the source cell; 8 is its centre
    std::int32_t subCellY = 0;
    std::int32_t dstX = 0;
    std::int32_t dstY = 0;
};

// 6 bytes: source x and y, destination x and y (10 bits each), sub-cell x and y (4 bits each).
void DecodeMoveData(std::span<const std::uint8_t, 6> bytes, std::int32_t& srcX, std::int32_t& srcY,
    std::int32_t& dstX, std::int32_t& dstY, std::int32_t& subCellX, std::int32_t& subCellY);
// 3 bytes: cell x and y (10 bits each) and a direction (4 bits).
void DecodePosDir(std::span<const std::uint8_t, 3> bytes, std::int32_t& x, std::int32_t& y, std::int32_t& dir);
// The inverses, for the packets the client builds itself (replay snapshots); each value keeps
// only the bits its field has.
std::array<std::uint8_t, 6> EncodeMoveData(std::int32_t srcX, std::int32_t srcY, std::int32_t dstX, std::int32_t dstY,
    std::int32_t subCellX, std::int32_t subCellY);
std::array<std::uint8_t, 3> EncodePosDir(std::int32_t x, std::int32_t y, std::int32_t dir);
