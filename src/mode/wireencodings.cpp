/*
 * Unpacks positions stored high bits first, 10 bits to a coordinate and 4 to a direction or
 * sub-cell value.
 */
#include "mode/wireencodings.h"

void DecodeMoveData(std::span<const std::uint8_t, 6> b, std::int32_t& srcX, std::int32_t& srcY, std::int32_t& dstX,
    std::int32_t& dstY, std::int32_t& subCellX, std::int32_t& subCellY)
{
    // Bytes 0x19 and 0x40 give 25 * 4 + 1 = 101.
    srcX = b[0] * 4 + (b[1] >> 6);
    srcY = (b[1] & 0x3F) * 16 + (b[2] >> 4);
    dstX = (b[2] & 0x0F) * 64 + (b[3] >> 2);
    dstY = (b[3] & 0x03) * 256 + b[4];
    subCellX = b[5] >> 4;
    subCellY = b[5] & 0x0F;
}

void DecodePosDir(std::span<const std::uint8_t, 3> b, std::int32_t& x, std::int32_t& y, std::int32_t& dir)
{
    x = b[0] * 4 + (b[1] >> 6);
    y = (b[1] & 0x3F) * 16 + (b[2] >> 4);
    dir = b[2] & 0x0F;
}
