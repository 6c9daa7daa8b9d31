/*
 * Drives a CQenConnection against a real loopback socket and checks what reaches either side.
 * Incoming bytes pass from the socket into the receive queue on Poll and leave it as whole packets
 * through ReadPacket. Outgoing packets go through the send queue, or wait in the held queue while
 * a hold is set. The tests follow these paths through partial and impossible packets, holds,
 * delays, lost links, reconnects and full queues. Tests that need the packet id sequence or the
 * reassembly manager create the instance first and destroy it at the end.
 */
#include "connectiontestpeer.h"

#include "net/packetidsequence.h"
#include "net/reassemblypacketmgr.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Writes the id, the length and then filler in which each byte is the low byte of its own offset,
// so shifted data shows up. The four header bytes are written even for a length of 0 or 2, which
// is how the tests make impossible packets.
std::vector<std::uint8_t> VariablePacket(std::uint16_t id, std::uint16_t length)
{
    ByteWriter writer;
    writer.U16(id).U16(length);
    for (std::size_t i = 4; i < length; ++i) {
        writer.U8(static_cast<std::uint8_t>(i));
    }
    return writer.Data();
}

// The length must be at least 2, because the id is stored low byte first over the filler. No
// length field is written: the receiver has to know the size from the id.
std::vector<std::uint8_t> FixedPacket(std::uint16_t id, std::size_t length)
{
    std::vector<std::uint8_t> packet(length, 0xAB);
    packet[0] = static_cast<std::uint8_t>(id);
    packet[1] = static_cast<std::uint8_t>(id >> 8);
    return packet;
}

struct SFramingCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t packetLength; // 0: no whole packet
};

// One byte is too short for an id, so nothing is framed. An unknown id is framed by the length in
// bytes 2 and 3, here 6. The same holds for 703 and 704, whose lengths 9 and 7 differ from the 12
// and 4 that GetPacketSize gives for them.
std::vector<SFramingCase> FramingCases()
{
    return {
        { "one byte", { 0x64 }, 0 },
        { "variable, length 20", VariablePacket(0x008E, 20), 20 },
        { "fixed 0x0064", FixedPacket(0x0064, 55), 55 },
        { "unknown id", { 0x01, 0x00, 0x06, 0x00, 0xEE, 0xFF }, 6 },
        { "id 703 by its length", VariablePacket(703, 9), 9 },
        { "id 704 by its length", VariablePacket(704, 7), 7 },
    };
}

TEST(Connection, FramesWholePacketsDeliveredAtOnceOrByteByByte)
{
    for (const bool byteByByte : { false, true }) {
        for (const SFramingCase& framing : FramingCases()) {
            SCOPED_TRACE(std::string(framing.name) + (byteByByte ? ", byte by byte" : ", in one write"));
            ConnectedPeer link;
            ASSERT_TRUE(link.Link());
            const std::size_t total = framing.bytes.size();
            const std::size_t firstWrite = byteByByte ? 1 : total;
            ASSERT_TRUE(link.peer.Write(std::span(framing.bytes).first(firstWrite)));
            // Waiting for the previous byte before writing the next makes Read run at every
            // incomplete length. For the 20-byte packet it must fail at 1 to 19 bytes and leave
            // them all queued. The last byte is written in the final pass and awaited after the
            // loop.
            for (std::size_t have = firstWrite; have < total; ++have) {
                ASSERT_TRUE(link.PollUntilReceived(have));
                EXPECT_FALSE(link.Read());
                EXPECT_EQ(link.connection.ReceiveQueue().GetSize(), have) << "a partial packet was consumed";
                ASSERT_TRUE(link.peer.Write(std::span(framing.bytes).subspan(have, 1)));
            }
            ASSERT_TRUE(link.PollUntilReceived(total));
            if (framing.packetLength == 0) {
                EXPECT_FALSE(link.Read());
                EXPECT_EQ(link.connection.ReceiveQueue().GetSize(), total);
                continue;
            }
            ASSERT_TRUE(link.Read());
            EXPECT_EQ(link.lastLength, framing.packetLength);
            EXPECT_EQ(link.Packet(), std::vector(framing.bytes.begin(), framing.bytes.begin() + framing.packetLength));
            EXPECT_FALSE(link.Read());
        }
    }
}

