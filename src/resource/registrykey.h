#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <string>
#include <string_view>

// CRegistryKey is one open key of the settings store, the way the game's settings code
// uses it: create or open a key, then query and set typed values. Every operation answers
// false when no key is open or the store refuses. One thread at a time.
class CRegistryKey {
public:
    // Opens the key, creating the missing keys along the path.
    bool Create(plat::RegRoot root, std::string_view subKey);
    // Opens an existing key.
    bool Open(plat::RegRoot root, std::string_view subKey);
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }

    // Copies the value into data when it exists, has the expected type and fits in
    // sizeBytes; sizeBytes receives the value's size whenever the value exists.
    bool QueryValue(std::string_view name, plat::RegType expected, void* data, std::uint32_t& sizeBytes) const;
    bool QuerySize(std::string_view name, std::uint32_t& sizeBytes) const;
    bool SetValue(std::string_view name, plat::RegType type, const void* data, std::uint32_t sizeBytes);

private:
    plat::RegRoot m_root = plat::RegRoot::User;
    std::string m_path;
    bool m_open = false;
};
