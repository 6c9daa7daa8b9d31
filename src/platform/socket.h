#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// TCP client sockets and the few network look-ups the login needs. IPv4 only: the servers'
// addresses and the login packets carry IPv4 addresses.
namespace plat {

// An IPv4 address as its four bytes in the order they are written ("a.b.c.d").
struct Ipv4Address {
    std::array<std::uint8_t, 4> bytes{};
    bool operator==(const Ipv4Address&) const = default;
};

// Dotted-decimal text to an address; nullopt for anything that is not four numbers 0-255.
std::optional<Ipv4Address> ParseIpv4(std::string_view dotted);
std::string FormatIpv4(Ipv4Address address);

// The first IPv4 address of a host name or dotted address (getaddrinfo). This may wait for
// the name service. Nullopt when the name cannot be resolved.
std::optional<Ipv4Address> LookupHostIpv4(std::string_view host);

// This machine's host name; nullopt when the system cannot tell.
std::optional<std::string> LocalHostName();

// The hardware (MAC) address of the first network adapter that is not the loopback and has
// one; nullopt when there is none. The login sends it as a text.
using HardwareAddress = std::array<std::uint8_t, 6>;
std::optional<HardwareAddress> FirstHardwareAddress();

enum class IoStatus {
    Done,       // `bytes` were moved (0 only for an empty buffer)
    WouldBlock, // nothing can move now; try on a later poll
    Closed,     // receive only: the peer closed the connection in order
    Failed,     // the connection is broken; close the socket
};

struct IoResult {
    IoStatus status = IoStatus::Failed;
    std::size_t bytes = 0;
};

enum class Readiness {
    Ready, // data, a closed peer or an error is waiting: the next receive or send says which
    NotReady,
    Failed, // the check itself failed (no socket, or interrupted)
};

inline constexpr std::uint32_t kConnectTimeoutMs = 10'000;

// A non-blocking TCP client socket. Sends never raise SIGPIPE: a closed peer comes back as
// IoStatus::Failed. The descriptor is close-on-exec. Owned by one thread at a time (the
// connection lives on the main thread); movable, not copyable; closes itself when destroyed.
class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Closes any socket it held, then opens a new one and connects, waiting at most
    // `timeoutMs`. False when the connection was refused, failed or timed out; the socket is
    // closed then.
    bool Connect(Ipv4Address address, std::uint16_t port, std::uint32_t timeoutMs = kConnectTimeoutMs);
    bool IsOpen() const { return m_fd >= 0; }
    // Closes the socket; does nothing when none is open.
    void Close();

    // Sends as many bytes as the socket takes now.
    IoResult Send(std::span<const std::uint8_t> bytes);
    // Receives up to buffer.size() bytes that have arrived.
    IoResult Receive(std::span<std::uint8_t> buffer);

    // Zero-timeout checks: they never wait.
    Readiness PollReadable() const;
    Readiness PollWritable() const;

private:
    int m_fd = -1;
};

} // namespace plat
