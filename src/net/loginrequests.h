#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Builders of the requests to the account server and to the one-time-password login server.
// Each writes its fields by offset into a zero-filled packet and returns the packet's bytes.
// Packets that carry a password, an enciphered password, a digest or a token hold a secret:
// the caller sends them and then wipes them (WipeSecret). Local buffers that held such
// fields are wiped before a builder returns.

// The values every account-server login request carries. The texts are borrowed for the one
// call (a whole zero-filled field, or SSecretBytes::Text()) and taken up to their first zero
// byte: a request copies as many of those bytes as its field holds and zero-fills the rest,
// so a shorter password never carries the tail of a longer one.
struct SLoginIdentity {
    std::uint32_t clientVersion = 0;
    std::uint8_t clientType = 0; // GetClientTypeByte
    std::string_view accountName;
    std::string_view password;
};

inline constexpr std::size_t kLoginFieldBytes = 24;
// 0x0825 carries at most this many token bytes (and the token login is sent only once).
inline constexpr std::size_t kMaxLoginTokenBytes = 500;
// The account name of 0x0825 is cut here; a zero follows it inside its 51-byte field.
inline constexpr std::size_t kTokenLoginNameBytes = 50;

// 0x0064 (55 bytes): the plain login. The 24-byte password field is the raw password for
// most service types, EncryptLoginPassword24 of it for service type 4 and
// EncryptLoginPasswordAES (length 24) for service type 7. Nothing when a needed cipher key
// is not configured.
std::optional<std::vector<std::uint8_t>> BuildPlainLogin(const SLoginIdentity& identity, int serviceType);

// 0x0825 (92 bytes and the token): the token login. The password of `identity` is not used.
// `hardwareAddressText` (17 bytes, see FormatHardwareAddressText) and `localIpv4Text`
// (15 bytes, no zero when it fills them; see localaddresstext.h) are cut to their fields; the
// token at its first zero byte and at 500 bytes.
std::vector<std::uint8_t> BuildTokenLogin(const SLoginIdentity& identity, std::string_view hardwareAddressText,
    std::string_view localIpv4Text, std::span<const std::uint8_t> token);

// 0x01DB (2 bytes): asks for the challenge of the digest login.
std::vector<std::uint8_t> BuildPasswordKeyRequest();

// The digest login that answers 0x01DC: MD5 of the challenge and the password (password first
// when `passwordFirst`, the second scheme). Service type 5 sends 0x01FA (48 bytes) whose last
// byte is the chosen connection index, plus 10 when the command line holds "pc"; service type
// 2 sends 0x027C (60 bytes, bytes 47 to 59 zero); all others 0x01DD (47 bytes).
std::vector<std::uint8_t> BuildDigestLogin(const SLoginIdentity& identity, int serviceType,
    std::span<const std::uint8_t> challenge, bool passwordFirst, int connectionIndex, bool pcOnCommandLine);

// 0x01BF (3 bytes): the "yes" answer to the account server's question 0x01BE.
std::vector<std::uint8_t> BuildLoginQuestionYes();

// 0x0ACF (68 bytes): the one-time-password login: "0011", the account name (at most 24 bytes
// and a zero), EncryptLoginPassword32 of the password (at most 32 bytes, zero-padded) and the
// account kind (at most 4 bytes and a zero). Nothing when the cipher key is not configured.
std::optional<std::vector<std::uint8_t>> BuildOtpLogin(
    std::string_view accountName, std::string_view password, std::string_view accountKind);

// 0x0AD0 (11 bytes): the one-time code typed by the player, at most 9 bytes.
std::vector<std::uint8_t> BuildOneTimeCode(std::string_view code);
