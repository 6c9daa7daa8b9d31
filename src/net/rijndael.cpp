/*
 * Enciphers single blocks with Rijndael, using tables that are computed at compile time from the
 * field arithmetic. SetKey checks its arguments and expands the key into one round key per round
 * plus a first one; EncipherBlock then only reads that state, so one key serves many blocks. A
 * column of the state is a 32-bit word with row 0 in its top byte, and the tables, the key words
 * and the output all rely on that order.
 */
#include "net/rijndael.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Doubles a value in GF(2^8). When the top bit is shifted out, 0x1B folds it back in: 0x57 becomes
// 0xAE, and 0xAE becomes 0x47.
constexpr std::uint8_t XTime(std::uint8_t value)
{
    return static_cast<std::uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1B : 0));
}

// Adds up the doublings of `a` that the bits of `b` select, with XOR as the addition. For 0x57
// times 3 that is 0x57 ^ 0xAE = 0xF9.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    for (; b; b >>= 1, a = XTime(a)) {
        if (b & 1) {
            product ^= a;
        }
    }
    return product;
}

constexpr std::uint8_t RotateLeft8(std::uint8_t value, int shift)
{
    return static_cast<std::uint8_t>((value << shift) | (value >> (8 - shift)));
}

// The S-box follows from the standard's definition: the multiplicative inverse in GF(2^8),
// then the affine map with the constant 0x63.
constexpr std::array<std::uint8_t, 256> MakeSBox()
{
    std::array<std::uint8_t, 256> box {};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t inverse = 0;
        // Zero has no inverse and keeps 0, so its entry is just 0x63. For 1 the inverse is 1, the
        // rotations combine to 0x1F, and the entry is 0x7C.
        for (int y = 1; y < 256 && x != 0; ++y) {
            if (Multiply(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
                inverse = static_cast<std::uint8_t>(y);
                break;
            }
        }
        box[x] = static_cast<std::uint8_t>(inverse ^ RotateLeft8(inverse, 1) ^ RotateLeft8(inverse, 2)
            ^ RotateLeft8(inverse, 3) ^ RotateLeft8(inverse, 4) ^ 0x63);
    }
    return box;
}

constexpr std::array<std::uint8_t, 256> kSBox = MakeSBox();

using RoundTable = std::array<std::uint32_t, 256>;

// Table t combines the S-box with column t of MixColumns: the word a byte of row t adds to
// its new column, row 0 in the top byte.
constexpr RoundTable MakeRoundTable(int row)
{
    RoundTable table {};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = kSBox[x];
        const std::uint32_t word = (std::uint32_t(Multiply(s, 2)) << 24) | (std::uint32_t(s) << 16)
            | (std::uint32_t(s) << 8) | Multiply(s, 3);
        // Rows 1 to 3 are the row 0 word rotated right by whole bytes: entry 0 is 0xC66363A5 in
        // row 0 and 0xA5C66363 in row 1. Row 0 is kept apart because a shift by 32 bits would be
        // undefined.
        table[x] = row == 0 ? word : (word >> (8 * row)) | (word << (32 - 8 * row));
    }
    return table;
}

constexpr std::array<RoundTable, 4> kRoundTables
    = { MakeRoundTable(0), MakeRoundTable(1), MakeRoundTable(2), MakeRoundTable(3) };

std::uint32_t SubWord(std::uint32_t word)
{
    return (std::uint32_t(kSBox[word >> 24]) << 24) | (std::uint32_t(kSBox[(word >> 16) & 0xFF]) << 16)
        | (std::uint32_t(kSBox[(word >> 8) & 0xFF]) << 8) | kSBox[word & 0xFF];
}

// Row 1 of 0x11223344 is 0x22.
std::uint8_t RowByte(std::uint32_t column, int row)
{
    return static_cast<std::uint8_t>(column >> (24 - 8 * row));
}

bool IsValidLength(int length)
{
    return length == 16 || length == 24 || length == 32;
}

} // namespace

