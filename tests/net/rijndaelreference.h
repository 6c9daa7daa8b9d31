/*
 * Enciphers one block with Rijndael for keys and blocks of 16, 24 or 32 bytes in any pairing. The
 * constructor computes the S-box, and Encipher reads it both to expand the key and to substitute
 * the state in each round. Encipher is const and keeps its working data local, so one object
 * serves many calls. It does not check sizes; the caller must pass valid ones.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Rijndael written byte by byte from the standard's description, for checking the
// table-driven cipher: the S-box from logarithms in GF(2^8), SubBytes, ShiftRows with the
// offsets of the block size, MixColumns, AddRoundKey, and the key expansion. Slow and plain.
class RijndaelReference {
public:
    RijndaelReference()
    {
        // 3 generates the multiplicative group: build exp and log tables from it.
        std::array<std::uint8_t, 256> exp {};
        std::array<int, 256> log {};
        std::uint8_t value = 1;
        // The 255 steps visit each nonzero byte once: exp starts 1, 3, 5, so log[5] is 2. Zero is
        // no power of 3 and gets no logarithm.
        for (int i = 0; i < 255; ++i) {
            exp[i] = value;
            log[value] = i;
            value = static_cast<std::uint8_t>(value ^ Double(value)); // value * 3
        }
        for (int x = 0; x < 256; ++x) {
            // The inverse of 3^k is 3^(255 - k). The remainder matters for x = 1, where k is 0 and
            // index 255 was never filled. Zero has no inverse and maps to itself.
            const std::uint8_t inverse = x == 0 ? 0 : exp[(255 - log[x]) % 255];
            std::uint8_t out = 0x63;
            // Each output bit is the XOR of five inverse bits, taken round the byte, on top of
            // 0x63. For x = 1 the inverse is 1, the bits make 0x1F, and the entry is 0x7C.
            for (int bit = 0; bit < 8; ++bit) {
                const int b = ((inverse >> bit) ^ (inverse >> ((bit + 4) % 8)) ^ (inverse >> ((bit + 5) % 8))
                                  ^ (inverse >> ((bit + 6) % 8)) ^ (inverse >> ((bit + 7) % 8)))
                    & 1;
                out ^= static_cast<std::uint8_t>(b << bit);
            }
            m_sbox[x] = out;
        }
    }

    std::vector<std::uint8_t> Encipher(
        const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& block) const
    {
        const int nk = static_cast<int>(key.size()) / 4;
        const int nb = static_cast<int>(block.size()) / 4;
        // A 16-byte key with a 32-byte block gives max(4, 8) + 6 = 14 rounds.
        const int nr = std::max(nk, nb) + 6;
        // Expanded key as bytes: word i is bytes 4i..4i+3.
        std::vector<std::uint8_t> w(4 * nb * (nr + 1));
        std::copy(key.begin(), key.end(), w.begin());
        std::uint8_t rcon = 1;
        for (int i = nk; i < nb * (nr + 1); ++i) {
            std::uint8_t t[4] = { w[4 * i - 4], w[4 * i - 3], w[4 * i - 2], w[4 * i - 1] };
            if (i % nk == 0) {
                // Saved because t[0] is overwritten before the rotation needs it for t[3].
                const std::uint8_t first = t[0];
                t[0] = static_cast<std::uint8_t>(m_sbox[t[1]] ^ rcon);
                t[1] = m_sbox[t[2]];
                t[2] = m_sbox[t[3]];
                t[3] = m_sbox[first];
                rcon = Double(rcon);
            } else if (nk > 6 && i % nk == 4) {
                for (auto& b : t) {
                    b = m_sbox[b];
                }
            }
            for (int r = 0; r < 4; ++r) {
                w[4 * i + r] = static_cast<std::uint8_t>(w[4 * (i - nk) + r] ^ t[r]);
            }
        }
        // state[r][c] = block[r + 4c]
        std::vector<std::uint8_t> state = block;
        auto at = [&](int r, int c) -> std::uint8_t& { return state[r + 4 * c]; };
        auto addRoundKey = [&](int round) {
            for (int i = 0; i < 4 * nb; ++i) {
                state[i] ^= w[4 * nb * round + i];
            }
        };
        // Rows 2 and 3 move one column further for 32-byte blocks.
        const int shifts[4] = { 0, 1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3 };
        addRoundKey(0);
        for (int round = 1; round <= nr; ++round) {
            for (auto& b : state) {
                b = m_sbox[b];
            }
            // The shift reads from a copy, since writing in place would overwrite cells still to
            // be read. With nb = 8, row 2 of column 6 comes from column (6 + 3) % 8 = 1.
            const std::vector<std::uint8_t> before = state;
            for (int r = 1; r < 4; ++r) {
                for (int c = 0; c < nb; ++c) {
                    at(r, c) = before[r + 4 * ((c + shifts[r]) % nb)];
                }
            }
            // The last round has no MixColumns. Elsewhere a column 1, 0, 0, 0 becomes 2, 1, 1, 3.
            if (round != nr) {
                for (int c = 0; c < nb; ++c) {
                    const std::uint8_t a0 = at(0, c), a1 = at(1, c), a2 = at(2, c), a3 = at(3, c);
                    at(0, c) = static_cast<std::uint8_t>(Double(a0) ^ Double(a1) ^ a1 ^ a2 ^ a3);
                    at(1, c) = static_cast<std::uint8_t>(a0 ^ Double(a1) ^ Double(a2) ^ a2 ^ a3);
                    at(2, c) = static_cast<std::uint8_t>(a0 ^ a1 ^ Double(a2) ^ Double(a3) ^ a3);
                    at(3, c) = static_cast<std::uint8_t>(Double(a0) ^ a0 ^ a1 ^ a2 ^ Double(a3));
                }
            }
            addRoundKey(round);
        }
        return state;
    }

private:
    // Multiplies by 2 in GF(2^8). The cast drops the ninth bit and 0x1B reduces the result, so
    // 0x80 becomes 0x1B.
    static std::uint8_t Double(std::uint8_t value)
    {
        return static_cast<std::uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1B : 0));
    }

    std::array<std::uint8_t, 256> m_sbox {};
};
