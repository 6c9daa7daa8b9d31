/*
 * Assembles GIF files in memory from two buffers: a header with the signature, screen fields and
 * global table, and a body of blocks in call order, which Build joins. Image takes its code size
 * from the local table or else from the global one, so GlobalTable has to be called before the
 * images that rely on it. Image puts rows in interlaced order when asked, compresses them with
 * EncodeLzw and passes the stream to AppendImage, which RawImage reaches directly with a
 * ready-made stream.
 */
#include "support/gifwriter.h"

#include "support/lsbbitwriter.h"

#include <algorithm>
#include <map>

namespace {

// Rounds up to a power of two, at least 2: 5 colours give 8 entries, and 0 or 1 give 2.
std::size_t TableEntries(std::size_t colours)
{
    std::size_t entries = 2;
    while (entries < colours) {
        entries *= 2;
    }
    return entries;
}

// The exponent of what TableEntries returns (5 colours: 3 bits, 8 entries). The two must agree,
// because a reader works out the table's length from these bits.
int TableBits(std::size_t colours)
{
    int bits = 1;
    while ((std::size_t(1) << bits) < colours) {
        ++bits;
    }
    return bits;
}

// Low byte first, as GIF stores its 16-bit fields; higher bits are dropped.
void PutU16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void PutTable(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& colours)
{
    for (std::size_t i = 0; i < TableEntries(colours.size()); ++i) {
        // Black fills the entries past the given colours, up to the length the size bits announce.
        const std::uint32_t colour = i < colours.size() ? colours[i] : 0;
        out.push_back(std::uint8_t(colour >> 16));
        out.push_back(std::uint8_t(colour >> 8));
        out.push_back(std::uint8_t(colour));
    }
}

// Stored row order of an interlaced image: every 8th row from 0, from 4, every 4th from 2,
// every 2nd from 1.
std::vector<int> InterlacedOrder(int height)
{
    // A height of 10 gives 0 8, 4, 2 6, 1 3 5 7 9.
    std::vector<int> rows;
    for (const auto& [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } }) {
        for (int row = start; row < height; row += step) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

// `prefix` is the code of the longest string matched so far, and the table maps a prefix plus the
// next index to a longer string's code. When a pair is unknown, the prefix is emitted, the pair
// gets the next free code and matching restarts at the index. With a minimum code size of 2, the
// indexes 1 1 1 give the codes 1 and 6, the latter being the new entry for 1 1.
std::vector<std::uint8_t> EncodeLzw(
    int minCodeSize, const std::vector<std::uint8_t>& indexes, std::size_t clearAfterCodes, bool endCode)
{
    const int clear = 1 << minCodeSize;
    int width = minCodeSize + 1;
    // Codes below `clear` are single indexes, and `clear` and `clear + 1` are the clear and end
    // codes, so new strings start at `clear + 2`.
    int next = clear + 2;
    std::map<std::uint32_t, int> table;
    LsbBitWriter packer;
    packer.Put(clear, width);
    std::size_t codes = 0;
    const auto emit = [&](int code) {
        packer.Put(code, width);
        ++codes;
    };
    // Negative until the first index arrives, so empty input emits no data code.
    int prefix = -1;
    for (const std::uint8_t index : indexes) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        // The index fills the low byte and the prefix the bits above it, so two different pairs
        // cannot share a key.
        const std::uint32_t key = std::uint32_t(prefix) << 8 | index;
        if (const auto it = table.find(key); it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (clearAfterCodes != 0 && codes % clearAfterCodes == 0) {
            packer.Put(clear, width);
            // A decoder forgets its strings at a clear code, so table, width and next code have to
            // start over together.
            table.clear();
            width = minCodeSize + 1;
            next = clear + 2;
        } else if (next < 4096) {
            table[key] = next++;
            // The decoder adds its entry one code later, so it widens one code later too.
            if (next > (1 << width) && width < 12) {
                ++width;
            }
        }
        prefix = index;
    }
    // The last string has no following index to break it off, so it is still pending here.
    if (prefix >= 0) {
        emit(prefix);
    }
    if (endCode) {
        packer.Put(clear + 1, width);
    }
    return packer.Finish();
}

std::vector<std::uint8_t> PackLzwCodes(const std::vector<std::pair<int, int>>& codes)
{
    LsbBitWriter packer;
    for (const auto& [code, width] : codes) {
        packer.Put(code, width);
    }
    return packer.Finish();
}

GifWriter::GifWriter(int width, int height)
{
    m_header = { 'G', 'I', 'F', '8', '9', 'a' };
    PutU16(m_header, width);
    PutU16(m_header, height);
    // Offsets 10 to 12: flags, background index and pixel aspect ratio. Zero flags mean no global
    // table; GlobalTable overwrites the first two in place.
    m_header.push_back(0);
    m_header.push_back(0);
    m_header.push_back(0);
}

// GIF allows no code size below 2, so tables of one or two colours get 2 as well.
int GifWriter::MinCodeSize(std::size_t colours)
{
    const int bits = TableBits(colours);
    return bits < 2 ? 2 : bits;
}

GifWriter& GifWriter::GlobalTable(const std::vector<std::uint32_t>& colours, std::uint8_t background)
{
    // The top bit announces the table and the low bits hold its size exponent minus one: 4 colours
    // give 0x81.
    m_header[10] = std::uint8_t(0x80 | (TableBits(colours.size()) - 1));
    m_header[11] = background;
    // Cuts back to the 13 fixed bytes, so a second call replaces the earlier table instead of
    // appending to it.
    m_header.resize(13);
    PutTable(m_header, colours);
    m_globalColours = colours.size();
    return *this;
}

// The delay is in hundredths of a second. The index byte is written even when `transparent` is
// false; the flag bit decides whether it counts.
GifWriter& GifWriter::GraphicControl(std::uint16_t delay, bool transparent, std::uint8_t transparentIndex)
{
    m_body.insert(m_body.end(), { 0x21, 0xF9, 4, std::uint8_t(transparent ? 1 : 0) });
    PutU16(m_body, delay);
    m_body.insert(m_body.end(), { transparentIndex, 0 });
    return *this;
}

GifWriter& GifWriter::Netscape(std::uint16_t loops)
{
    m_body.insert(m_body.end(), { 0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1 });
    PutU16(m_body, loops);
    m_body.push_back(0);
    return *this;
}

GifWriter& GifWriter::Image(int left, int top, int width, int height, const std::vector<std::uint8_t>& indexes,
    const std::vector<std::uint32_t>& localTable, bool interlaced)
{
    const std::size_t colours = localTable.empty() ? m_globalColours : localTable.size();
    const int minCodeSize = MinCodeSize(colours);
    std::vector<std::uint8_t> stored = indexes;
    if (interlaced) {
        // Rows are picked by position, so `indexes` must hold `height` full rows of `width`
        // entries.
        stored.clear();
        for (const int row : InterlacedOrder(height)) {
            const auto start = indexes.begin() + std::ptrdiff_t(row) * width;
            stored.insert(stored.end(), start, start + width);
        }
    }
    std::uint8_t flags = interlaced ? 0x40 : 0;
    if (!localTable.empty()) {
        flags |= std::uint8_t(0x80 | (TableBits(localTable.size()) - 1));
    }
    std::vector<std::uint8_t> table;
    // PutTable pads even an empty table to two entries, so the call below passes an empty vector
    // when there is no local table.
    PutTable(table, localTable);
    AppendImage(left, top, width, height, flags, localTable.empty() ? std::vector<std::uint8_t>() : table,
        std::uint8_t(minCodeSize), EncodeLzw(minCodeSize, stored));
    return *this;
}

// Stores `flags` and the code size as given, and adds no local table bytes even if `flags`
// announces one.
GifWriter& GifWriter::RawImage(int left, int top, int width, int height, std::uint8_t minCodeSize,
    const std::vector<std::uint8_t>& stream, std::uint8_t flags)
{
    AppendImage(left, top, width, height, flags, {}, minCodeSize, stream);
    return *this;
}

void GifWriter::AppendImage(int left, int top, int width, int height, std::uint8_t flags,
    const std::vector<std::uint8_t>& table, std::uint8_t minCodeSize, const std::vector<std::uint8_t>& stream)
{
    m_body.push_back(0x2C);
    PutU16(m_body, left);
    PutU16(m_body, top);
    PutU16(m_body, width);
    PutU16(m_body, height);
    m_body.push_back(flags);
    m_body.insert(m_body.end(), table.begin(), table.end());
    m_body.push_back(minCodeSize);
    // A length byte precedes each piece, so 255 is the maximum: 300 bytes become pieces of 255 and
    // 45. The zero after the loop ends the chain, and is all that an empty stream leaves.
    for (std::size_t at = 0; at < stream.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, stream.size() - at);
        m_body.push_back(std::uint8_t(size));
        m_body.insert(m_body.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + size));
    }
    m_body.push_back(0);
}

GifWriter& GifWriter::Bytes(const std::vector<std::uint8_t>& bytes)
{
    m_body.insert(m_body.end(), bytes.begin(), bytes.end());
    return *this;
}

// Works on a copy, so more blocks can be added afterwards and the file built again.
std::vector<std::uint8_t> GifWriter::Build(bool trailer) const
{
    std::vector<std::uint8_t> out = m_header;
    out.insert(out.end(), m_body.begin(), m_body.end());
    if (trailer) {
        out.push_back(0x3B);
    }
    return out;
}
