#pragma once

#include <cstdint>
#include <span>

// Detached Ed25519 signatures: the check that a downloaded file was signed by the holder of
// the private key that belongs to a known public key.
namespace plat {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

// True when `signature` is a valid Ed25519 signature of `message` under `publicKey`. False
// for a wrong size of key or signature, a malformed key, or a signature that does not match.
bool VerifyEd25519(std::span<const std::uint8_t> message, std::span<const std::uint8_t> signature,
    std::span<const std::uint8_t> publicKey);

} // namespace plat
