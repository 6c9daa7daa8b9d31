#pragma once

#include "net/serveraddr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class NByteReader;
class NByteWriter;

// One entry of the account server's server list. On the wire it is 160 bytes, little-endian,
// read and written field by field:
//   0   4  IPv4 address, first octet first
//   4   2  port (the server writes a signed 16-bit value; read unsigned, so 40000 stays 40000)
//   6  20  server name, zero-padded, not always terminated
//   26  2  load level 0 to 3
//   28  2  server kind: 2, 3 and 4 add a suffix to the list line; 3 also forbids entry
//   30  2  1 for a new server (a prefix on the list line)
//   32 128 address text: empty, or a host, a colon and a port
struct SServerRecord {
    static constexpr std::size_t kSize = 160;
    static constexpr std::size_t kNameBytes = 20;
    static constexpr std::size_t kAddressTextBytes = 128;
    // The server list the login keeps; the accept packets carry no bound of their own.
    static constexpr std::size_t kMaxRecords = 100;
    static constexpr std::uint16_t kKindPaidOnly = 3;

    std::array<std::uint8_t, 4> ip {};
    std::uint16_t port = 0;
    std::string name; // at most 20 bytes
    std::uint16_t loadLevel = 0;
    std::uint16_t kind = 0;
    std::uint16_t newFlag = 0;
    std::string addressText; // at most 128 bytes

    // Reads one record (kSize bytes); a short input reads the missing fields as zeros.
    static SServerRecord Read(NByteReader& reader);
    // Writes kSize bytes; texts longer than their fields are cut.
    void Write(NByteWriter& writer) const;

    // "a.b.c.d" of the address bytes.
    std::string IpText() const;
    // The four address bytes as one 32-bit value in network order (first octet in the lowest
    // byte in memory), as the login keeps it beside the character-server address.
    std::uint32_t AddressNetworkOrder() const;
    // The character-server address this record names: the IP text, the port and the address
    // text.
    SServerAddr ToServerAddr() const;
};
