/*
 * Checks CRijndael against four independent sources: published AES examples, stored answers for
 * larger blocks, OpenSSL, and a plain reference implementation. All go through the Encipher
 * helper, which keys a new cipher for each block. The later tests cover the error texts and the
 * login password functions, whose results are compared with the same cipher under keys put
 * together by hand. Those functions read keys held outside the fixture, so the keys are set before
 * and cleared after each of its tests.
 */
#include "hexbytes.h"
#include "rijndaelreference.h"

#include "net/aes.h"
#include "net/logincipherkeys.h"
#include "net/loginpasswordcipher.h"
#include "net/rijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <random>
#include <stdexcept>

namespace {

std::vector<std::uint8_t> Encipher(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& block)
{
    CRijndael cipher;
    // The block length is fixed together with the key, because the round count and the key
    // schedule depend on both; EncipherBlock then accepts only that size.
    cipher.SetKey(key.data(), static_cast<int>(key.size()), static_cast<int>(block.size()));
    std::vector<std::uint8_t> out(block.size());
    cipher.EncipherBlock(block, out);
    return out;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::vector<std::uint8_t> OpensslAesEcb(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& block)
{
    // Anything but 16 or 24 bytes is taken as a 256-bit key, so callers must pass 16, 24 or 32.
    const EVP_CIPHER* kind = key.size() == 16 ? EVP_aes_128_ecb() : key.size() == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(32);
    int written = 0;
    EVP_EncryptInit_ex(context, kind, nullptr, key.data(), nullptr);
    // With padding off and a whole 16-byte block as input, the single update call yields the full
    // result and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, out.data(), &written, block.data(), static_cast<int>(block.size()));
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

TEST(Rijndael, MatchesTheAesStandardsExamples)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } examples[] = {
        { "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32" },
        { "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a" },
        { "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
            "dda97ca4864cdfe06eaf70a0ec0d7191" },
        { "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
            "8ea2b7ca516745bfeafc49904b496089" },
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.key);
        EXPECT_EQ(Encipher(HexBytes(example.key), HexBytes(example.plain)), HexBytes(example.cipher));
    }
}

// Made once with libmcrypt's "rijndael-192" and "rijndael-256" in ECB mode (an independent
// implementation, not needed to run the tests): key byte i = 7i + n and block byte
// i = 0xF0 - 5i + m, where n is 0, 1, 2 for keys of 16, 24, 32 bytes and m is 1, 2 for blocks
// of 24, 32 bytes (all modulo 256).
TEST(Rijndael, MatchesKnownAnswersForTheLargerBlocks)
{
    const struct {
        int keyLength;
        int blockSize;
        const char* cipher;
    } answers[] = {
        { 16, 24, "aeddefda55bb6993e9b3838dc147ea5625da4b560962da26" },
        { 24, 24, "954ee6b518bceb15c6754012f8aae46b7e7f281102e501ab" },
        { 32, 24, "246a4306e06241859a855c6829cbf26c808bf9e438722248" },
        { 16, 32, "31484f0d292d70556cb46fe3e9ab4e3728946dc58448550e04d500e96d30631d" },
        { 24, 32, "64fc9b81ff0093add812c9f2d8e406a9f7db1be84cbb27ec62893f5c343d87cb" },
        { 32, 32, "9029dc34a9e20e501f41c2caf8ac3b929f513c15eb690916ff0eb9c8fc4b56c7" },
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(testing::Message() << "key " << answer.keyLength << ", block " << answer.blockSize);
        std::vector<std::uint8_t> key(static_cast<std::size_t>(answer.keyLength));
        std::vector<std::uint8_t> block(static_cast<std::size_t>(answer.blockSize));
        // A 24-byte key gives n = 1 and so starts 1, 8, 15; a 32-byte block gives m = 2 and starts
        // 0xF2, 0xED, 0xE8.
        const int n = (answer.keyLength - 16) / 8;
        const int m = (answer.blockSize - 16) / 8;
        for (std::size_t i = 0; i < key.size(); ++i) {
            key[i] = static_cast<std::uint8_t>(7 * i + n);
        }
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<std::uint8_t>(0xF0 - 5 * i + m);
        }
        EXPECT_EQ(Encipher(key, block), HexBytes(answer.cipher));
    }
}

