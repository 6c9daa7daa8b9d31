/*
 * Keeps the game objects of one map: adding, finding, stepping, drawing and deleting them. Append
 * puts an object in the owning list, the index by object id and perhaps one look-up list; Unlink
 * takes it out of the latter two. While a walk over the list runs (m_walking above 0), removal
 * only marks entries, and the end of the outermost walk deletes them. OnProcess also files models
 * that the model thread has published, and retries the removal of busy skills.
 */
#include "world/world.h"

#include "3dlib/screenoverlays.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "world/3dactor.h"
#include "world/3dground15.h"
#include "world/gameobject.h"
#include "world/mapenvironment.h"
#include "world/serverid.h"
#include "world/videoscreenlist.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include <algorithm>

CWorld::CWorld()
{
    // A new map hides the score board until its packets give the scores.
    g_ScreenOverlays.SetSideScore(0, -1);
    g_ScreenOverlays.SetSideScore(1, -1);
}

CWorld::~CWorld()
{
    // Objects that look others up while the list is being destroyed find nothing.
    m_objectsById.clear();
    WaitForModelThread();
    ReleaseResources();
}

CGameObject* CWorld::GetAnyActorByAID(std::uint32_t id) const
{
    // CreatePlayer adds the player to no look-up list, so the actor search below would not find
    // it.
    if (m_player && id == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        return m_player;
    }
    return GetGameActorByAID(id);
}

bool CWorld::SetCellType(std::int32_t column, std::int32_t row, std::int32_t type)
{
    CAttrCell* cell = m_attr ? m_attr->GetCell(column, row) : nullptr;
    if (!cell) {
        return false;
    }
    cell->type = type;
    return true;
}

CGameObject* CWorld::GetGameActorByAID(std::uint32_t id) const
{
    return m_actors.Find(id);
}

CGameObject* CWorld::GetItemByAID(std::uint32_t id) const
{
    return m_items.Find(id);
}

CGameObject* CWorld::GetSkillByAID(std::uint32_t id) const
{
    return m_skills.Find(id);
}

CGameObject* CWorld::GetActorByCharId(std::uint32_t id) const
{
    const std::vector<CGameObject*>& actors = m_actors.Objects();
    const auto it = std::find_if(actors.begin(), actors.end(),
        [id](const CGameObject* o) { return o->CharId() == id && o->ObjectKind() == 0; });
    return it == actors.end() ? nullptr : *it;
}

CGameObject* CWorld::FindObject(std::uint64_t objectId) const
{
    // Unlink erases the id at once, so an object marked removed is no longer found even though it
    // still exists until the walk ends.
    const auto it = m_objectsById.find(objectId);
    return it == m_objectsById.end() ? nullptr : it->second->object.get();
}

std::size_t CWorld::ObjectCount() const
{
    return std::size_t(std::count_if(m_objects.begin(), m_objects.end(), [](const SObjectEntry& e) { return !e.removed; }));
}

// Object ids must be unique, because emplace keeps the first entry of an id. List iterators
// survive other insertions and erasures, so the index can store them. An object appended during a
// walk goes to the end and is reached by that same walk.
CGameObject* CWorld::Append(std::unique_ptr<CGameObject> object, CObjectIdList* lookup)
{
    CGameObject* raw = object.get();
    if (!raw) {
        return nullptr;
    }
    m_objects.push_back({ std::move(object), false, lookup });
    m_objectsById.emplace(raw->ObjectId(), std::prev(m_objects.end()));
    if (lookup) {
        lookup->Add(raw);
    }
    return raw;
}

CGameObject* CWorld::AddObject(std::unique_ptr<CGameObject> object)
{
    return Append(std::move(object), nullptr);
}

CGameObject* CWorld::AddActor(std::unique_ptr<CGameObject> actor)
{
    return Append(std::move(actor), &m_actors);
}

CGameObject* CWorld::AddItem(std::unique_ptr<CGameObject> item)
{
    return Append(std::move(item), &m_items);
}

