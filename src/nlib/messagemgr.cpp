/*
 * Routes messages by object id through a map that registering, unregistering and posting all use
 * under one lock.
 */
#include "nlib/messagemgr.h"

#include "nlib/inter.h"

NMessageMgr* g_MessageMgr = nullptr;

bool NMessageMgr::Register(std::uint32_t objectId, NInter* receiver)
{
    NSyncObject guard(m_lock);
    return m_receivers.emplace(objectId, receiver).second;
}

void NMessageMgr::Unregister(std::uint32_t objectId, NInter* receiver)
{
    NSyncObject guard(m_lock);
    const auto found = m_receivers.find(objectId);
    if (found != m_receivers.end() && found->second == receiver) {
        m_receivers.erase(found);
    }
}

bool NMessageMgr::PostTo(std::uint32_t objectId, std::uint32_t messageId, std::intptr_t wparam, std::intptr_t lparam)
{
    NSyncObject guard(m_lock);
    const auto found = m_receivers.find(objectId);
    if (found == m_receivers.end()) {
        return false;
    }
    // Still under the lock, so another thread's Unregister cannot return, and its receiver be
    // destroyed, in the middle of this push.
    found->second->PushMessage(messageId, wparam, lparam);
    return true;
}