TEST(Rijndael, AgreesWithOpensslAesOnRandomBlocks)
{
    // The fixed seed makes every run use the same keys and blocks, so a failure can be repeated.
    std::mt19937 random(1234);
    for (const std::size_t keyLength : { 16u, 24u, 32u }) {
        for (int i = 0; i < 50; ++i) {
            const auto key = RandomBytes(random, keyLength);
            // AES is Rijndael with 16-byte blocks only, so OpenSSL can't check the 24-byte and
            // 32-byte ones.
            const auto block = RandomBytes(random, 16);
            ASSERT_EQ(Encipher(key, block), OpensslAesEcb(key, block)) << "key length " << keyLength;
        }
    }
}

TEST(Rijndael, AgreesWithAByteWiseReferenceForEveryKeyAndBlockLength)
{
    // Built once for all 180 cases, since its constructor computes the S-box and Encipher leaves
    // it unchanged.
    const RijndaelReference reference;
    std::mt19937 random(99);
    for (const std::size_t keyLength : { 16u, 24u, 32u }) {
        for (const std::size_t blockSize : { 16u, 24u, 32u }) {
            for (int i = 0; i < 20; ++i) {
                const auto key = RandomBytes(random, keyLength);
                const auto block = RandomBytes(random, blockSize);
                ASSERT_EQ(Encipher(key, block), reference.Encipher(key, block))
                    << "key " << keyLength << ", block " << blockSize;
            }
        }
    }
}

TEST(Rijndael, RefusesBadArgumentsWithItsTexts)
{
    const std::uint8_t key[32] = {};
    // Turns the outcome of a call into text. A call that does not throw yields "nothing", which
    // matches no expected message and so fails the comparison.
    const auto thrown = [](auto call) -> std::string {
        try {
            call();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "nothing";
    };
    CRijndael cipher;
    // These three calls fix the order of the checks: a null key is reported before a bad key
    // length, and a bad key length before a bad block length.
    EXPECT_EQ(thrown([&] { cipher.SetKey(key, 20, 20); }), "Incorrect key length");
    EXPECT_EQ(thrown([&] { cipher.SetKey(key, 16, 20); }), "Incorrect block length");
    EXPECT_EQ(thrown([&] { cipher.SetKey(nullptr, 20, 20); }), "Empty key");
    std::uint8_t block[32] = {};
    // The refused SetKey calls above must leave the cipher without a key, so enciphering still
    // fails.
    EXPECT_EQ(thrown([&] { cipher.EncipherBlock(block, block); }), "Object not Initialized");
    EXPECT_FALSE(cipher.IsKeySet());
    cipher.SetKey(key, 16, 24);
    EXPECT_EQ(cipher.GetKeyLength(), 16);
    EXPECT_EQ(cipher.GetBlockSize(), 24);
    // The larger of key and block decides: 24 bytes are 6 words, and 6 + 6 = 12 rounds, although
    // the key alone would give 10.
    EXPECT_EQ(cipher.GetRounds(), 12);
    // The cipher is now set for 24-byte blocks, so a 16-byte input is refused even though 16 is a
    // valid Rijndael size.
    EXPECT_EQ(thrown([&] { cipher.EncipherBlock(std::span(block).first(16), block); }), "Incorrect block length");
    EXPECT_EQ(thrown([] { CAES(20, 16); }), "Incorrect key length");
    EXPECT_EQ(thrown([] { CAES(16, 8); }), "Incorrect block length");
}

// Installs two different, reproducible byte patterns as login keys, so that a function using the
// wrong key, or the wrong part of one, gives a different result. The main pattern wraps at index
// 30, where 0x30 + 210 = 258 is stored as 2.
class LoginPasswordCipher : public testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < m_main.size(); ++i) {
            m_main[i] = static_cast<std::uint8_t>(0x30 + 7 * i);
        }
        for (std::size_t i = 0; i < m_second.size(); ++i) {
            m_second[i] = static_cast<std::uint8_t>(0xA0 ^ (11 * i));
        }
        SetLoginCipherKeys(m_main, m_second);
    }
    void TearDown() override { ClearLoginCipherKeys(); }

    // The first n bytes of the main key; n may be at most 32.
    std::vector<std::uint8_t> Main(std::size_t n) const { return { m_main.begin(), m_main.begin() + n }; }

    std::array<std::uint8_t, 32> m_main {};
    std::array<std::uint8_t, 16> m_second {};
};