TEST(Connection, ImpossibleLengthsDropTheQueuesAndTheStreamRecovers)
{
    const std::vector<std::uint8_t> cases[] = {
        VariablePacket(0x008E, 0), VariablePacket(0x008E, 2), { 0x8E, 0x00, 0x03, 0x00, 0x00 },
        { 0x01, 0x00, 0x00, 0x00 }, // an unknown id with length 0
        VariablePacket(0x0AC4, 40), // below the id's minimum of 64
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(testing::PrintToString(bad));
        ConnectedPeer link;
        ASSERT_TRUE(link.Link());
        ASSERT_TRUE(link.peer.Write(bad));
        ASSERT_TRUE(link.PollUntilReceived(bad.size()));
        // A length that cannot be right leaves no way to find the next packet, so the whole queue
        // is emptied, not only the header. The link itself must survive, since the good packet
        // below arrives over the same one.
        EXPECT_FALSE(link.Read());
        EXPECT_EQ(link.connection.ReceiveQueue().GetSize(), 0u);
        EXPECT_FALSE(link.Read());

        const auto good = FixedPacket(0x0064, 55);
        ASSERT_TRUE(link.peer.Write(good));
        ASSERT_TRUE(link.PollUntilReceived(good.size()));
        ASSERT_TRUE(link.Read());
        EXPECT_EQ(link.Packet(), good);
    }
}

TEST(Connection, SendWithoutLinkDropsThePacketAndLeavesItsBytes)
{
    CQenConnection connection;
    auto packet = FixedPacket(0x0187, 6);
    const auto before = packet;
    // Send returns true although the packet is dropped, so its result does not tell the caller
    // that anything was sent.
    EXPECT_TRUE(connection.Send(packet));
    EXPECT_EQ(connection.SendQueue().GetSize(), 0u);
    EXPECT_EQ(connection.HeldQueue().GetSize(), 0u);
    EXPECT_EQ(packet, before);
}

TEST(Connection, HeldPacketsGoOutInOrderWhenTheHoldEnds)
{
    ASSERT_TRUE(CPacketIdSequence::CreateInstance());
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    link.connection.SetHold(true);
    const auto first = FixedPacket(0x0187, 6);
    const auto second = VariablePacket(0x008E, 9);
    const auto third = FixedPacket(0x0436, 19);
    for (const auto* packet : { &first, &second, &third }) {
        EXPECT_TRUE(link.connection.Send(*packet));
    }
    EXPECT_TRUE(link.peer.Read(1, 50).empty());
    EXPECT_EQ(link.connection.HeldQueue().GetSize(), 6u + 9u + 19u);

    // Ending the hold must itself push the packets out: there is no Poll between this call and the
    // peer's read.
    link.connection.SetHold(false);
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(link.peer.Read(expected.size()), expected) << "ids must go out unchanged and in order";
    CPacketIdSequence::DestroyInstance();
}

TEST(Connection, DisabledSendingQueuesNothingEvenWhenLinked)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    link.connection.DisableSending();
    // Sending is tried with and without a hold, so that a disabled connection neither parks a
    // packet for later nor sends it at once.
    link.connection.SetHold(true);
    EXPECT_TRUE(link.connection.Send(FixedPacket(0x0187, 6)));
    link.connection.SetHold(false);
    EXPECT_TRUE(link.connection.Send(FixedPacket(0x0187, 6)));
    EXPECT_EQ(link.connection.HeldQueue().GetSize(), 0u);
    EXPECT_EQ(link.connection.SendQueue().GetSize(), 0u);
    EXPECT_TRUE(link.peer.Read(1, 50).empty());
}

// The hand-over to a new map server: connect, reset the id sequence, let the login request
// wait a second, and park every later packet until the server has accepted the client.
TEST(Connection, MapServerHandOverDelaysTheLoginAndParksTheRestAcrossTheClockWrap)
{
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    // The second start is 512 ms before the 32-bit clock wraps, so a delay of 1000 ms ends at 488.
    // A plain "now >= due" test would send the login at once, because 0xFFFFFE00 is greater than
    // 488.
    for (const std::uint32_t startMs : { 5000u, 0xFFFFFE00u }) {
        SCOPED_TRACE(startMs);
        ManualClock clock(startMs);
        const ScopedClock installed(clock);
        ConnectedPeer link;
        ASSERT_TRUE(link.Link());
        EXPECT_EQ(g_PacketIdSequence->Next(1), 0);
        link.connection.DelaySends(1000);
        const auto login = FixedPacket(0x0436, 19);
        link.connection.Send(login);
        // The hold is set after the login is sent. The other way round, the login would be parked
        // too and would not go out when the delay ends.
        link.connection.SetHold(true);
        const auto parked = FixedPacket(0x0187, 6);
        link.connection.Send(parked);
        EXPECT_TRUE(link.connection.Poll());
        clock.AdvanceMs(999);
        EXPECT_TRUE(link.connection.Poll());
        EXPECT_TRUE(link.peer.Read(1, 50).empty());
        clock.AdvanceMs(1);
        EXPECT_TRUE(link.connection.Poll());
        EXPECT_EQ(link.peer.Read(login.size()), login);
        EXPECT_TRUE(link.peer.Read(1, 50).empty());
        link.connection.SetHold(false);
        EXPECT_EQ(link.peer.Read(parked.size()), parked);
    }
    CReassemblyPacketMgr::DestroyInstance();
}

