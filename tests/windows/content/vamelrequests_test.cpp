/*
 * Checks the bytes of the mail requests against packets written out by hand. The fixture replaces
 * the window packet sender with one that copies each packet into a list, so a test calls a send
 * function and then compares that list. A refused request has to return false and leave the list
 * unchanged. The last test needs no sender: it compares the packet table's lengths with the sizes
 * of those requests.
 */
#include "windows/content/vamelrequests.h"

#include "net/packetlengthtable.h"
#include "state/vamelsystemmgr.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class VamelRequestsTest : public ::testing::Test {
protected:
    VamelRequestsTest()
    {
        SetWindowPacketSender([this](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    }
    // The sender captures this fixture, so it must be gone before the list it fills is destroyed.
    ~VamelRequestsTest() override { SetWindowPacketSender(nullptr); }

    std::vector<Bytes> sent;
};

TEST_F(VamelRequestsTest, OpenAndRefreshCarryTheSmallestIdsOfTabsZeroTwoOne)
{
    // Tab 0 gets its larger id first, so taking the first mail would fail. The ids of tab 1 differ
    // in their upper halves: comparing just the low 32 bits would pick 0x2'0000'0000 (low half 0)
    // over 0x1'0000'0005.
    CVamelSystemMgr mail;
    mail.AddMail(0, 9, {});
    mail.AddMail(0, 7, {});
    mail.AddMail(1, 0x1'0000'0005, {});
    mail.AddMail(1, 0x2'0000'0000, {});

    for (const std::uint16_t id : { kMailOpenPacket, kMailRefreshPacket }) {
        sent.clear();
        ASSERT_TRUE(SendMailOpenRequest(mail, id));
        const Bytes expected = { std::uint8_t(id), std::uint8_t(id >> 8), //
            7, 0, 0, 0, 0, 0, 0, 0, // tab 0
            0, 0, 0, 0, 0, 0, 0, 0, // tab 2 is empty
            5, 0, 0, 0, 1, 0, 0, 0 }; // tab 1, above 2^32
        EXPECT_EQ(sent, std::vector<Bytes> { expected });
    }
    // The one packet still counted is the refresh request of the last loop round.
    EXPECT_FALSE(SendMailOpenRequest(mail, kMailClosePacket));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(VamelRequestsTest, CloseAndTakeRequestsHaveTheirGoldenBytes)
{
    ASSERT_TRUE(SendMailCloseRequest());
    ASSERT_TRUE(SendMailTakeRequest(kMailTakeItemsPacket, 0x1'0000'0005, 2));
    // A negative id shows that all eight bytes are written: -2 is FE followed by seven FF.
    ASSERT_TRUE(SendMailTakeRequest(kMailTakeMoneyPacket, -2, 1));
    EXPECT_FALSE(SendMailTakeRequest(kMailOpenPacket, 1, 0));
    EXPECT_EQ(sent,
        (std::vector<Bytes> {
            { 0xE9, 0x09 },
            { 0xF3, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 2 },
            { 0xF1, 0x09, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1 },
        }));
}

TEST_F(VamelRequestsTest, ReceiverCheckKeepsTheFieldTerminated)
{
    // 23 characters and a zero fill the 24-byte field, so 24 characters are refused.
    const std::string longest(23, 'a');
    ASSERT_TRUE(SendMailReceiverCheck(longest));
    Bytes expected = { 0x13, 0x0A };
    expected.insert(expected.end(), 23, 'a');
    expected.push_back(0);
    EXPECT_EQ(sent, std::vector<Bytes> { expected });

    EXPECT_FALSE(SendMailReceiverCheck(std::string(24, 'a')));
    // The explicit length keeps the zero inside the string; without it the string would end at
    // "ab" and be a valid name.
    EXPECT_FALSE(SendMailReceiverCheck(std::string("ab\0cd", 5)));
    EXPECT_EQ(sent.size(), 1u);
}

TEST(VamelRequestLengths, EveryMailRequestOfTheWindowsIsAFixedTableLength)
{
    // The lengths include the two id bytes: 2 + 3 * 8 = 26 for open and refresh, 2 + 8 + 1 = 11
    // for the take requests, 2 + 24 = 26 for the receiver check.
    const std::pair<std::uint16_t, int> rows[] = { { kMailOpenPacket, 26 }, { kMailRefreshPacket, 26 },
        { kMailClosePacket, 2 }, { kMailTakeMoneyPacket, 11 }, { kMailTakeItemsPacket, 11 },
        { kMailCheckReceiverPacket, 26 } };
    for (const auto& [id, length] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << std::hex << id;
    }
}

} // namespace