TEST_F(LoginPasswordCipher, EachFieldUsesItsKey)
{
    // The password is padded with zeros to the full field, and the whole field is enciphered as
    // one block.
    std::vector<std::uint8_t> field(32, 0);
    std::copy_n("secret", 6, field.begin());

    std::array<std::uint8_t, 24> out24 {};
    ASSERT_TRUE(EncryptLoginPassword24(std::span(field).first<24>(), out24));
    // The field length sets both the block size and how much of the main key is used: 24 bytes
    // here, 32 below.
    EXPECT_EQ(std::vector(out24.begin(), out24.end()), Encipher(Main(24), { field.begin(), field.begin() + 24 }));

    std::array<std::uint8_t, 32> out32 {};
    ASSERT_TRUE(EncryptLoginPassword32(std::span(field).first<32>(), out32));
    EXPECT_EQ(std::vector(out32.begin(), out32.end()), Encipher(Main(32), field));

    for (const unsigned length : { 16u, 24u, 32u }) {
        std::vector<std::uint8_t> key = Main(16);
        // The AES variant takes 16 bytes of the main key and fills up from the second: none for
        // length 16, 8 for 24 and all 16 for 32.
        key.insert(key.end(), m_second.begin(), m_second.begin() + (length - 16));
        std::vector<std::uint8_t> out(length);
        ASSERT_TRUE(EncryptLoginPasswordAES(std::span(field).first(length), out, length));
        EXPECT_EQ(out, Encipher(key, { field.begin(), field.begin() + length })) << length;
    }
    EXPECT_NE(std::vector(out24.begin(), out24.end()), Encipher(Main(16), { field.begin(), field.begin() + 24 }))
        << "the 24-byte field and the AES variant must not share a key";
}

TEST_F(LoginPasswordCipher, FailsCleanlyWithoutKeysOrWithABadLength)
{
    std::vector<std::uint8_t> field(32, 0x41);
    // The nonzero fill makes the zeros expected below proof that the failing calls cleared the
    // buffer.
    std::vector<std::uint8_t> out(32, 0x55);
    // Length 20 is no Rijndael size; the next call asks for 24 bytes but supplies an input of 16.
    EXPECT_FALSE(EncryptLoginPasswordAES(field, out, 20));
    EXPECT_FALSE(EncryptLoginPasswordAES(std::span(field).first(16), out, 24));
    EXPECT_EQ(out, std::vector<std::uint8_t>(32, 0));

    // Without keys even valid lengths must return false, and the output arrays must come back
    // zeroed, not with their old content.
    ClearLoginCipherKeys();
    std::array<std::uint8_t, 24> out24;
    out24.fill(0x55);
    std::array<std::uint8_t, 32> out32;
    out32.fill(0x55);
    EXPECT_FALSE(EncryptLoginPassword24(std::span(field).first<24>(), out24));
    EXPECT_FALSE(EncryptLoginPassword32(std::span(field).first<32>(), out32));
    EXPECT_FALSE(EncryptLoginPasswordAES(field, out, 24));
    EXPECT_EQ(out24, (std::array<std::uint8_t, 24> {}));
    EXPECT_EQ(out32, (std::array<std::uint8_t, 32> {}));
}

} // namespace
