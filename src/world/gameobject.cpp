#include "world/gameobject.h"

namespace {

// Objects are made on the main thread only, so a plain counter serves.
std::uint64_t s_nextObjectId = 1;

} // namespace

CGameObject::CGameObject()
    : m_objectId(s_nextObjectId++)
{
}

CGameObject::~CGameObject() = default;

std::intptr_t CGameObject::SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)
{
    return 0;
}

void CGameObject::Render(const CMatrix&) { }
