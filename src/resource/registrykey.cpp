/*
 * Wraps the platform's settings store. No store handle is held: Create and Open remember root and
 * path, and each later call looks the key up again by them.
 */
#include "resource/registrykey.h"

#include <cstring>

// Root and path are replaced even on failure, so a failed call also closes the key that was open
// before.
bool CRegistryKey::Create(plat::RegRoot root, std::string_view subKey)
{
    m_open = plat::Registry().CreateKey(root, subKey);
    m_root = root;
    m_path = subKey;
    return m_open;
}

bool CRegistryKey::Open(plat::RegRoot root, std::string_view subKey)
{
    m_open = plat::Registry().KeyExists(root, subKey);
    m_root = root;
    m_path = subKey;
    return m_open;
}

bool CRegistryKey::QueryValue(std::string_view name, plat::RegType expected, void* data, std::uint32_t& sizeBytes) const
{
    if (!m_open) {
        return false;
    }
    const auto value = plat::Registry().QueryValue(m_root, m_path, name);
    if (!value) {
        return false;
    }
    // Saved before sizeBytes is overwritten: a 12-byte value queried with null data and size 0
    // answers false but leaves 12 in sizeBytes. A missing value leaves it untouched.
    const std::uint32_t capacity = sizeBytes;
    sizeBytes = static_cast<std::uint32_t>(value->data.size());
    if (value->type != expected || value->data.size() > capacity || (!data && sizeBytes > 0)) {
        return false;
    }
    if (sizeBytes > 0) {
        std::memcpy(data, value->data.data(), sizeBytes);
    }
    return true;
}

// Unlike QueryValue, this accepts a value of any type.
bool CRegistryKey::QuerySize(std::string_view name, std::uint32_t& sizeBytes) const
{
    if (!m_open) {
        return false;
    }
    const auto value = plat::Registry().QueryValue(m_root, m_path, name);
    if (!value) {
        return false;
    }
    sizeBytes = static_cast<std::uint32_t>(value->data.size());
    return true;
}

bool CRegistryKey::SetValue(std::string_view name, plat::RegType type, const void* data, std::uint32_t sizeBytes)
{
    if (!m_open || (!data && sizeBytes > 0)) {
        return false;
    }
    // The explicit length keeps zero bytes inside the value.
    const std::string_view bytes(static_cast<const char*>(data), data ? sizeBytes : 0);
    return plat::Registry().SetValue(m_root, m_path, name, type, bytes);
}
