#include "world/objectidlist.h"

#include "world/gameobject.h"
#include "world/serverid.h"

#include <algorithm>

void CObjectIdList::Add(CGameObject* object)
{
    m_objects.push_back(object);
    // Filed under the id it has now; from here on a change of that id makes the index stale.
    object->SetServerIdListed(true);
    if (!m_indexStale) {
        // Last in the list: it wins its id only when no other object has it.
        m_index.Insert(object->ServerId(), object);
    }
}

void CObjectIdList::Erase(CGameObject* object)
{
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end()) {
        return;
    }
    m_objects.erase(it);
    object->SetServerIdListed(false);
    if (m_index.Find(object->ServerId()) == object) {
        // Another object with the same id, later in the list, may answer for it now.
        m_indexStale = true;
    }
}

CGameObject* CObjectIdList::Find(std::uint32_t id) const
{
    if (m_indexStale || m_indexGeneration != CServerId::Generation()) {
        m_index.Clear();
        for (CGameObject* object : m_objects) {
            m_index.Insert(object->ServerId(), object);
        }
        m_indexGeneration = CServerId::Generation();
        m_indexStale = false;
    }
    return m_index.Find(id);
}

void CObjectIdList::Clear()
{
    for (CGameObject* object : m_objects) {
        object->SetServerIdListed(false);
    }
    m_objects.clear();
    m_indexStale = true;
}
