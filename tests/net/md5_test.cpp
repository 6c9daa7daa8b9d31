/*
 * Checks CMD5 against known digests, then against OpenSSL for lengths around the block edges and
 * for input fed in pieces. The challenge digest is checked last, by joining challenge and password
 * by hand in both orders and hashing the result with OpenSSL, so CMD5 is not its own judge there.
 */
#include "hexbytes.h"

#include "net/challengedigest.h"
#include "net/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string_view>

namespace {

// Returns a view of the caller's characters, so the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// Hashes the message in one piece. Init comes before the first Update, and Final writes out the
// result.
CMD5::Digest Md5Of(std::span<const std::uint8_t> message)
{
    CMD5 md5;
    md5.Init();
    md5.Update(message);
    CMD5::Digest digest {};
    md5.Final(digest);
    return digest;
}

// Gives the raw 16 bytes, not hex text, as a vector that compares directly with HexBytes and
// OpensslMd5.
std::vector<std::uint8_t> Hex(const CMD5::Digest& digest)
{
    return { digest.begin(), digest.end() };
}

std::vector<std::uint8_t> OpensslMd5(std::span<const std::uint8_t> message)
{
    std::vector<std::uint8_t> digest(16);
    unsigned size = 0;
    EVP_Digest(message.data(), message.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

TEST(Md5, GivesThePublishedDigestsOfTheTestSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const auto& [text, digest] : suite) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Hex(Md5Of(Bytes(text))), HexBytes(digest));
    }
}

// MD5 appends one marker byte and an 8-byte length, then fills up to 64. So 55 bytes just fit one
// block (55 + 9 = 64) while 56 need a second, and 119 and 120 are the same edge one block later.
TEST(Md5, PaddingAtBlockEdgesAndAnySplitGiveTheSameDigest)
{
    std::vector<std::uint8_t> message(200);
    for (std::size_t i = 0; i < message.size(); ++i) {
        // The factor is odd, so the values do not repeat within the 200 bytes, and a lost or
        // swapped byte changes the digest.
        message[i] = static_cast<std::uint8_t>(i * 37 + 1);
    }
    for (const std::size_t length : { 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u }) {
        SCOPED_TRACE(length);
        const auto part = std::span<const std::uint8_t>(message).first(length);
        const auto whole = Hex(Md5Of(part));
        EXPECT_EQ(whole, OpensslMd5(part));
        for (const std::size_t step : { 1u, 3u, 63u, 64u }) {
            // No Init here: a newly constructed object must already be ready for Update.
            CMD5 md5;
            for (std::size_t at = 0; at < length; at += step) {
                // The last piece may be shorter: 65 bytes in steps of 63 arrive as 63 and 2.
                md5.Update(part.subspan(at, std::min(step, length - at)));
            }
            CMD5::Digest digest {};
            md5.Final(digest);
            EXPECT_EQ(Hex(digest), whole) << "in pieces of " << step;
        }
    }
}

TEST(Md5, UpdateWithoutBytesChangesNothing)
{
    CMD5 md5;
    const std::uint8_t byte = 'a';
    // A zero size, a negative size and a null pointer must all be ignored, leaving the digest of
    // "a" alone.
    md5.Update(&byte, 0);
    md5.Update(&byte, -1);
    md5.Update(nullptr, 5);
    md5.Update(&byte, 1);
    CMD5::Digest digest {};
    md5.Final(digest);
    EXPECT_EQ(Hex(digest), HexBytes("0cc175b9c0f1b6a831c399e269772661"));
}

TEST(ChallengeDigest, DigestsChallengeAndPasswordInTheConfiguredOrder)
{
    // The zero at index 1 shows that the challenge is digested at its full length, unlike the
    // password, which stops at its first zero.
    const std::vector<std::uint8_t> challenge { 0x10, 0x00, 0xFF, 0x7A, 0x33 };
    std::vector<std::uint8_t> field(24, 0);
    std::copy_n("pass", 4, field.begin());
    field[10] = 0x99; // after the terminating zero: never digested

    std::vector<std::uint8_t> challengeFirst = challenge;
    challengeFirst.insert(challengeFirst.end(), { 'p', 'a', 's', 's' });
    std::vector<std::uint8_t> passwordFirst { 'p', 'a', 's', 's' };
    passwordFirst.insert(passwordFirst.end(), challenge.begin(), challenge.end());

    EXPECT_EQ(Hex(ComputeChallengeDigest(challenge, field, false)), OpensslMd5(challengeFirst));
    EXPECT_EQ(Hex(ComputeChallengeDigest(challenge, field, true)), OpensslMd5(passwordFirst));
    EXPECT_EQ(Hex(ComputeChallengeDigest({}, field, false)), OpensslMd5(Bytes("pass")));
    // Without a zero in the field, the password ends where the span ends.
    const std::vector<std::uint8_t> unterminated { 'a', 'b', 'c' };
    EXPECT_EQ(Hex(ComputeChallengeDigest({}, unterminated, true)), OpensslMd5(Bytes("abc")));
}

} // namespace
