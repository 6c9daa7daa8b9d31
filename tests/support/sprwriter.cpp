/*
 * Collects images and palette entries through chained calls and lays them out as one sprite file
 * in memory. The adders only store their data; Build chooses the layout by version and writes the
 * counts, the palette images, the colour images and last the palette. Build leaves the stored data
 * as it is, so more can be added and built again.
 */
#include "support/sprwriter.h"

#include "support/bytewriter.h"

SprWriter& SprWriter::AddPaletteImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> indexes)
{
    m_images.push_back(SImage { width, height, std::move(indexes), false });
    return *this;
}

SprWriter& SprWriter::AddCodedImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> coded)
{
    // The true flag keeps Build from coding the stream a second time.
    m_images.push_back(SImage { width, height, std::move(coded), true });
    return *this;
}

SprWriter& SprWriter::AddColorImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint32_t> pixels)
{
    m_colorImages.push_back(SColorImage { width, height, std::move(pixels) });
    return *this;
}

SprWriter& SprWriter::SetPaletteEntry(std::size_t i, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Each entry takes four bytes and the fourth stays zero: entry 2 fills bytes 8 to 10. `i` must
    // be below 256.
    m_palette[i * 4] = red;
    m_palette[i * 4 + 1] = green;
    m_palette[i * 4 + 2] = blue;
    return *this;
}

std::vector<std::uint8_t> SprWriter::Code(const std::vector<std::uint8_t>& indexes)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < indexes.size()) {
        if (indexes[i] != 0) {
            out.push_back(indexes[i++]);
            continue;
        }
        // A run of zeros becomes a zero and its length, capped at 255 to fit a byte: 5 0 0 0 7
        // gives 5 0 3 7, and 300 zeros give 0 255 0 45.
        std::size_t run = 0;
        while (i < indexes.size() && indexes[i] == 0 && run < 255) {
            ++run;
            ++i;
        }
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(run));
    }
    return out;
}

std::vector<std::uint8_t> SprWriter::Build() const
{
    ByteWriter w;
    w.Bytes("SP").U16(m_version).U16(static_cast<std::uint16_t>(m_images.size()));
    if (m_version >= 0x200) {
        w.U16(static_cast<std::uint16_t>(m_colorImages.size()));
    }
    for (const SImage& image : m_images) {
        w.U16(image.width).U16(image.height);
        if (m_version >= 0x201) {
            const std::vector<std::uint8_t> coded = image.coded ? image.bytes : Code(image.bytes);
            // The length field has 16 bits, so a coded stream must stay below 65536 bytes.
            w.U16(static_cast<std::uint16_t>(coded.size()));
            w.Bytes(std::string(coded.begin(), coded.end()));
        } else {
            w.Bytes(std::string(image.bytes.begin(), image.bytes.end()));
        }
    }
    if (m_version >= 0x200) {
        for (const SColorImage& image : m_colorImages) {
            w.U16(image.width).U16(image.height);
            // Testing before the decrement lets the unsigned counter reach row 0 and stop; a
            // height of 0 writes nothing.
            for (std::size_t row = image.height; row-- > 0;) {
                for (std::size_t column = 0; column < image.width; ++column) {
                    const std::uint32_t p = image.pixels[row * image.width + column];
                    // Pixel 0x80FF2010 goes out as 80 10 20 FF.
                    w.U8(std::uint8_t(p >> 24)).U8(std::uint8_t(p)).U8(std::uint8_t(p >> 8)).U8(std::uint8_t(p >> 16));
                }
            }
        }
    }
    if (m_version >= 0x101) {
        w.Bytes(std::string(m_palette.begin(), m_palette.end()));
    }
    return w.Data();
}

std::string SprWriter::BuildString() const
{
    const std::vector<std::uint8_t> bytes = Build();
    return std::string(bytes.begin(), bytes.end());
}