TEST(Connection, PeerCloseEndsTheLinkButKeepsWhatArrived)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    const auto packet = FixedPacket(0x0064, 55);
    ASSERT_TRUE(link.peer.Write(packet));
    link.peer.CloseClient();
    EXPECT_TRUE(link.PollUntilLost());
    EXPECT_FALSE(link.connection.IsConnected());
    ASSERT_TRUE(link.Read());
    EXPECT_EQ(link.Packet(), packet);
}

// The closed socket never reads as a live link: every poll after the break says so again,
// whoever asks and whatever the program closed meanwhile, until a new link is made. A link the
// program closed itself is no broken one.
TEST(Connection, ABrokenLinkStaysBrokenUntilTheNextConnect)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    link.peer.CloseClient();
    ASSERT_TRUE(link.PollUntilLost());
    // Closing a link that is already lost must not clear the loss, or the polls below would report
    // a healthy connection.
    link.connection.Disconnect();
    EXPECT_FALSE(link.connection.Poll());
    EXPECT_FALSE(link.connection.Poll());
    EXPECT_FALSE(link.connection.Flush());

    ASSERT_TRUE(link.Link());
    EXPECT_TRUE(link.connection.Poll());
    link.connection.Disconnect();
    EXPECT_TRUE(link.connection.Poll());
    EXPECT_TRUE(CQenConnection().Poll()) << "a connection never linked";
}

TEST(Connection, SendingToAClosedPeerDoesNotRaiseSigpipe)
{
    // The default action of SIGPIPE would end the test program here.
    ASSERT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_DFL);
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    link.peer.CloseClient();
    const auto packet = FixedPacket(0x0064, 55);
    // The first send after the peer has closed can still succeed, as TCP learns of the close only
    // from the answer. The loop therefore repeats with short pauses until the link drops. Send
    // returns true even for the packet that breaks the link; IsConnected and Poll report the loss.
    for (int i = 0; i < 50 && link.connection.IsConnected(); ++i) {
        EXPECT_TRUE(link.connection.Send(packet));
        usleep(1000);
    }
    EXPECT_FALSE(link.connection.IsConnected());
    EXPECT_FALSE(link.connection.Poll()) << "the send broke the link";
}

TEST(Connection, ConnectRefusesBadPortsAndClosedServers)
{
    LoopbackPeer closed;
    const std::uint16_t port = closed.Port();
    closed.CloseListener();
    CQenConnection connection;
    EXPECT_FALSE(connection.Connect(ConnectedPeer::Address(port)));
    EXPECT_FALSE(connection.IsConnected());

    LoopbackPeer peer;
    // The ip and port fields point at a listening peer, so falling back to them after a bad port
    // text would connect and fail the test. The texts cover zero, a value above 65535, trailing
    // letters and no digits.
    for (const char* portText : { "0", "70000", "12a", "" }) {
        SCOPED_TRACE(portText);
        SServerAddr address = ConnectedPeer::Address(peer.Port());
        std::snprintf(address.addressText, sizeof address.addressText, "localhost:%s", portText);
        EXPECT_FALSE(connection.Connect(address));
        EXPECT_FALSE(connection.IsConnected());
    }
    SServerAddr badIp = ConnectedPeer::Address(peer.Port());
    std::snprintf(badIp.ipText, sizeof badIp.ipText, "127.0.0.256");
    EXPECT_FALSE(connection.Connect(badIp));
}

TEST(Connection, AddressTextReplacesIpAndPort)
{
    LoopbackPeer peer;
    // Port 1 and the ip below do not lead to the peer, so the accept succeeds only if the address
    // text was used for both.
    SServerAddr address = ConnectedPeer::Address(1);
    std::snprintf(address.ipText, sizeof address.ipText, "10.255.255.1");
    std::snprintf(address.addressText, sizeof address.addressText, "localhost:%u", peer.Port());
    CQenConnection connection;
    EXPECT_TRUE(connection.Connect(address));
    EXPECT_TRUE(peer.Accept());
}

