/*
 * Drives a fixed-size byte field through its two ways of being filled, as text and as raw bytes,
 * then through copying and clearing.
 */
#include "nlib/secretbytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SecretBytes, TextFieldsNeverKeepAnEarlierTail)
{
    SSecretBytes<8> field;
    field.AssignText("longpassword");
    EXPECT_EQ(field.Text(), "longpas") << "cut at the field size less one";
    EXPECT_EQ(field.bytes[7], 0);
    // Six bytes go in with a zero in third place. The text ends there, so x, y and z are not
    // stored and the older tail is zeroed.
    field.AssignText(std::string("pw\0xyz", 6));
    EXPECT_EQ(field.Text(), "pw");
    EXPECT_EQ(field.bytes, (std::array<std::uint8_t, 8> { 'p', 'w', 0, 0, 0, 0, 0, 0 }));

    SSecretBytes<4> token;
    const std::uint8_t raw[] = { 1, 0, 2, 3, 4, 5 };
    token.Assign(raw);
    EXPECT_EQ(token.length, 4u) << "bytes keep their zeros and are cut at the capacity";
    EXPECT_EQ(token.bytes, (std::array<std::uint8_t, 4> { 1, 0, 2, 3 }));
    // Source and target overlap, so clearing the field before copying would lose the 2 and 3.
    token.Assign(token.View().subspan(2)); // from inside the field itself
    EXPECT_EQ(token.bytes, (std::array<std::uint8_t, 4> { 2, 3, 0, 0 }));
    EXPECT_EQ(token.length, 2u);

    const SSecretBytes<4> copy = token;
    token.Clear();
    EXPECT_TRUE(token.IsEmpty());
    EXPECT_EQ(token.bytes, (std::array<std::uint8_t, 4> {}));
    EXPECT_EQ(copy.length, 2u) << "each copy holds its own bytes";
}

} // namespace
