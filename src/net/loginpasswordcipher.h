#pragma once

#include <cstdint>
#include <span>

// The three ways the login enciphers a password field: one block of Rijndael whose key and
// block are the field's length. Each returns false, with `out` zero-filled, when the login
// cipher keys are not set or the length is not 16, 24 or 32; no cipher error leaves them.
// The field is enciphered exactly as given, so callers zero-fill it after the password.

// The 24-byte field, keyed with the first 24 bytes of the main key.
bool EncryptLoginPassword24(std::span<const std::uint8_t, 24> in, std::span<std::uint8_t, 24> out);
// The 32-byte field of the one-time-password login, keyed with all 32 bytes of the main key.
bool EncryptLoginPassword32(std::span<const std::uint8_t, 32> in, std::span<std::uint8_t, 32> out);
// A field of `length` bytes through CAES's key; false too when a span is shorter.
bool EncryptLoginPasswordAES(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, unsigned length);