TEST(Connection, ReconnectClosesTheOldSocketAndStartsEmpty)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    ASSERT_TRUE(link.peer.Write(FixedPacket(0x0064, 30)));
    ASSERT_TRUE(link.PollUntilReceived(30));
    link.connection.SetHold(true);
    link.connection.Send(FixedPacket(0x0187, 6));
    const int descriptors = OpenDescriptorCount();

    // Connect is called without the peer's Accept, so the peer still reads from the old socket and
    // can show that the held packet went out there. An equal descriptor count shows that the old
    // socket was closed.
    ASSERT_TRUE(link.connection.Connect(ConnectedPeer::Address(link.peer.Port())));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_EQ(link.connection.ReceiveQueue().GetSize(), 0u);
    EXPECT_EQ(link.connection.SendQueue().GetSize(), 0u);
    EXPECT_EQ(link.connection.HeldQueue().GetSize(), 0u);
    EXPECT_FALSE(link.connection.IsHeld());
    EXPECT_EQ(link.peer.Read(6), FixedPacket(0x0187, 6)) << "held packets go out over the old link first";
}

TEST(Connection, InjectedPacketsComeBeforeAHalfReceivedOne)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    const auto whole = FixedPacket(0x0064, 55);
    ASSERT_TRUE(link.peer.Write(std::span(whole).first(20)));
    ASSERT_TRUE(link.PollUntilReceived(20));
    const auto injected = VariablePacket(0x0B36, 14);
    // The injected packet goes ahead of the 20 bytes already queued. Put behind them, it would be
    // taken for the rest of the 55-byte packet and spoil both.
    EXPECT_TRUE(link.connection.InjectReceived(injected));
    ASSERT_TRUE(link.Read());
    EXPECT_EQ(link.Packet(), injected);
    EXPECT_FALSE(link.Read());
    ASSERT_TRUE(link.peer.Write(std::span(whole).subspan(20)));
    ASSERT_TRUE(link.PollUntilReceived(55));
    ASSERT_TRUE(link.Read());
    EXPECT_EQ(link.Packet(), whole);
}

TEST(Connection, ReadRawTakesExactlyOrWhatThereIs)
{
    CQenConnection connection;
    const std::vector<std::uint8_t> bytes { 1, 2, 3 };
    connection.InjectReceived(bytes);
    std::uint8_t out[4] = {};
    // With true, a request for 4 bytes when 3 are queued takes nothing; with false it takes the 3.
    EXPECT_EQ(connection.ReadRaw(out, true), 0u);
    EXPECT_EQ(connection.ReceiveQueue().GetSize(), 3u);
    EXPECT_EQ(connection.ReadRaw(out, false), 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(connection.ReceiveQueue().GetSize(), 0u);
}

TEST(Connection, AFullQueueEndsTheLink)
{
    ConnectedPeer link;
    ASSERT_TRUE(link.Link());
    link.connection.SetHold(true);
    const std::vector<std::uint8_t> big = VariablePacket(0x008E, 60000);
    // The hold keeps the packets in the held queue, and the loop runs until more than kMaxBytes
    // has been offered or the link ends.
    for (std::size_t sent = 0; sent <= CPacketQueue::kMaxBytes && link.connection.IsConnected(); sent += big.size()) {
        link.connection.Send(big);
    }
    EXPECT_FALSE(link.connection.IsConnected());

    ConnectedPeer flooded;
    ASSERT_TRUE(flooded.Link());
    // Writing runs in its own thread so that this one can poll meanwhile; a blocked write would
    // otherwise stop the test. The thread uses flooded by reference and must be joined before it
    // goes away, so the checks in between are EXPECT, which do not return early.
    std::thread writer([&flooded] {
        const std::vector<std::uint8_t> chunk(1 << 20, 0x8E);
        for (std::size_t sent = 0; sent <= CPacketQueue::kMaxBytes + chunk.size(); sent += chunk.size()) {
            if (!flooded.peer.Write(chunk)) {
                return;
            }
        }
    });
    EXPECT_TRUE(flooded.PollUntilLost());
    EXPECT_FALSE(flooded.connection.IsConnected());
    EXPECT_LE(flooded.connection.ReceiveQueue().GetSize(), CPacketQueue::kMaxBytes);
    writer.join(); // its send fails once the client has closed
}

TEST(Connection, PacketSizesForSenders)
{
    // For ids framed by their own length this is a size for senders, not the length on the wire.
    EXPECT_EQ(CConnection::GetPacketSize(703), 12);
    EXPECT_EQ(CConnection::GetPacketSize(704), 4);
    EXPECT_EQ(CConnection::GetPacketSize(0x0001), 4);
    EXPECT_EQ(CConnection::GetPacketSize(0x0069), 47);
    EXPECT_EQ(CConnection::GetPacketSize(0x0064), 55);
    EXPECT_EQ(CConnection::GetPacketSize(0x0821), 2);
    const std::uint8_t packet[] = { 0x36, 0x04, 0 };
    // The id is read low byte first, so 0x36, 0x04 gives 0x0436. Fewer than two bytes give 0.
    EXPECT_EQ(CConnection::GetPacketId(packet), 0x0436);
    EXPECT_EQ(CConnection::GetPacketId(std::span(packet).first(1)), 0);
}

} // namespace
