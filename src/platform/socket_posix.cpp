/*
 * Looks up IPv4 addresses and the machine's own names, and carries bytes over one non-blocking TCP
 * descriptor held by a TcpSocket. Connect is the only socket method that waits, up to its timeout;
 * Send, Receive and the two polls answer at once with a status, so a caller polls or tries again
 * later on WouldBlock. A negative m_fd means there is no connection, and a failed Connect leaves
 * the socket in that state.
 */
#include "platform/socket.h"

#include "platform/clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

Ipv4Address FromInAddr(const in_addr& in)
{
    Ipv4Address address;
    std::memcpy(address.bytes.data(), &in.s_addr, 4);
    return address;
}

bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

Readiness PollFor(int fd, short events)
{
    // poll skips negative descriptors and would report a closed socket as merely not ready.
    if (fd < 0) {
        return Readiness::Failed;
    }
    pollfd entry{fd, events, 0};
    const int count = poll(&entry, 1, 0);
    if (count < 0 || (entry.revents & POLLNVAL)) {
        return Readiness::Failed;
    }
    // POLLHUP and POLLERR count as ready: the receive or send that follows reports them.
    return count > 0 && entry.revents != 0 ? Readiness::Ready : Readiness::NotReady;
}

// Waits until a non-blocking connect has finished or `timeoutMs` has passed; true when it
// finished (successfully or not: SO_ERROR tells).
bool WaitForConnect(int fd, std::uint32_t timeoutMs)
{
    const std::uint32_t start = Ms32();
    for (;;) {
        // Worked out again on each turn, so a signal does not restart the full wait: interrupted
        // after 300 of 1000 ms, the next poll gets 700.
        const std::uint32_t waited = MsSince(Ms32(), start);
        const std::uint32_t remaining = waited >= timeoutMs ? 0 : timeoutMs - waited;
        pollfd entry{fd, POLLOUT, 0};
        // poll takes an int and waits forever on a negative one, so large timeouts are capped at
        // INT_MAX.
        const int count = poll(&entry, 1, static_cast<int>(std::min<std::uint32_t>(remaining, INT_MAX)));
        if (count > 0) {
            return true;
        }
        if (count == 0 || errno != EINTR) {
            return false;
        }
    }
}

} // namespace

std::optional<Ipv4Address> ParseIpv4(std::string_view dotted)
{
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(dotted);
    in_addr in{};
    if (inet_pton(AF_INET, text.c_str(), &in) != 1) {
        return std::nullopt;
    }
    return FromInAddr(in);
}

std::string FormatIpv4(Ipv4Address address)
{
    const auto& b = address.bytes;
    return std::to_string(b[0]) + '.' + std::to_string(b[1]) + '.' + std::to_string(b[2]) + '.' + std::to_string(b[3]);
}

std::optional<Ipv4Address> LookupHostIpv4(std::string_view host)
{
    if (host.empty()) {
        return std::nullopt;
    }
    const std::string name(host);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || !results) {
        return std::nullopt;
    }
    std::optional<Ipv4Address> address;
    for (const addrinfo* entry = results; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in in{};
            std::memcpy(&in, entry->ai_addr, sizeof in);
            address = FromInAddr(in.sin_addr);
            break;
        }
    }
    // The loop breaks instead of returning so that the list is freed whether or not an address was
    // found.
    freeaddrinfo(results);
    return address;
}

std::optional<std::string> LocalHostName()
{
    char name[256] = {};
    // The last byte is held back and stays zero, so a name cut short by gethostname is still
    // terminated.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return std::nullopt;
    }
    return std::string(name);
}

std::optional<HardwareAddress> FirstHardwareAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<HardwareAddress> found;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr; the link-layer address comes only
        // with AF_PACKET entries.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        sockaddr_ll link{};
        std::memcpy(&link, entry->ifa_addr, sizeof link);
        if (link.sll_halen != 6) {
            continue;
        }
        HardwareAddress address;
        std::memcpy(address.data(), link.sll_addr, 6);
        // An interface that reports all zeros is passed over and the search goes on.
        if (address != HardwareAddress{}) {
            found = address;
        }
    }
    freeifaddrs(list);
    return found;
}

TcpSocket::~TcpSocket()
{
    Close();
}

// The source is left at -1, so only one object ever closes the descriptor.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    // Without this test a self-move would close the live connection.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool TcpSocket::Connect(Ipv4Address address, std::uint16_t port, std::uint32_t timeoutMs)
{
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    // The address bytes are already in network order; only the port needs converting.
    std::memcpy(&target.sin_addr.s_addr, address.bytes.data(), 4);

    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return true;
    }
    if (errno != EINPROGRESS || !WaitForConnect(m_fd, timeoutMs)) {
        Close();
        return false;
    }
    // A refused connection also ends the wait with true, so success is decided here by a zero
    // SO_ERROR.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        Close();
        return false;
    }
    return true;
}

// Does nothing on a closed socket, so Connect, move assignment and the destructor call it
// unconditionally.
void TcpSocket::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

// The count may be smaller than the span: if 400 of 1000 bytes are taken, the caller has to send
// the other 600 again.
IoResult TcpSocket::Send(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        return {IoStatus::Failed, 0};
    }
    if (bytes.empty()) {
        return {IoStatus::Done, 0};
    }
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE, which ends
    // the process by default.
    const ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
        return {IoStatus::Done, static_cast<std::size_t>(sent)};
    }
    return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult TcpSocket::Receive(std::span<std::uint8_t> buffer)
{
    if (m_fd < 0) {
        return {IoStatus::Failed, 0};
    }
    // Answered before recv, whose 0 for an empty buffer would be mistaken for Closed below.
    if (buffer.empty()) {
        return {IoStatus::Done, 0};
    }
    const ssize_t received = recv(m_fd, buffer.data(), buffer.size(), 0);
    if (received > 0) {
        return {IoStatus::Done, static_cast<std::size_t>(received)};
    }
    if (received == 0) {
        return {IoStatus::Closed, 0};
    }
    return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

Readiness TcpSocket::PollReadable() const
{
    return PollFor(m_fd, POLLIN);
}

Readiness TcpSocket::PollWritable() const
{
    return PollFor(m_fd, POLLOUT);
}

} // namespace plat
