#pragma once

#include <cstdint>
#include <span>

class LsbBitWriter;

// Codes one plane of a video clip frame (the game's video format, ".bik") without loss: each
// 8 x 8 block as a fill of one value, a pattern of two values or 64 raw values, whichever holds
// it. The plane is `width` x `height` values, top row first, both multiples of 8 (the chroma
// planes are half the frame's size). Its values go into lists the decoder reads a block row at
// a time; every list is coded with the plain table (each 4-bit symbol its own code), and the
// plane ends on a 32-bit boundary of `bits`.
void WriteVideoClipPlane(
    LsbBitWriter& bits, std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height);
