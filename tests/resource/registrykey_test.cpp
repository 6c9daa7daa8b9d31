/*
 * Runs typed values through registry keys kept in a file under a temporary root: a closed key
 * refuses all calls, then one key writes and a second key on the same path reads back. The
 * registry file is chosen before the first key is used and set back to the default at the end, as
 * the choice reaches beyond this test.
 */
#include "resource/registrykey.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

TEST(RegistryKey, TypedValuesThroughAnOpenKey)
{
    TempInstallRoot root;
    plat::UseRegistryFile(root.Path() / "registry.json");

    CRegistryKey closed;
    std::uint32_t size = 4;
    EXPECT_FALSE(closed.SetValue("x", plat::RegType::Number32, "\1\0\0\0", 4));
    EXPECT_FALSE(closed.QuerySize("x", size));
    // Open does not make a key that is absent; only Create does.
    EXPECT_FALSE(closed.Open(plat::RegRoot::User, "Software\\Nobody"));

    CRegistryKey key;
    ASSERT_TRUE(key.Create(plat::RegRoot::User, "Software\\Test\\Client"));
    const std::uint32_t number = 0x01020304;
    EXPECT_TRUE(key.SetValue("Number", plat::RegType::Number32, &number, 4));
    // The size counts the closing zero: seven characters and one more make 8.
    EXPECT_TRUE(key.SetValue("Path", plat::RegType::Text, "C:\\game", 8));

    CRegistryKey again;
    // Key paths and value names match without regard to case.
    ASSERT_TRUE(again.Open(plat::RegRoot::User, "software\\test\\client"));
    std::uint32_t read = 0;
    // The size goes in as the room in the buffer and may come back changed, so it is set again
    // before each query.
    size = 4;
    EXPECT_TRUE(again.QueryValue("number", plat::RegType::Number32, &read, size));
    EXPECT_EQ(read, number);
    size = 4;
    EXPECT_FALSE(again.QueryValue("Number", plat::RegType::Text, &read, size));

    char text[4] = {};
    size = sizeof text;
    // Four bytes cannot hold the value; the call fails but reports the 8 bytes needed, so a caller
    // can retry with a larger buffer.
    EXPECT_FALSE(again.QueryValue("Path", plat::RegType::Text, text, size));
    EXPECT_EQ(size, 8u);
    EXPECT_TRUE(again.QuerySize("Path", size));
    EXPECT_EQ(size, 8u);
    EXPECT_FALSE(again.QuerySize("Missing", size));

    plat::UseRegistryFile(plat::DefaultRegistryFile());
}
