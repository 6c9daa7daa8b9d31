/*
 * Checks IPv4 helpers that hold an address as a 32-bit number in network byte order: telling
 * private from public ones, converting to and from dotted text, and finding an address of this
 * machine. The tables are written in host order for reading and pass through Net before each call.
 */
#include "nlib/ipaddr.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace {

std::uint32_t Net(std::uint32_t hostOrder)
{
    return htonl(hostOrder);
}

} // namespace

TEST(IsPrivateIPAddr, CoversTheThreePrivateRangesBoundsIncluded)
{
    const struct {
        std::uint32_t address;
        bool isPrivate;
    } cases[] = {
        { 0x0A000000, true },
        { 0x0AFFFFFF, true },
        { 0x09FFFFFF, false },
        { 0x0B000000, false },
        { 0xAC100000, true },
        { 0xAC1FFFFF, true },
        { 0xAC0FFFFF, false },
        { 0xAC200000, false },
        { 0xC0A80000, true },
        { 0xC0A8FFFF, true },
        { 0xC0A7FFFF, false },
        { 0xC0A90000, false },
        { 0x08080808, false },
        { 0x7F000001, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPrivateIPAddr(Net(c.address)), c.isPrivate) << NIPAddr::ToText(Net(c.address));
    }
}

TEST(NIPAddr, ReadsAndWritesDottedText)
{
    NIPAddr address("192.168.1.20");
    EXPECT_EQ(address.GetAddress(), Net(0xC0A80114));
    EXPECT_STREQ(NIPAddr::ToText(address.GetAddress()), "192.168.1.20");
    EXPECT_STREQ(FormatIPAddrThreadSafe(Net(0x08080404)), "8.8.4.4");

    EXPECT_TRUE(address.SetText("255.255.255.255"));
    EXPECT_EQ(address.GetAddress(), 0xFFFFFFFFu);
    EXPECT_STREQ(NIPAddr::ToText(address.GetAddress()), "255.255.255.255");

    // Text that is refused must leave the former address untouched, here the all-ones one set
    // above.
    for (const char* bad : { "", "1.2.3.4.5", "256.1.1.1", "host.example", "1.2.3.x" }) {
        EXPECT_FALSE(address.SetText(bad)) << bad;
        EXPECT_EQ(address.GetAddress(), 0xFFFFFFFFu) << bad;
    }
    EXPECT_FALSE(address.SetText(nullptr));
    EXPECT_EQ(NIPAddr().GetAddress(), 0u);
}

TEST(GetLocalIPAddr, AnswersAnAddressOfTheKindAskedForOrZero)
{
    for (const bool wantPublic : { false, true }) {
        const std::uint32_t address = GetLocalIPAddr(wantPublic);
        // Zero is a legitimate answer, because the machine running the test may have no address of
        // that kind.
        if (address != 0) {
            EXPECT_NE(IsPrivateIPAddr(address), wantPublic) << NIPAddr::ToText(address);
            EXPECT_NE(ntohl(address) >> 24, 127u) << NIPAddr::ToText(address);
        }
    }
}
