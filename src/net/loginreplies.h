#pragma once

#include "net/loginrequests.h"
#include "net/serverrecord.h"
#include "nlib/secretbytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Readers of the account-server and one-time-password answers. Each takes the framed packet
// (id first) and decodes it by offset; a packet shorter than its layout reads the missing
// fields as zeros and never reads past its end. Texts are read by their field's length.

using SLoginToken = SSecretBytes<kMaxLoginTokenBytes>;
using SWebToken = SSecretBytes<16>;

// 0x01DC: the challenge bytes of the digest login (from offset 4 to the packet's end),
// borrowed from the packet; empty for a packet of 4 bytes or fewer.
std::span<const std::uint8_t> ReadPasswordKey(std::span<const std::uint8_t> packet);

// The login accepted (0x0AC4, 0x0AC9, 0x0B07). The head: login code 1 at 4, the account id
// at 8, login code 2 at 12, the last login address at 16, the last login time (26 bytes) at
// 20 and the sex at 46. 0x0AC4 adds a 16-byte web token at 47 and a flag byte at 63, with the
// server records from 64; 0x0AC9 has its records from 47; 0x0B07's records are not read.
struct SLoginAccepted {
    std::uint32_t loginCode1 = 0;
    std::uint32_t accountId = 0;
    std::uint32_t loginCode2 = 0;
    std::uint32_t lastLoginAddress = 0; // the four bytes as they lie in the packet (network order)
    std::string lastLoginTime; // at most 26 bytes
    std::uint8_t sex = 0; // a sex byte of 10 or more arrives as the sex plus 10
    bool hasWebToken = false; // 0x0AC4
    SWebToken webToken;
    std::uint8_t snsFlag = 0;
    bool hasServerList = false; // false for 0x0B07: the list the login has stays
    std::vector<SServerRecord> servers; // whole records only, at most SServerRecord::kMaxRecords
};
SLoginAccepted ReadLoginAccepted(std::span<const std::uint8_t> packet);

// A refusal of the account server: 0x006A (8-bit code, text of 19 bytes), 0x083E (32-bit code,
// text of 19 bytes), 0x0B02 (32-bit code, text of 20 bytes) and 0x09A5 (8-bit code and the
// restriction time in seconds, no text).
struct SLoginRefusal {
    std::int32_t code = 0;
    std::string text;
    bool hasRestriction = false; // 0x09A5
    std::uint32_t restrictionSeconds = 0;
};
SLoginRefusal ReadLoginRefusal(std::span<const std::uint8_t> packet);

// 0x01B5: the account's billing notice, two unsigned values at 2 and 6.
struct SBillingInfo {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
SBillingInfo ReadBillingInfo(std::span<const std::uint8_t> packet);

// 0x01F1: the server's text from offset 4 to the packet's end, up to its first zero.
std::string ReadServerNotice(std::span<const std::uint8_t> packet);

// The one-time-password login result: 0x0AD1 (result at 4, token from 8) and 0x0AE3 (result
// at 4, a 20-byte text at 8, token from 28). The token is cut at 500 bytes.
struct SOtpLoginResult {
    std::int32_t result = 0;
    SLoginToken token;
    bool hasText = false; // 0x0AE3
    std::string text;
};
SOtpLoginResult ReadOtpLoginResult(std::span<const std::uint8_t> packet);
