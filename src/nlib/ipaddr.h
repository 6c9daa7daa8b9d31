#pragma once

#include <cstdint>

// NIPAddr is one IPv4 address, kept in network byte order as the socket calls use it.
class NIPAddr {
public:
    NIPAddr() = default;
    explicit NIPAddr(std::uint32_t addressNetworkOrder)
        : m_address(addressNetworkOrder)
    {
    }
    // Dotted text as SetText reads it.
    explicit NIPAddr(const char* dottedText);
    virtual ~NIPAddr() = default;

    // Reads "a.b.c.d" (and the short and hexadecimal forms the classic address parser
    // accepts). False for text that is no address, which leaves 255.255.255.255 as the
    // classic parser did; unlike it, a real 255.255.255.255 is not mistaken for an error.
    bool SetText(const char* dottedText);
    std::uint32_t GetAddress() const { return m_address; }

    // The dotted text in a 16-byte buffer of the calling thread, valid until that thread's
    // next call.
    static const char* ToText(std::uint32_t addressNetworkOrder);

private:
    std::uint32_t m_address = 0;
};

// The dotted text of an address in the calling thread's formatting-sized buffer, valid
// until that thread's next call.
const char* FormatIPAddrThreadSafe(std::uint32_t addressNetworkOrder);

// True for 10.0.0.0-10.255.255.255, 172.16.0.0-172.31.255.255 and
// 192.168.0.0-192.168.255.255, bounds included.
bool IsPrivateIPAddr(std::uint32_t addressNetworkOrder);

// The first address of this host's name that is public (wantPublic) or private; loopback
// addresses are neither. 0 when the name or its look-up fails or no address fits.
std::uint32_t GetLocalIPAddr(bool wantPublic);
