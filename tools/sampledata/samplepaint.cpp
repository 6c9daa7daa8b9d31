#include "samplepaint.h"

#include <algorithm>
#include <random>

namespace samplepaint {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

std::uint32_t Shade(std::uint32_t colour, int delta)
{
    std::uint32_t out = kOpaque;
    for (const int shift : { 16, 8, 0 }) {
        const int value = std::clamp(static_cast<int>(Channel(colour, shift)) + delta, 0, 255);
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

// Capital letters on a grid of 3 x 5 dots, the rows top first, '#' for a dot.
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

// The dots of a capital letter, or null for any other character (drawn as a gap).
const char* GlyphDots(char letter)
{
    static constexpr const char* kDots[26] = {
        ".#.#.#####.##.#", // A
        "##.#.###.#.###.", // B
        ".###..#..#...##", // C
        "##.#.##.##.###.", // D
        "####..##.#..###", // E
        "####..##.#..#..", // F
        ".###..#.##.#.##", // G
        "#.##.#####.##.#", // H
        "###.#..#..#.###", // I
        "..#..#..##.#.#.", // J
        "#.##.###.#.##.#", // K
        "#..#..#..#..###", // L
        "#.########.##.#", // M
        "##.#.##.##.##.#", // N
        ".#.#.##.##.#.#.", // O
        "##.#.###.#..#..", // P
        ".#.#.##.###..##", // Q
        "##.#.###.#.##.#", // R
        ".###...#...###.", // S
        "###.#..#..#..#.", // T
        "#.##.##.##.####", // U
        "#.##.##.##.#.#.", // V
        "#.##.########.#", // W
        "#.##.#.#.#.##.#", // X
        "#.##.#.#..#..#.", // Y
        "###..#.#.#..###", // Z
    };
    return letter >= 'A' && letter <= 'Z' ? kDots[letter - 'A'] : nullptr;
}

// Labels are written at twice the dots' size.
constexpr int kLabelScale = 2;

// The width of a text in dots, one dot between letters.
int TextWidth(std::string_view text)
{
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) - 1;
}

// Dark ink on a light colour, white ink on a dark one.
std::uint32_t InkOn(std::uint32_t colour)
{
    return Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0) > 384 ? 0xFF202020 : 0xFFFFFFFF;
}

// Writes the label's text with its first letter's top left at the label's place, each dot
// `scale` pixels square; what falls outside the picture is dropped.
void Write(Pixels& pixels, int width, int height, const SLabel& label, int scale, std::uint32_t ink)
{
    const int advance = kGlyphWidth + 1;
    for (std::size_t i = 0; i < label.text.size(); ++i) {
        const char* dots = GlyphDots(label.text[i]);
        for (int dot = 0; dots && dot < kGlyphWidth * kGlyphHeight; ++dot) {
            if (dots[dot] != '#') {
                continue;
            }
            const int x0 = label.x + (static_cast<int>(i) * advance + dot % kGlyphWidth) * scale;
            const int y0 = label.y + dot / kGlyphWidth * scale;
            for (int y = std::max(y0, 0); y < std::min(y0 + scale, height); ++y) {
                for (int x = std::max(x0, 0); x < std::min(x0 + scale, width); ++x) {
                    pixels[static_cast<std::size_t>(y) * width + x] = ink;
                }
            }
        }
    }
}

} // namespace

Pixels Panel(int width, int height, std::uint32_t colour)
{
    return Piece(width, height, colour, true, true);
}

Pixels Piece(int width, int height, std::uint32_t colour, bool leftEdge, bool rightEdge)
{
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = (leftEdge && x == 0) || y == 0 || (rightEdge && x == width - 1) || y == height - 1;
            pixels[static_cast<std::size_t>(y) * width + x]
                = frame ? Shade(colour, 60) : Shade(colour, -(y * 48) / height);
        }
    }
    return pixels;
}

Pixels Strip(int width, int height, std::uint32_t colour, bool topEdge, bool bottomEdge)
{
    return FlatPiece(width, height, colour, { topEdge, bottomEdge, true, true });
}

Pixels FlatPiece(int width, int height, std::uint32_t colour, SEdges edges)
{
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = (edges.left && x == 0) || (edges.right && x == width - 1) || (edges.top && y == 0)
                || (edges.bottom && y == height - 1);
            pixels[static_cast<std::size_t>(y) * width + x] = frame ? Shade(colour, 60) : Shade(colour, 0);
        }
    }
    return pixels;
}

Pixels BoxCorner(int size, std::uint32_t colour, bool right, bool bottom)
{
    Pixels pixels = FlatPiece(size, size, colour, { !bottom, bottom, !right, right });
    const int innerX = right ? 0 : size - 1;
    const int innerY = bottom ? 0 : size - 1;
    pixels[static_cast<std::size_t>(innerY) * size + innerX] = Shade(colour, 60);
    return pixels;
}

Pixels Checker(int width, int height, int cell, std::uint32_t first, std::uint32_t second)
{
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] = ((x / cell + y / cell) % 2 ? second : first) | kOpaque;
        }
    }
    return pixels;
}

Pixels Speckle(int width, int height, std::uint32_t colour, int spread, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delta(-spread, spread);
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : pixels) {
        pixel = Shade(colour, delta(random));
    }
    return pixels;
}

Pixels CaptionedButton(int width, int height, std::uint32_t colour, std::string_view caption)
{
    Pixels pixels = Panel(width, height, colour);
    const int captionWidth = TextWidth(caption);
    const int scale = std::max(1, std::min((height - 4) / kGlyphHeight, (width - 4) / std::max(1, captionWidth)));
    Write(pixels, width, height, { (width - captionWidth * scale) / 2, (height - kGlyphHeight * scale) / 2, caption },
        scale, InkOn(colour));
    return pixels;
}

Pixels LabelledPanel(int width, int height, std::uint32_t colour, std::span<const SLabel> labels)
{
    Pixels pixels = Panel(width, height, colour);
    for (const SLabel& label : labels) {
        Write(pixels, width, height, label, kLabelScale, InkOn(colour));
    }
    return pixels;
}

} // namespace samplepaint
