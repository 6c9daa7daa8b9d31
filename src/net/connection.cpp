/*
 * Runs one socket through three byte queues: received bytes, bytes to send, and packets held back.
 * Poll moves bytes between the socket and the queues, ReadPacket and ReadRaw take from the
 * received side, and Enqueue fills the send or held queue. A socket error, or a full queue on
 * receiving, sending or holding, closes the connection and sets m_broken, after which Poll returns
 * false until the next Connect.
 */
#include "net/connection.h"

#include "net/packetframer.h"
#include "net/packetidsequence.h"
#include "net/packetlengthtable.h"
#include "net/serveraddr.h"
#include "platform/clock.h"
#include "resource/debugoutput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t kPacketId703 = 703;
constexpr std::uint16_t kPacketId704 = 704;

// A field may be filled to its last byte without an ending zero, so the search for one stops at N.
template <std::size_t N> std::string_view FieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

// A port text: decimal digits only, 1 to 65535.
std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be checked as
    // well: "6900x" parses as 6900 but is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

struct STarget {
    plat::Ipv4Address address;
    std::uint16_t port = 0;
};

// The IP text and port, replaced by the host and port of the address text when it has them.
std::optional<STarget> ResolveTarget(const SServerAddr& server)
{
    std::string_view ipText = FieldText(server.ipText);
    std::optional<plat::Ipv4Address> address;
    std::optional<std::uint16_t> port;
    if (server.port > 0 && server.port <= 65535) {
        port = static_cast<std::uint16_t>(server.port);
    }
    const std::string_view addressText = FieldText(server.addressText);
    const std::size_t colon = addressText.rfind(':');
    if (colon != std::string_view::npos) {
        // The two halves fail differently. A failed lookup falls back to the IP text below, but a
        // bad port text overwrites the port set above with nothing, so there is no target.
        address = plat::LookupHostIpv4(addressText.substr(0, colon));
        port = ParsePort(addressText.substr(colon + 1));
    }
    if (!address) {
        address = plat::ParseIpv4(ipText);
    }
    if (!address || !port) {
        return std::nullopt;
    }
    return STarget { *address, *port };
}

} // namespace

bool CConnection::Connect(const SServerAddr& address)
{
    // Ends the hold and, if the old socket is still connected, gives its held bytes a last flush.
    // This can set m_broken, so the flag is cleared only after it.
    ReleaseHeld();
    ResetQueues();
    m_socket.Close();
    m_broken = false;
    const std::optional<STarget> target = ResolveTarget(address);
    if (!target || !m_socket.Connect(target->address, target->port)) {
        Disconnect();
        return false;
    }
    return true;
}

void CConnection::Disconnect()
{
    // On a closed socket this does nothing. Otherwise the outgoing queues are emptied but the
    // received bytes stay, so packets that came before the close can still be read.
    if (!m_socket.IsOpen()) {
        return;
    }
    m_socket.Close();
    m_send.Reset();
    m_held.Reset();
}

bool CConnection::Poll()
{
    if (!IsConnected()) {
        // A connection that was closed without an error is not a failure; only a broken one gives
        // false.
        return !m_broken;
    }
    return Recv() && Flush();
}

bool CConnection::Recv()
{
    std::array<std::uint8_t, kReceiveChunkBytes> chunk;
    // The limit keeps a steady stream from holding the caller in this loop. It is checked before a
    // chunk is read, so the last chunk may go past it.
    for (std::size_t taken = 0; taken < kMaxBytesPerPoll;) {
        if (m_socket.PollReadable() != plat::Readiness::Ready) {
            return true;
        }
        const plat::IoResult result = m_socket.Receive(chunk);
        if (result.status != plat::IoStatus::Done || result.bytes == 0) {
            return EndLoopOn(result.status);
        }
        if (!m_received.Write(std::span(chunk).first(result.bytes))) {
            DropOnFullQueue("receive");
            return false;
        }
        taken += result.bytes;
    }
    return true;
}

bool CConnection::Flush()
{
    if (!IsConnected()) {
        return !m_broken;
    }
    // Bytes wait in the queue until the time set by DelaySends has come.
    while (m_send.GetSize() > 0 && m_sendNotBefore.IsDue(plat::Ms32())) {
        // A failed readiness check ends this flush too; the next poll tries again.
        if (m_socket.PollWritable() != plat::Readiness::Ready) {
            return true;
        }
        const plat::IoResult result = m_socket.Send(m_send.Unread());
        if (result.status != plat::IoStatus::Done || result.bytes == 0) {
            return EndLoopOn(result.status);
        }
        // The socket may take only part of the bytes; the rest stays at the front for the next
        // round.
        m_send.Skip(result.bytes);
    }
    return true;
}

