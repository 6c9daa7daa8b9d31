#include "state/mappropertymgr.h"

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
    return value == set->second.m_values.end() ? nullptr : &value->second;
}

void CMapPropertyMgr::Clear()
{
    m_properties.clear();
}