CGameObject* CWorld::AddSkill(std::unique_ptr<CGameObject> skill)
{
    return Append(std::move(skill), &m_skills);
}

void CWorld::CreatePlayer()
{
    const SWorldObjectFactory& factory = WorldObjectFactory();
    if (factory.createPlayer) {
        m_player = AddObject(factory.createPlayer());
    }
}

// Call it once per entry: a second call would count the entry twice in m_removedEntries. The
// object stays alive here, so a caller in the middle of its step can still return through it.
void CWorld::Unlink(SObjectEntry& entry)
{
    CGameObject* object = entry.object.get();
    m_objectsById.erase(object->ObjectId());
    if (entry.lookup) {
        entry.lookup->Erase(object);
        entry.lookup = nullptr;
    }
    if (m_player == object) {
        m_player = nullptr;
    }
    entry.removed = true;
    ++m_removedEntries;
}

void CWorld::RemoveObject(CGameObject* object)
{
    // Reads the object's id, so the pointer must still be alive. An object already unlinked is
    // missing from the index, which makes a repeated removal do nothing.
    const auto found = object ? m_objectsById.find(object->ObjectId()) : m_objectsById.end();
    if (found == m_objectsById.end() || found->second->object.get() != object) {
        return;
    }
    const auto it = found->second;
    Unlink(*it);
    // The walk may be standing on this entry, so erasing it now would break the iteration;
    // DeleteRemoved takes it later.
    if (m_walking) {
        return;
    }
    // Taken out of the list before it is deleted: its destructor may remove other objects.
    --m_removedEntries;
    std::unique_ptr<CGameObject> doomed = std::move(it->object);
    m_objects.erase(it);
}

bool CWorld::RemoveListed(CGameObject* object)
{
    if (!object) {
        return false;
    }
    RemoveObject(object);
    return true;
}

bool CWorld::RemoveActor(std::uint32_t id)
{
    return RemoveListed(GetGameActorByAID(id));
}

bool CWorld::RemoveItem(std::uint32_t id)
{
    return RemoveListed(GetItemByAID(id));
}

bool CWorld::RemoveSkill(std::uint32_t id)
{
    CGameObject* skill = GetSkillByAID(id);
    if (!skill) {
        return false;
    }
    // The id is kept rather than the pointer, so OnProcess can look the skill up again and drop
    // the id if the object has gone meanwhile.
    if (skill->IsBusy()) {
        if (std::find(m_deferredSkills.begin(), m_deferredSkills.end(), id) == m_deferredSkills.end()) {
            m_deferredSkills.push_back(id);
        }
        return false;
    }
    return RemoveListed(skill);
}

// The lists and the index are emptied first, so a destructor that looks up or removes another
// object finds nothing.
void CWorld::ClearObjects()
{
    m_actors.Clear();
    m_items.Clear();
    m_skills.Clear();
    m_player = nullptr;
    m_objectsById.clear();
    if (m_walking) {
        // The entries must outlast the running walk, so they are only marked. Those already marked
        // are not counted again.
        for (SObjectEntry& entry : m_objects) {
            entry.lookup = nullptr;
            if (!entry.removed) {
                entry.removed = true;
                ++m_removedEntries;
            }
        }
    } else {
        // Swapped out first, so m_objects is already empty and consistent while the destructors
        // run.
        std::list<SObjectEntry> doomed;
        doomed.swap(m_objects);
        m_removedEntries = 0;
        doomed.clear();
    }
    if (const auto& removeAll = WorldEffectHooks().removeAllEffects) {
        removeAll();
    }
    m_deferredSkills.clear();
    g_MapEnvironment.ForgetWeather();
}

