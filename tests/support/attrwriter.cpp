/*
 * Sizes a zeroed cell grid and serialises the public fields as they stand, unchecked: a header,
 * then 20 bytes a cell.
 */
#include "support/attrwriter.h"

#include "support/bytewriter.h"

AttrWriter AttrWriter::Grid(std::int32_t width, std::int32_t height)
{
    AttrWriter writer;
    writer.width = width;
    writer.height = height;
    // Widened before multiplying, so the product is not computed in 32-bit signed arithmetic.
    writer.cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return writer;
}

std::vector<std::uint8_t> AttrWriter::Build() const
{
    ByteWriter out;
    out.Fixed(magic, 4).U8(major).U8(minor).I32(width).I32(height);
    for (const CAttrCell& cell : cells) {
        out.F32(cell.h00).F32(cell.h10).F32(cell.h01).F32(cell.h11).I32(cell.type);
    }
    return out.Data();
}
