/*
 * Builds, hashes and orders name keys. Set cuts and lower-cases the text, then hashes exactly the
 * bytes it stored, so hash and name agree when Compare uses both.
 */
#include "resource/namekey.h"

#include <cstring>

bool SNameKey::Set(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    const bool fits = text.size() <= pakformat::kMaxNameBytes;
    if (!fits) {
        text = text.substr(0, pakformat::kMaxNameBytes);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        name[i] = LowerAscii(text[i]);
    }
    // Bytes of an earlier, longer name may remain behind this zero; View stops before them.
    name[text.size()] = '\0';
    hash = Hash(std::string_view(name.data(), text.size()));
    return fits;
}

std::string_view SNameKey::View() const
{
    return std::string_view(name.data(), std::strlen(name.data()));
}

std::uint32_t SNameKey::Hash(std::string_view lowered)
{
    std::uint32_t hash = 5381;
    for (const char c : lowered) {
        const auto signedByte = static_cast<std::int8_t>(c);
        // Bytes from 0x80 up are sign-extended: 0xE9 counts as -23 and lowers the sum modulo 2^32.
        hash = hash * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(signedByte));
    }
    return hash;
}

int SNameKey::Compare(std::uint32_t hashA, std::string_view nameA, std::uint32_t hashB, std::string_view nameB)
{
    if (hashA != hashB) {
        return hashA < hashB ? -1 : 1;
    }
    // "ab" and "abc" tie over these two bytes, so the lengths decide below.
    const std::size_t common = nameA.size() < nameB.size() ? nameA.size() : nameB.size();
    const int bytes = common == 0 ? 0 : std::memcmp(nameA.data(), nameB.data(), common);
    if (bytes != 0) {
        return bytes;
    }
    if (nameA.size() == nameB.size()) {
        return 0;
    }
    return nameA.size() < nameB.size() ? -1 : 1;
}
