#pragma once

#include "net/md5.h"

#include <cstdint>
#include <span>

// The answer to the account server's challenge: MD5 over the challenge bytes and the
// password's bytes up to its first zero (the zero is never digested), the challenge first
// unless `passwordFirst` (the start-up configuration's second scheme). An empty challenge
// gives the digest of the password alone.
CMD5::Digest ComputeChallengeDigest(
    std::span<const std::uint8_t> challenge, std::span<const std::uint8_t> passwordField, bool passwordFirst);
