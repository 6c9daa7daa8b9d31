#pragma once

#include "resource/namekey.h"
#include "resource/res.h"
#include "resource/reserrorsink.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// CResMgr turns a requested data file name into a resource: the name is lower-cased ("A" to
// "Z" only), mapped through the alias table of "ResNameTable.txt" and placed in its type's
// folder (the type is the extension); the cached resource of that full name is returned, or a
// clone of the type's prototype loads the file. A file that fails to load is reported once per
// full name by the error sink (the log and the chat window). Resources are freed only by the
// sweeps below.
//
// One manager per process (InstanceCResMgr). Get runs on the main thread and on the world
// loader's thread; every operation takes the manager's lock, which is recursive because a
// type's Load may ask for another resource (an action file reads its sprite's image sizes).
class CResMgr {
public:
    // A resource unused and unreferenced for longer than this goes in UnloadIdle.
    static constexpr std::uint32_t kIdleUnloadMs = 15000;

    CResMgr();
    ~CResMgr();
    CResMgr(const CResMgr&) = delete;
    CResMgr& operator=(const CResMgr&) = delete;

    // Registers an extension (lower case, without the dot) with its default folder (ending in
    // "\" or empty) and prototype; the prototype may be null for a type this build cannot
    // load, whose names then give null without a report. Returns the type index, the count of
    // types registered before; -1 for an extension registered already.
    int RegisterType(std::string_view extension, std::string_view folder, const CRes* prototype);

    // The resource of a name, or null (no extension, an unregistered type, a full name longer
    // than a name key holds, or a file that does not load). A hit stamps the last-use time; the
    // reference count is never changed here.
    CRes* Get(const char* name);
    CRes* GetFromString(std::string_view name);
    // Get with the type checked: null also when the resource is of another class.
    template <class T>
    T* GetAs(std::string_view name)
    {
        return dynamic_cast<T*>(GetFromString(name));
    }

    // True when the name is cached (its last-use time is stamped) or exists in an archive or
    // on the disk under its type's folder. The alias table is not applied.
    bool IsExist(const char* name);
    bool IsExistFromString(std::string_view name);

    // (Re)reads the alias table from "ResNameTable.txt" behind the data folder; a missing file
    // leaves it empty. The argument is not used: lookups ignore letter case anyway.
    void ReadResNameTable(std::string_view fileName);
    // The alias of a name: its own entry; else, with an "@" at position 4 or later, the entry
    // of the name without the three characters that begin four positions before the "@";
    // else the name itself.
    std::string ResolveAlias(std::string_view name) const;
    // Follows a map listed in the alias table: the text before the first ".gat" of the alias
    // of name + ".gat"; the map name itself when the alias holds no ".gat".
    std::string ResolveMapName(std::string_view mapName) const;

    // Calls OnUpdate of every animated resource, in the order they were loaded, and shows the
    // load-failure lines that other threads raised. Main thread, once a frame.
    void UpdateAnimated();

    // The sweeps. Unloading a resource takes it off the animated list, calls its Reset and
    // deletes it. Unload: that resource, when it is cached. UnloadIdle: every resource with
    // count 0 unused for more than kIdleUnloadMs. UnloadIdleType: the same among the
    // resources of the extension. UnloadType: every resource of the extension with count 0.
    // UnloadUnreferenced: every resource with count 0. UnloadAll: every resource.
    void Unload(CRes* resource);
    void UnloadIdle();
    void UnloadIdleType(std::string_view extension);
    void UnloadType(std::string_view extension);
    void UnloadUnreferenced();
    void UnloadAll();

    // Changes whenever a cached resource is freed or the alias table is read again. Callers
    // that keep resources between frames (instead of asking by name every frame) fetch them
    // again when it changed, and stamp their last use themselves (CRes::StampLastUse).
    std::uint64_t CacheGeneration() const { return m_cacheGeneration.load(std::memory_order_acquire); }

    // Writes the full name of every cached resource, a line each, into the file; 0 when the
    // file cannot be written, 1 otherwise.
    int DumpNames(std::string_view path) const;

    // The number of cached resources, for tests and the debug views.
    std::size_t CachedCount() const;
    CResErrorSink& ErrorSink() { return m_errorSink; }

    // Once play has begun, a load that fails opens no box: the texts of the boxes its reader
    // asked for go with the sink's one report of the name. Start-up keeps the readers' boxes.
    // A failed name is asked for again on each request, since the file may come later (an
    // emblem is downloaded during play).
    void SetQuietLoads(bool quiet) { m_quietLoads.store(quiet, std::memory_order_relaxed); }

private:
    struct SKeyLess {
        bool operator()(const SNameKey& a, const SNameKey& b) const
        {
            return SNameKey::Compare(a.hash, a.View(), b.hash, b.View()) < 0;
        }
    };
    using Cache = std::map<SNameKey, std::unique_ptr<CRes>, SKeyLess>;
    struct SType {
        std::string folder;
        const CRes* prototype = nullptr;
        Cache cache;
    };

    // The type index of a lower-cased name's extension; -1 when none is registered.
    int TypeOf(std::string_view lowered) const;
    // Folder + name, unless the name already begins with the folder.
    static std::string FullName(const SType& type, std::string_view name);
    template <class Pred>
    void UnloadWhere(Pred pred);
    // The type index of a registered extension; -1 otherwise. Called with m_lock held.
    int TypeOfExtension(std::string_view extension) const;
    void UnloadEntry(Cache& cache, Cache::iterator it);
    // The resource's Load, through a box capture while loads are quiet.
    bool Load(CRes& resource, const std::string& fullName, std::vector<std::string>& reasons) const;

    mutable std::recursive_mutex m_lock;
    std::map<std::string, int, std::less<>> m_extensions;
    std::vector<SType> m_types;
    std::map<std::string, std::string, std::less<>> m_aliases;
    std::vector<CRes*> m_animated;
    std::atomic<std::uint64_t> m_cacheGeneration { 0 };
    CResErrorSink m_errorSink;
    std::atomic<bool> m_quietLoads { false };
};

// The process's manager, made on the first call.
CResMgr& InstanceCResMgr();
