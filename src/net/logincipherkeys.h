#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The two key constants of the password-field ciphers, shared with the account server. They
// are settings, never part of the program: the start-up chain sets them from the start-up
// configuration, and without them the enciphered logins fail. The cipher is a fixed key
// without chaining or a per-login value, so it only hides the password: its output is as
// good as the password and is treated as a secret. Main thread only.
struct SLoginCipherKeys {
    std::array<std::uint8_t, 32> main {};
    std::array<std::uint8_t, 16> second {};
};

void SetLoginCipherKeys(std::span<const std::uint8_t, 32> main, std::span<const std::uint8_t, 16> second);
// Forgets the keys and overwrites their bytes.
void ClearLoginCipherKeys();
// The keys, or nothing when none were set.
const std::optional<SLoginCipherKeys>& LoginCipherKeys();
