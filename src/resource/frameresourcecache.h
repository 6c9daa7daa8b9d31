#pragma once

#include "platform/clock.h"
#include "resource/resmgr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Resources that drawing code asks for by name on every frame (an actor's frame-information
// file, its palettes), kept by the name as asked: a frame then costs a hash look-up instead of
// the manager's name resolution and a clock read. Everything is fetched again once the
// manager's cache changed (CResMgr::CacheGeneration); while a resource is asked for, its last
// use is stamped every so many look-ups, far below the manager's idle limit at the frame rate.
// A name that gives nothing (a job the data has no files for) is kept as nothing too, until
// the same change: the manager would look for the file on the disk again at every request.
// Main thread only.
template <class T>
class CFrameResourceCache {
public:
    static constexpr int kLooksPerStamp = 64;

    explicit CFrameResourceCache(CResMgr& manager = InstanceCResMgr())
        : m_manager(manager)
    {
    }

    // The resource of the name, as the manager's GetAs<T>(name) gives it.
    T* Get(std::string_view name)
    {
        CResMgr& manager = m_manager;
        if (manager.CacheGeneration() != m_generation || m_entries.size() >= kMaxEntries) {
            m_entries.clear();
            m_generation = manager.CacheGeneration();
        }
        if (const auto it = m_entries.find(name); it != m_entries.end()) {
            SEntry& entry = it->second;
            if (entry.resource && ++entry.looksSinceStamp >= kLooksPerStamp) {
                entry.looksSinceStamp = 0;
                entry.resource->StampLastUse(plat::Ms32());
            }
            return entry.resource;
        }
        T* resource = manager.GetAs<T>(name);
        m_entries.emplace(std::string(name), SEntry { resource, 0 });
        return resource;
    }

private:
    static constexpr std::size_t kMaxEntries = 1024;

    struct SEntry {
        T* resource;
        int looksSinceStamp;
    };
    struct SHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
    };

    CResMgr& m_manager;
    std::uint64_t m_generation = 0;
    std::unordered_map<std::string, SEntry, SHash, std::equal_to<>> m_entries;
};
