/*
 * Stores integers in two nested maps, map type then key; writing creates what is absent, while the
 * lookups never add anything.
 */
#include "state/mappropertymgr.h"

#include <iterator>

CMapPropertyMgr* g_MapPropertyMgr = nullptr;

void CMapPropertyMgr::SetProperty(int mapType, int key, int value)
{
    m_properties[mapType].m_values[key] = value;
}

int CMapPropertyMgr::GetProperty(int mapType, int key) const
{
    const int* value = FindProperty(mapType, key);
    return value ? *value : 0;
}

const int* CMapPropertyMgr::FindProperty(int mapType, int key) const
{
    const auto set = m_properties.find(mapType);
    if (set == m_properties.end()) {
        return nullptr;
    }
    const auto value = set->second.m_values.find(key);
    // Points into the map node: inserting other keys keeps it valid, Clear does not.
    return value == set->second.m_values.end() ? nullptr : &value->second;
}

void CMapPropertyMgr::Clear()
{
    m_properties.clear();
}

void CMapPropertyMgr::ApplyMapPropertyFlags(int mapType, std::uint16_t flags)
{
    // Bit n belongs to the n-th key, so flags 0x0009 set keys 7 and 15 to 1 and the other nine to
    // 0.
    static constexpr int kKeys[] = { 7, 8, 9, 15, 16, 17, 18, 19, 20, 40, 41 };
    for (std::size_t bit = 0; bit < std::size(kKeys); ++bit) {
        SetProperty(mapType, kKeys[bit], (flags >> bit) & 1);
    }
}
