/*
 * Packs and unpacks cell positions whose 10-bit coordinates straddle byte borders. The encoders
 * mirror the decoders, so a change to one layout must be made in both directions.
 */
#include "mode/packets/wireencodings.h"

void DecodeMoveData(std::span<const std::uint8_t, 6> b, std::int32_t& srcX, std::int32_t& srcY, std::int32_t& dstX,
    std::int32_t& dstY, std::int32_t& subCellX, std::int32_t& subCellY)
{
    // For x 150 and y 200 the first bytes give 37 * 4 + 2 = 150, then 12 * 16 + 8 = 200.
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

std::array<std::uint8_t, 6> EncodeMoveData(std::int32_t srcX, std::int32_t srcY, std::int32_t dstX, std::int32_t dstY,
    std::int32_t subCellX, std::int32_t subCellY)
{
    // Unsigned copies make the shifts well defined for negative input too. The byte casts drop
    // higher bits, so an x of 1030 is packed as 6.
    const auto fx = std::uint32_t(srcX);
    const auto fy = std::uint32_t(srcY);
    const auto tx = std::uint32_t(dstX);
    const auto ty = std::uint32_t(dstY);
    return { std::uint8_t(fx >> 2), std::uint8_t((fx << 6) | ((fy >> 4) & 0x3F)),
        std::uint8_t((fy << 4) | ((tx >> 6) & 0x0F)), std::uint8_t((tx << 2) | ((ty >> 8) & 0x03)),
        std::uint8_t(ty & 0xFF), std::uint8_t((std::uint32_t(subCellX) << 4) | (std::uint32_t(subCellY) & 0x0F)) };
}

std::array<std::uint8_t, 3> EncodePosDir(std::int32_t x, std::int32_t y, std::int32_t dir)
{
    const auto ux = std::uint32_t(x);
    const auto uy = std::uint32_t(y);
    return { std::uint8_t(ux >> 2), std::uint8_t((ux << 6) | ((uy >> 4) & 0x3F)),
        std::uint8_t((uy << 4) | (std::uint32_t(dir) & 0x0F)) };
}
