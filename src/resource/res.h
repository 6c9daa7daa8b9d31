#pragma once

#include "resource/namekey.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CResMgr;

// CRes is the base of every resource: one object per data file, shared by everybody who asks
// the resource manager for the same name. The manager owns it; callers that keep it beyond the
// current frame pair AddRef with Release, and the manager's sweeps free only resources whose
// count is 0. Each data format derives its own class and hands the manager a prototype of it
// (see PrototypeOf); the manager clones the prototype and has the clone load the file.
class CRes {
public:
    CRes() = default;
    virtual ~CRes() = default;
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    // Called every frame for resources that answer IsAnimated after loading.
    virtual void OnUpdate() {}
    virtual bool IsAnimated() const { return false; }
    // A new, empty object of the same type.
    virtual std::unique_ptr<CRes> Clone() const = 0;
    // Loads the file of the full name (type folder included); true on success. A failed load
    // leaves nothing behind: the manager deletes the clone without calling Reset, so a type
    // frees what a half-done load took in its destructor or before returning false.
    virtual bool Load(const std::string& fullName) = 0;
    // Frees the loaded data; the manager calls it before deleting a loaded resource.
    virtual void Reset() {}
    // Shows "ResourceError : Can't find file <name>" in an error box. Types may override it.
    virtual void OnLoadError(std::string_view name);

    // The new count.
    int AddRef();
    // Stamps the last-use time, then lowers the count; nothing is freed here. A count that
    // would go below zero is reported on standard error and stays at zero.
    void Release();
    // The lower-cased full name the resource was cached under.
    std::string_view GetName() const { return m_name.View(); }
    int GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }
    std::uint32_t GetLastUseTime() const { return m_lastUseTime.load(std::memory_order_relaxed); }
    int GetTypeIndex() const { return m_typeIndex; }
    // Stamps the last-use time, as a hit in the manager does, for a caller that keeps the
    // resource between frames (see CResMgr::CacheGeneration) and reads the clock once for
    // all of them.
    void StampLastUse(std::uint32_t nowMs) { m_lastUseTime.store(nowMs, std::memory_order_relaxed); }

private:
    friend class CResMgr;
    void StampLastUse();

    std::atomic<int> m_refCount { 0 };
    std::atomic<std::uint32_t> m_lastUseTime { 0 };
    int m_typeIndex = -1;
    SNameKey m_name;
};

// The prototype a type registers with the manager: one static object per type, built on first
// use so that no registration depends on the order of static initialisation.
template <class T>
const CRes* PrototypeOf()
{
    static const T prototype;
    return &prototype;
}
