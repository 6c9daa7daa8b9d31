/*
 * Converts IPv4 addresses between dotted text and the 32-bit network-order form, and picks an
 * address of this host. Both formatters go through WriteDotted and differ only in the buffers they
 * hand it. The range tests turn the address into host order first, and GetLocalIPAddr combines
 * them to filter the resolver's list.
 */
#include "nlib/ipaddr.h"

#include "nlib/formatthreadsafe.h"
#include "nlib/threadsafebuffer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

constexpr std::size_t kDottedTextBytes = 16; // "255.255.255.255" and its terminator

const char* WriteDotted(std::uint32_t addressNetworkOrder, ThreadSafeBuffer& buffers)
{
    in_addr address {};
    address.s_addr = addressNetworkOrder;
    char* text = buffers.Get();
    inet_ntop(AF_INET, &address, text, static_cast<socklen_t>(buffers.GetSize()));
    return text;
}

bool IsLoopback(std::uint32_t addressNetworkOrder)
{
    return (ntohl(addressNetworkOrder) >> 24) == 127;
}

} // namespace

NIPAddr::NIPAddr(const char* dottedText)
{
    SetText(dottedText);
}

bool NIPAddr::SetText(const char* dottedText)
{
    in_addr parsed {};
    if (!dottedText || inet_aton(dottedText, &parsed) == 0) {
        m_address = INADDR_NONE;
        return false;
    }
    m_address = parsed.s_addr;
    return true;
}

const char* NIPAddr::ToText(std::uint32_t addressNetworkOrder)
{
    static ThreadSafeBuffer buffers(kDottedTextBytes);
    return WriteDotted(addressNetworkOrder, buffers);
}

const char* FormatIPAddrThreadSafe(std::uint32_t addressNetworkOrder)
{
    static ThreadSafeBuffer buffers(kFormatBufferBytes);
    return WriteDotted(addressNetworkOrder, buffers);
}

bool IsPrivateIPAddr(std::uint32_t addressNetworkOrder)
{
    const std::uint32_t host = ntohl(addressNetworkOrder);
    const auto within = [host](std::uint32_t low, std::uint32_t high) { return host >= low && host <= high; };
    return within(0x0A000000, 0x0AFFFFFF) || within(0xAC100000, 0xAC1FFFFF) || within(0xC0A80000, 0xC0A8FFFF);
}

std::uint32_t GetLocalIPAddr(bool wantPublic)
{
    char hostName[256] = {};
    // One byte less than the buffer, so the zero already in the last byte ends a name that fills
    // the rest.
    if (gethostname(hostName, sizeof hostName - 1) != 0) {
        return 0;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) != 0) {
        return 0;
    }
    std::uint32_t chosen = 0;
    for (const addrinfo* entry = found; entry && chosen == 0; entry = entry->ai_next) {
        // The cast holds because the hints ask for AF_INET entries only.
        const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        // With wantPublic true a private address compares equal and is passed over; with false a
        // public one is.
        if (!IsLoopback(address) && IsPrivateIPAddr(address) != wantPublic) {
            chosen = address;
        }
    }
    freeaddrinfo(found);
    return chosen;
}