void CRijndael::SetKey(const std::uint8_t* key, int keyLength, int blockSize)
{
    if (!key) {
        throw std::invalid_argument("Empty key");
    }
    if (!IsValidLength(keyLength)) {
        throw std::invalid_argument("Incorrect key length");
    }
    if (!IsValidLength(blockSize)) {
        throw std::invalid_argument("Incorrect block length");
    }
    const int keyWords = keyLength / 4;
    const int columns = blockSize / 4;
    // The longer of key and block sets the rounds: 16 and 16 bytes give 10 rounds and 44 words, a
    // 32-byte key with a 16-byte block gives 14 and 60. The largest case, 8 columns and 14 rounds,
    // needs 120 words and exactly fills the array below.
    const int rounds = std::max(keyWords, columns) + 6;
    const int totalWords = columns * (rounds + 1);

    std::array<std::uint32_t, kMaxColumns * (kMaxRounds + 1)> words {};
    for (int i = 0; i < keyWords; ++i) {
        words[i] = (std::uint32_t(key[4 * i]) << 24) | (std::uint32_t(key[4 * i + 1]) << 16)
            | (std::uint32_t(key[4 * i + 2]) << 8) | key[4 * i + 3];
    }
    std::uint8_t roundConstant = 1;
    for (int i = keyWords; i < totalWords; ++i) {
        std::uint32_t word = words[i - 1];
        if (i % keyWords == 0) {
            // The first word of each key-length group is rotated left by one byte, substituted and
            // mixed with the round constant, which then doubles: 1, 2, 4 and so on up to 0x80,
            // then 0x1B.
            word = SubWord((word << 8) | (word >> 24)) ^ (std::uint32_t(roundConstant) << 24);
            roundConstant = XTime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Only 32-byte keys get here: the middle word of each group of eight is substituted
            // too, without rotation or constant.
            word = SubWord(word);
        }
        words[i] = words[i - keyWords] ^ word;
    }
    // Clears the rows a shorter schedule doesn't reach, so no words of an earlier key stay behind.
    m_roundKeys = {};
    for (int i = 0; i < totalWords; ++i) {
        // Regroups by the block's columns, which may differ from the key's word count.
        m_roundKeys[i / columns][i % columns] = words[i];
    }
    m_keyLength = keyLength;
    m_blockSize = blockSize;
    m_rounds = rounds;
    m_keySet = true;
}

void CRijndael::EncipherBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const
{
    if (!m_keySet) {
        throw std::logic_error("Object not Initialized");
    }
    const std::size_t blockBytes = static_cast<std::size_t>(m_blockSize);
    if (in.size() < blockBytes || out.size() < blockBytes) {
        throw std::invalid_argument("Incorrect block length");
    }
    const int columns = m_blockSize / 4;
    // Row r of new column j comes from column j + shift[r]; the larger block shifts further.
    const int shift[4] = { 0, 1, columns == 8 ? 3 : 2, columns == 8 ? 4 : 3 };

    std::array<std::uint32_t, kMaxColumns> state {};
    for (int j = 0; j < columns; ++j) {
        state[j] = ((std::uint32_t(in[4 * j]) << 24) | (std::uint32_t(in[4 * j + 1]) << 16)
                       | (std::uint32_t(in[4 * j + 2]) << 8) | in[4 * j + 3])
            ^ m_roundKeys[0][j];
    }
    for (int round = 1; round < m_rounds; ++round) {
        // The new state is built aside, since each column still needs old bytes from other
        // columns.
        std::array<std::uint32_t, kMaxColumns> next {};
        for (int j = 0; j < columns; ++j) {
            std::uint32_t word = m_roundKeys[round][j];
            for (int row = 0; row < 4; ++row) {
                // One lookup does the substitution, the row shift and the column mix. With four
                // columns, new column 3 takes its rows from columns 3, 0, 1 and 2.
                word ^= kRoundTables[row][RowByte(state[(j + shift[row]) % columns], row)];
            }
            next[j] = word;
        }
        state = next;
    }
    // The last round has no column mix, so it uses the plain S-box. The input was fully copied
    // into the state before this first write to `out`, so both spans may be the same buffer.
    for (int j = 0; j < columns; ++j) {
        const std::uint32_t key = m_roundKeys[m_rounds][j];
        for (int row = 0; row < 4; ++row) {
            out[4 * j + row] = static_cast<std::uint8_t>(kSBox[RowByte(state[(j + shift[row]) % columns], row)]
                ^ RowByte(key, row));
        }
    }
}
