#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Builds sprite files ("SP") for tests, fuzz seeds and benchmarks. Palette images are given as
// plain indexes and written raw (below 0x201) or zero-run coded (0x201) by the writer's own
// coder; 32-bit images are given top row first as alpha << 24 | red << 16 | green << 8 | blue
// and written bottom row first as alpha, blue, green, red bytes.
class SprWriter {
public:
    explicit SprWriter(std::uint16_t version)
        : m_version(version)
    {
    }

    SprWriter& AddPaletteImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> indexes);
    // A palette image whose coded stream is given as it is (version 0x201).
    SprWriter& AddCodedImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> coded);
    SprWriter& AddColorImage(std::uint16_t width, std::uint16_t height, std::vector<std::uint32_t> pixels);
    // Entry i gets red, green, blue; written from version 0x101 on.
    SprWriter& SetPaletteEntry(std::size_t i, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::vector<std::uint8_t> Build() const;
    std::string BuildString() const;

    // The writer's own zero-run coder, written from the format description.
    static std::vector<std::uint8_t> Code(const std::vector<std::uint8_t>& indexes);

private:
    struct SImage {
        std::uint16_t width, height;
        std::vector<std::uint8_t> bytes; // raw indexes, or the coded stream when `coded`
        bool coded;
    };
    struct SColorImage {
        std::uint16_t width, height;
        std::vector<std::uint32_t> pixels;
    };

    std::uint16_t m_version;
    std::vector<SImage> m_images;
    std::vector<SColorImage> m_colorImages;
    std::array<std::uint8_t, 1024> m_palette {};
};
