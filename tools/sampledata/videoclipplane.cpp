#include "videoclipplane.h"

#include "support/lsbbitwriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace {

// The block kinds of the format this writer uses, by their numbers in the block type list.
constexpr std::uint8_t kFillBlock = 6;
constexpr std::uint8_t kPatternBlock = 8;
constexpr std::uint8_t kRawBlock = 9;

// The value lists of a plane, in the order the decoder reads them at each block row.
enum class EPlaneList { BlockTypes, SubBlockTypes, Colours, Patterns, XOffsets, YOffsets, IntraDc, InterDc, Runs };
constexpr std::size_t kPlaneLists = 9;

using RowLists = std::array<std::vector<std::uint8_t>, kPlaneLists>;

std::vector<std::uint8_t>& List(RowLists& lists, EPlaneList list)
{
    return lists[static_cast<std::size_t>(list)];
}

// The bits of the count that starts each reading of a list, as the decoder derives them from
// the plane's width: wide enough for a block row's values.
std::array<int, kPlaneLists> CountBits(std::uint32_t width)
{
    const std::uint32_t blocks = width / 8;
    const auto bits = [](std::uint32_t most) { return int(std::bit_width(most + 511)); };
    return { bits(width >> 3), bits(width >> 4), bits(blocks * 64), bits(blocks * 8), bits(width >> 3),
        bits(width >> 3), bits(width >> 3), bits(width >> 3), bits(blocks * 48) };
}

// Adds the block at (left, top) to its row's lists.
void AddBlock(
    RowLists& row, std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t left, std::uint32_t top)
{
    std::array<std::uint8_t, 64> block {};
    for (std::uint32_t y = 0; y < 8; ++y) {
        std::copy_n(pixels.begin() + std::ptrdiff_t((top + y) * width + left), 8, block.begin() + y * 8);
    }
    const std::uint8_t first = block[0];
    const auto other = std::find_if(block.begin(), block.end(), [first](std::uint8_t v) { return v != first; });
    std::vector<std::uint8_t>& colours = List(row, EPlaneList::Colours);
    if (other == block.end()) {
        List(row, EPlaneList::BlockTypes).push_back(kFillBlock);
        colours.push_back(first);
        return;
    }
    const std::uint8_t second = *other;
    if (std::all_of(block.begin(), block.end(), [&](std::uint8_t v) { return v == first || v == second; })) {
        List(row, EPlaneList::BlockTypes).push_back(kPatternBlock);
        colours.push_back(first);
        colours.push_back(second);
        // One byte per pixel row, bit x set where the pixel takes the second value.
        for (std::uint32_t y = 0; y < 8; ++y) {
            std::uint8_t mask = 0;
            for (std::uint32_t x = 0; x < 8; ++x) {
                mask |= std::uint8_t((block[y * 8 + x] == second ? 1u : 0u) << x);
            }
            List(row, EPlaneList::Patterns).push_back(mask);
        }
        return;
    }
    List(row, EPlaneList::BlockTypes).push_back(kRawBlock);
    colours.insert(colours.end(), block.begin(), block.end());
}

bool AllEqual(std::span<const std::uint8_t> values)
{
    return std::all_of(values.begin(), values.end(), [&](std::uint8_t v) { return v == values.front(); });
}

// The values of one reading of a list. Block types and colours may be one value repeated
// (a set bit and the value once); colours are two nibbles, high first; patterns two nibbles,
// low first, with no repeat form.
void WriteListValues(LsbBitWriter& bits, EPlaneList list, std::span<const std::uint8_t> values)
{
    switch (list) {
    case EPlaneList::BlockTypes:
    case EPlaneList::Colours: {
        const bool repeated = AllEqual(values);
        bits.Put(repeated ? 1 : 0, 1);
        for (const std::uint8_t value : repeated ? values.first(1) : values) {
            if (list == EPlaneList::Colours) {
                bits.Put(value >> 4, 4);
            }
            bits.Put(value & 15u, 4);
        }
        break;
    }
    case EPlaneList::Patterns:
        for (const std::uint8_t value : values) {
            bits.Put(value & 15u, 4);
            bits.Put(value >> 4, 4);
        }
        break;
    default:
        // The other lists hold values of block kinds this writer does not use.
        assert(values.empty());
        break;
    }
}

} // namespace

void WriteVideoClipPlane(
    LsbBitWriter& bits, std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0
        || pixels.size() != std::size_t(width) * height) {
        throw std::invalid_argument("a video clip plane must be whole 8 x 8 blocks of the given size");
    }
    std::vector<RowLists> rows(height / 8);
    for (std::uint32_t by = 0; by < rows.size(); ++by) {
        for (std::uint32_t left = 0; left < width; left += 8) {
            AddBlock(rows[by], pixels, width, left, by * 8);
        }
    }

    // The table of each list: table 0 is the plain one. The colours have sixteen more, one for
    // the high nibble after each high nibble; the two DC lists have none.
    for (const EPlaneList list : { EPlaneList::BlockTypes, EPlaneList::SubBlockTypes, EPlaneList::Colours,
             EPlaneList::Patterns, EPlaneList::XOffsets, EPlaneList::YOffsets, EPlaneList::Runs }) {
        for (int table = 0; table < (list == EPlaneList::Colours ? 17 : 1); ++table) {
            bits.Put(0, 4);
        }
    }

    // At each block row the decoder reads a list again once it has used every value read so
    // far: a count and that many values. A count of 0 ends the list for the rest of the plane,
    // so a row that uses none of a list that later rows use reads the next such row's values.
    const std::array<int, kPlaneLists> countBits = CountBits(width);
    std::array<std::size_t, kPlaneLists> unused {};
    std::array<bool, kPlaneLists> ended {};
    for (std::size_t by = 0; by < rows.size(); ++by) {
        for (std::size_t list = 0; list < kPlaneLists; ++list) {
            if (!ended[list] && unused[list] == 0) {
                const auto next = std::find_if(rows.begin() + std::ptrdiff_t(by), rows.end(),
                    [&](const RowLists& row) { return !row[list].empty(); });
                const std::size_t count = next == rows.end() ? 0 : (*next)[list].size();
                if (count >> countBits[list] != 0) {
                    throw std::length_error("a video clip block row holds more values than its count can say");
                }
                bits.Put(std::uint32_t(count), countBits[list]);
                if (count == 0) {
                    ended[list] = true;
                } else {
                    WriteListValues(bits, static_cast<EPlaneList>(list), (*next)[list]);
                    unused[list] = count;
                }
            }
            assert(unused[list] >= rows[by][list].size());
            unused[list] -= rows[by][list].size();
        }
    }
    bits.PadTo(32);
}
