/*
 * A pooled object enters through the constructor, moves pass it on by nulling the source, and
 * GiveBack, reached from the destructor and move assignment, returns it exactly once.
 */
#include "nlib/asyncworkptr.h"

#include "nlib/asyncwork.h"
#include "nlib/recycleobjectpoolmgr.h"

#include <utility>

NAsyncWorkPtr::NAsyncWorkPtr(NRecycleObjectPoolMgr* registry, const std::string& poolName)
    : m_registry(registry)
{
    if (!registry) {
        return;
    }
    NRecycleObject* object = registry->Alloc(poolName);
    m_work = dynamic_cast<NAsyncWork*>(object);
    if (object && !m_work) {
        registry->Free(poolName, object); // a pool of objects that are not works
    }
}

NAsyncWorkPtr::NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept
    : m_registry(other.m_registry)
    , m_work(std::exchange(other.m_work, nullptr))
{
}

NAsyncWorkPtr& NAsyncWorkPtr::operator=(NAsyncWorkPtr&& other) noexcept
{
    if (this != &other) {
        // The work held so far must go back while m_registry still names the registry it came
        // from.
        GiveBack();
        m_registry = other.m_registry;
        m_work = std::exchange(other.m_work, nullptr);
    }
    return *this;
}

NAsyncWorkPtr::~NAsyncWorkPtr()
{
    GiveBack();
}

void NAsyncWorkPtr::GiveBack()
{
    if (m_work) {
        m_registry->Free(m_work->GetPoolName(), m_work);
        m_work = nullptr;
    }
}
