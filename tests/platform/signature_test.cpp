/*
 * Checks Ed25519 verification against one known key, message and signature, then changes one input
 * at a time to see that each change is refused.
 */
#include "platform/signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads two digits per byte, so "3d40" gives 0x3d and 0x40. An odd last digit is dropped, and
// std::stoi throws when a pair does not start with a hex digit.
std::vector<std::uint8_t> Hex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The second test vector of RFC 8032: a one-byte message.
const std::vector<std::uint8_t> kPublicKey = Hex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const std::vector<std::uint8_t> kSignature = Hex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                                                 "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
const std::vector<std::uint8_t> kMessage = { 0x72 };

} // namespace

TEST(Ed25519, AcceptsTheRightSignatureOnly)
{
    EXPECT_TRUE(plat::VerifyEd25519(kMessage, kSignature, kPublicKey));

    const std::vector<std::uint8_t> otherMessage = { 0x73 };
    EXPECT_FALSE(plat::VerifyEd25519(otherMessage, kSignature, kPublicKey));
    auto badSignature = kSignature;
    // Flips a single bit, leaving the length right, so the refusal must come from the verification
    // itself.
    badSignature[10] ^= 1;
    EXPECT_FALSE(plat::VerifyEd25519(kMessage, badSignature, kPublicKey));
    EXPECT_FALSE(
        plat::VerifyEd25519(kMessage, std::vector<std::uint8_t>(kSignature.begin(), kSignature.end() - 1), kPublicKey));
    // Keys are 32 bytes long; this one is a byte short, as the signature above is with 63 of its
    // 64.
    EXPECT_FALSE(plat::VerifyEd25519(kMessage, kSignature, std::vector<std::uint8_t>(31)));
}
