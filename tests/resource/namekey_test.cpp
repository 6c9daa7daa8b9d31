/*
 * Pins the name key's hash values, lower-casing, length limit and ordering against fixed literals.
 */
#include "resource/namekey.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameKey, HashVectorsUseSignedBytes)
{
    // The hash starts at 5381 and takes hash * 33 + byte for each byte: "a" gives 177573 + 97 =
    // 177670, while 0xB0 counts as -80 and gives 177493.
    const std::pair<std::string, std::uint32_t> cases[] = {
        { "", 5381u },
        { "a", 177670u },
        { "\xB0", 177493u },
        { "ab", 5863208u },
        { "data\\sprite\\a.spr", 2652289426u },
        { "DATA\\Sprite\\A.SPR", 2652289426u },
    };
    for (const auto& [name, hash] : cases) {
        SNameKey key;
        EXPECT_TRUE(key.Set(name));
        EXPECT_EQ(key.hash, hash) << name;
    }
}

TEST(NameKey, LowersEveryAsciiCapitalOnlyAndCutsAtZero)
{
    SNameKey key;
    // The 15 bytes reach two past the zero, so it is the zero that ends the name and not the
    // length.
    key.Set(std::string_view("Data\\\xC7\x41Z.BMP\0tail", 15));
    EXPECT_EQ(key.View(),
        "data\\\xC7"
        "az.bmp");
}

TEST(NameKey, TooLongNamesAreReported)
{
    SNameKey key;
    EXPECT_TRUE(key.Set(std::string(251, 'x')));
    EXPECT_FALSE(key.Set(std::string(252, 'x')));
    EXPECT_EQ(key.View().size(), 251u);
}

TEST(NameKey, OrderIsHashThenBytesWithPrefixFirst)
{
    EXPECT_LT(SNameKey::Compare(1, "zzz", 2, "aaa"), 0);
    EXPECT_LT(SNameKey::Compare(7, "ab", 7, "abc"), 0);
    // Bytes compare as unsigned here, although the hash adds them as signed.
    EXPECT_GT(SNameKey::Compare(7, "\x80", 7, "a"), 0);
    EXPECT_EQ(SNameKey::Compare(7, "ab", 7, "ab"), 0);
    EXPECT_LT(SNameKey::Compare(0x7FFFFFFF, "a", 0x80000000u, "a"), 0);
}