// False means either that no whole packet is there yet or that the framing failed; only the second
// case drops the received bytes.
bool CConnection::ReadPacket(std::span<std::uint8_t> buffer, std::uint16_t* length)
{
    std::size_t total = 0;
    switch (FramePacket(m_received, buffer, total)) {
    case EFrameResult::Packet:
        if (length) {
            *length = static_cast<std::uint16_t>(total);
        }
        return true;
    case EFrameResult::Incomplete:
        return false;
    case EFrameResult::Malformed:
        break;
    }
    std::array<std::uint8_t, 4> head {};
    // Fewer than four bytes may be queued; the missing ones show as zeros in the log line.
    m_received.Peek(std::span(head).first(std::min<std::size_t>(4, m_received.GetSize())));
    char line[96];
    std::snprintf(line, sizeof line, "packet framing error: id 0x%04X with length %u; the received bytes are dropped",
        static_cast<unsigned>(head[0] | (head[1] << 8)), static_cast<unsigned>(head[2] | (head[3] << 8)));
    WriteDebugOutput(line);
    // The receive stream lost its framing; what waits to be sent is whole and stays.
    ResetReceiveQueues();
    return false;
}

std::size_t CConnection::ReadRaw(std::span<std::uint8_t> destination, bool exact)
{
    // With `exact` the full destination is requested and a refused read returns 0; otherwise
    // whatever is queued is taken, up to the destination's size.
    const std::size_t count = exact ? destination.size() : std::min(destination.size(), m_received.GetSize());
    return m_received.Read(destination.first(count)) ? count : 0;
}

void CConnection::SetHold(bool hold)
{
    if (hold) {
        m_hold = true;
        return;
    }
    ReleaseHeld();
}

void CConnection::ResetQueues()
{
    m_received.Reset();
    m_send.Reset();
    m_held.Reset();
}

bool CConnection::InjectReceived(std::span<const std::uint8_t> bytes)
{
    // The bytes go in front of those already received, so they are read next. A full queue loses
    // only them and leaves the connection open.
    if (!m_received.PushFront(bytes)) {
        WriteDebugOutput("injected packets dropped: the receive queue is full");
        return false;
    }
    return true;
}

void CConnection::DelaySends(std::uint32_t delayMs)
{
    m_sendNotBefore.Start(plat::Ms32(), delayMs);
}

int CConnection::GetPacketSize(std::uint16_t id)
{
    if (id == kPacketId703) {
        return 12;
    }
    if (id == kPacketId704) {
        return 4;
    }
    // The result is at least 2, the size of the id itself, even if the table holds a smaller
    // length.
    return std::max(2, CPacketLengthTable::GetInfo(id).length);
}

std::uint16_t CConnection::GetPacketId(std::span<const std::uint8_t> packet)
{
    return packet.size() < 2 ? 0 : static_cast<std::uint16_t>(packet[0] | (packet[1] << 8));
}

void CConnection::Enqueue(std::span<const std::uint8_t> packet)
{
    // The mask is drawn before the checks, so the sequence moves on even when the packet is
    // dropped below. Drawing it later would change the masks of the packets that follow.
    const std::uint16_t mask = g_PacketIdSequence ? static_cast<std::uint16_t>(g_PacketIdSequence->Next(0)) : 0;
    if (!IsConnected() || packet.empty()) {
        return;
    }
    std::vector<std::uint8_t> masked;
    if (mask != 0 && packet.size() >= 2) {
        masked.assign(packet.begin(), packet.end());
        // Only the id is masked, low byte first: id 0x0065 with mask 0x1234 goes out as bytes 51
        // 12. The work is done on a copy, so the caller's packet stays unchanged.
        masked[0] ^= static_cast<std::uint8_t>(mask);
        masked[1] ^= static_cast<std::uint8_t>(mask >> 8);
        packet = masked;
    }
    // Held packets are already masked, so they must be released in the order they were queued.
    if (m_hold) {
        if (!m_held.Write(packet)) {
            DropOnFullQueue("held");
        }
        return;
    }
    if (!m_send.Write(packet)) {
        DropOnFullQueue("send");
        return;
    }
    // The result is not passed on; a failure here shows in m_broken at the next Poll.
    Flush();
}

void CConnection::ReleaseHeld()
{
    m_hold = false;
    if (m_held.GetSize() == 0) {
        return;
    }
    // The held bytes join behind what already waits to be sent, which keeps the packet order.
    const bool moved = m_send.Write(m_held.Unread());
    m_held.Reset();
    if (!moved) {
        DropOnFullQueue("send");
        return;
    }
    Flush();
}

bool CConnection::EndLoopOn(plat::IoStatus status)
{
    // Neither status is a fault: the socket has nothing more to do for now, so the loop ends and
    // the connection stays open.
    if (status == plat::IoStatus::WouldBlock || status == plat::IoStatus::Done) {
        return true;
    }
    Break();
    return false;
}

void CConnection::Break()
{
    Disconnect();
    m_broken = true;
}

// Skipping the bytes that did not fit would leave a gap in the stream, so the whole connection is
// given up.
void CConnection::DropOnFullQueue(const char* queueName)
{
    WriteDebugOutput(std::string("connection closed: the ") + queueName + " queue is full");
    Break();
}
