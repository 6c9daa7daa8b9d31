#pragma once

#include "nlib/singleton.h"
#include "nlib/syncobject.h"

#include <cstdint>
#include <map>

class NInter;
class NMessageMgr;
extern NMessageMgr* g_MessageMgr;

// NMessageMgr is the process's one map from object id to message receiver. It owns neither
// the receivers nor their queues, only the entries; a receiver unregisters itself before it
// is destroyed. It must exist before any object that registers with it is made.
class NMessageMgr : public NSingleton<NMessageMgr, g_MessageMgr> {
public:
    virtual ~NMessageMgr() = default;

    // False when the id is registered already; the first receiver stays.
    bool Register(std::uint32_t objectId, NInter* receiver);
    // Removes the entry only when it maps the id to this same receiver.
    void Unregister(std::uint32_t objectId, NInter* receiver);
    // Hands the message to the id's receiver while the manager's lock is held (so the lock
    // order is always manager, then the receiver's queue). False when the id is unknown.
    bool PostTo(std::uint32_t objectId, std::uint32_t messageId, std::intptr_t wparam, std::intptr_t lparam);

private:
    NCriticalSection m_lock;
    std::map<std::uint32_t, NInter*> m_receivers;
};
