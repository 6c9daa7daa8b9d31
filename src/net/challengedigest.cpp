/*
 * Hashes the challenge and the password back to back, with no separator between them.
 */
#include "net/challengedigest.h"

#include <algorithm>

CMD5::Digest ComputeChallengeDigest(
    std::span<const std::uint8_t> challenge, std::span<const std::uint8_t> passwordField, bool passwordFirst)
{
    // Without a zero, find gives the end and the whole field is the password.
    const auto end = std::find(passwordField.begin(), passwordField.end(), std::uint8_t { 0 });
    const std::span<const std::uint8_t> password = passwordField.first(static_cast<std::size_t>(end - passwordField.begin()));
    CMD5 md5;
    md5.Init();
    md5.Update(passwordFirst ? password : challenge);
    md5.Update(passwordFirst ? challenge : password);
    CMD5::Digest digest {};
    md5.Final(digest);
    return digest;
}
