#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <map>

// The properties of one map type: key to value.
class CMapProperty {
public:
    virtual ~CMapProperty() = default;

    std::map<int, int> m_values;
};

class CMapPropertyMgr;
extern CMapPropertyMgr* g_MapPropertyMgr;

// Small integer properties per map type (the number by which the server describes the kind of
// the current map): the map-information table fills keys 0 to 26 at start-up, the
// map-property packet overwrites its keys, and the client state, the game mode and the window
// manager read the keys of the current map type to decide map rules. Made by the start-up
// chain; its sets survive map changes. Main thread only.
class CMapPropertyMgr : public NSingleton<CMapPropertyMgr, g_MapPropertyMgr> {
public:
    CMapPropertyMgr() { m_constructed = true; }
    virtual ~CMapPropertyMgr() = default;
    bool IsConstructed() const { return m_constructed; }

    // Creates the map type's set when needed, then inserts or overwrites the key.
    void SetProperty(int mapType, int key, int value);
    // The value, or 0 when the map type has no set or its set lacks the key.
    int GetProperty(int mapType, int key) const;
    // The stored value, or null when the map type or the key is absent (for callers that
    // tell an absent key from a key set to 0).
    const int* FindProperty(int mapType, int key) const;
    // Removes every set.
    void Clear();
    // The map-property packet's flag word: bits 0 to 10 give keys 7, 8, 9, 15 to 20, 40 and
    // 41 of the map type, each 0 or 1.
    void ApplyMapPropertyFlags(int mapType, std::uint16_t flags);

private:
    bool m_constructed = false;
    std::map<int, CMapProperty> m_properties;
};