void CWorld::SendMsgToObject(CGameObject* sender, std::uint32_t idLow, std::uint32_t idHigh, int message,
    std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 0x100000002.
    const std::uint64_t id = std::uint64_t(idHigh) << 32 | idLow;
    if (id == 0) {
        return;
    }
    if (CGameObject* target = FindObject(id)) {
        target->SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void CWorld::MarkActor(std::uint32_t id)
{
    if (g_clientState.m_hasHomun && !IsMarkedActor(id)) {
        m_markedActors.push_back(id);
    }
}

bool CWorld::IsMarkedActor(std::uint32_t id) const
{
    return std::find(m_markedActors.begin(), m_markedActors.end(), id) != m_markedActors.end();
}

void CWorld::PruneMarkedActors()
{
    if (!g_clientState.m_hasHomun) {
        m_markedActors.clear();
        return;
    }
    std::erase_if(m_markedActors, [this](std::uint32_t id) { return !GetGameActorByAID(id); });
}

void CWorld::RenderObjects(const CMatrix& viewMatrix)
{
    // A counter rather than a flag, so a walk started inside another does not delete entries the
    // outer one still stands on.
    ++m_walking;
    for (SObjectEntry& entry : m_objects) {
        if (!entry.removed) {
            entry.object->Render(viewMatrix);
        }
    }
    if (--m_walking == 0) {
        DeleteRemoved();
    }
}

// Call only when no walk is running. Marked entries are first moved to a local list and the count
// reset, so destructors that remove further objects work on a list nobody is iterating.
void CWorld::DeleteRemoved()
{
    if (m_removedEntries == 0) {
        return;
    }
    std::list<SObjectEntry> doomed;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        // Taken before the splice, after which the iterator belongs to the other list.
        const auto next = std::next(it);
        if (it->removed) {
            doomed.splice(doomed.end(), m_objects, it);
        }
        it = next;
    }
    m_removedEntries = 0;
    doomed.clear();
}

void CWorld::FilePendingModels()
{
    // The acquire load makes the slots written before the count was raised visible here. With 40
    // models in the tree and 3 pending, slots 40, 41 and 42 are filed; any published meanwhile
    // wait for the next call.
    const int pending = m_modelsPending.load(std::memory_order_acquire);
    for (int i = 0; i < pending; ++i) {
        FileModel(m_placed[std::size_t(m_modelsInTree)].get());
        m_modelsPending.fetch_sub(1, std::memory_order_acq_rel);
        ++m_modelsInTree;
    }
    // Without stored heights a newly filed tall model could lie outside its leaf's y range and
    // be culled, so the changed leaves get their heights again.
    if (pending > 0 && m_storedTree.empty() && m_root.children[0]) {
        for (auto& child : m_root.children) {
            if (child->changed) {
                child->ComputeHeightRange(1);
            }
        }
    }
}

void CWorld::OnProcess()
{
    if (m_videoScreens) {
        if (m_player) {
            const std::array<float, 3> position = m_player->Position();
            m_videoScreens->Step(&position);
        } else {
            m_videoScreens->Step(nullptr);
        }
    }

    FilePendingModels();

    ++m_walking;
    for (SObjectEntry& entry : m_objects) {
        if (entry.removed) {
            continue;
        }
        // A step that returns false ends its object. It may also have removed itself already,
        // hence the second look at the mark, which keeps Unlink from running twice.
        if (!entry.object->OnProcess() && !entry.removed) {
            Unlink(entry);
        }
    }
    if (--m_walking == 0) {
        DeleteRemoved();
    }

    // Runs after the walk, so RemoveObject can delete at once unless an outer walk is still
    // active. Ids whose skill is gone are dropped, and busy ones stay for the next step.
    std::erase_if(m_deferredSkills, [this](std::uint32_t id) {
        CGameObject* skill = GetSkillByAID(id);
        if (!skill) {
            return true;
        }
        if (skill->IsBusy()) {
            return false;
        }
        RemoveObject(skill);
        return true;
    });
}

bool CWorld::MapPropertyFlag(int property) const
{
    // Property 19 with m_mapFlagB at 1 gives true; any property other than 9 and 19 fails the
    // comparison and gives false.
    return property == 9 ? m_mapFlagA != 0 : property == 19 && m_mapFlagB != 0;
}
